#pragma once
// Input as the desktop delivers it, not as a wx event: the window manager's
// close request and keys put into the toolkit's own queue, so that whatever
// the toolkit does with them (a modal grab that holds them back, a focused
// control's own bindings) happens as it does for the user.

#include "tests/common/GuiTestSupport.h"

// Before Xlib: its None macro would break the test framework's headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <string>
#include <vector>

// The close box: under a window manager, asked of it (as a task bar asks),
// so that it sends the window its close request; on a bare display the same
// request sent to the window directly.
inline void RequestCloseAsTheDesktop(GtkWidget* top)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(top);
    GdkDisplay* gdkDisplay = gdk_window_get_display(gdkWindow);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.format = 32;
    event.xclient.window = GDK_WINDOW_XID(gdkWindow);
    if (WindowManagerRunning()) {
        event.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_CLOSE_WINDOW");
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = 2; // a pager's or task bar's request
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        event.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "WM_PROTOCOLS");
        event.xclient.data.l[0] = static_cast<long>(gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    }
    XFlush(display);
}

inline void RequestCloseAsTheDesktop(wxWindow* window)
{
    RequestCloseAsTheDesktop(wxGetTopLevelParent(window)->GetHandle());
}

// A key pressed and released in window's top-level window, through the
// toolkit's queue: it reaches the control focused there.
inline void PutKeyInto(wxWindow* window, guint keyval)
{
    GtkWidget* top = wxGetTopLevelParent(window)->GetHandle();
    GdkWindow* gdkWindow = gtk_widget_get_window(top);
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    const guint16 code = count > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
    g_free(keys);
    for (GdkEventType type : { GDK_KEY_PRESS, GDK_KEY_RELEASE }) {
        GdkEvent* key = gdk_event_new(type);
        key->key.window = GDK_WINDOW(g_object_ref(gdkWindow));
        key->key.send_event = TRUE;
        key->key.time = GDK_CURRENT_TIME;
        key->key.keyval = keyval;
        key->key.hardware_keycode = code;
        gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gdk_event_put(key);
        gdk_event_free(key);
    }
}

// The program's message boxes on screen now.
inline std::vector<GtkWindow*> ShownMessageBoxes()
{
    std::vector<GtkWindow*> boxes;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            boxes.push_back(GTK_WINDOW(item->data));
    g_list_free(windows);
    return boxes;
}

inline GtkWindow* FirstShownBox()
{
    const std::vector<GtkWindow*> boxes = ShownMessageBoxes();
    return boxes.empty() ? nullptr : boxes.front();
}

// The primary text of a message box.
inline std::string BoxText(GtkWindow* box)
{
    gchar* text = nullptr;
    g_object_get(box, "text", &text, nullptr);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}
