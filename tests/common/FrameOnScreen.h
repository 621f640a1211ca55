#pragma once
// A top-level window's frame as the X server has it: the window manager's
// decorations included, where they are now (not where the program asked
// them to go).

#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <string>

inline wxRect FrameOnScreen(wxWindow* window)
{
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (!gdk || !gtk_widget_get_mapped(window->GetHandle()))
        return {};
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    return {frame.x, frame.y, frame.width, frame.height};
}

inline std::string Text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
