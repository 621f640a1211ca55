#pragma once
// A top-level window's frame as the X server has it: the window manager's
// decorations included, where they are now (not where the program asked
// them to go).

#include "tests/common/GuiTestSupport.h"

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

// The window manager has taken the window into a frame of its own (its
// decorations lie around the window), and that frame stands where, and is as
// large as, the program has the window. Just after the window is mapped, the
// toolkit reports the bare window as its frame, even at 1x1 before its first
// size is known; the program's own guess of a frame not drawn yet may match
// that bare window by chance. So for a window with a title bar or a border.
// Without a window manager nothing frames a window: it is where it was put
// once its place and size on the screen are the program's.
inline bool FramedWhereItWasPut(wxWindow* window)
{
    const wxRect frame = FrameOnScreen(window);
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (frame.IsEmpty() || !gdk)
        return false;
    const bool decorated =
        frame.width > gdk_window_get_width(gdk) || frame.height > gdk_window_get_height(gdk);
    return (decorated || !WindowManagerRunning()) && frame == window->GetScreenRect();
}

inline std::string Text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
