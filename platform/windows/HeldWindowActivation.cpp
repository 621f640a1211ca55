#include "platform/windows/HeldWindowActivation.h"

#include "platform/windows/HeldWindows.h"
#include "platform/windows/WindowModal.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <wx/toplevel.h>
#include <wx/window.h>

#include <vector>

namespace {

// The window whose activation or click waits to be handed over. A click
// that activates a window comes as both, a click and a focus change: they
// are handed over once, after the toolkit has taken in both, and the click's
// time is kept.
struct PendingHandOver {
    GtkWidget* held = nullptr; // cleared by the toolkit if the window goes
    bool clicked = false;
    guint32 time = GDK_CURRENT_TIME;
    guint source = 0;
};

PendingHandOver g_pending;

void Forget()
{
    if (g_pending.held)
        g_object_remove_weak_pointer(G_OBJECT(g_pending.held), reinterpret_cast<gpointer*>(&g_pending.held));
    g_pending.held = nullptr;
    g_pending.clicked = false;
    g_pending.time = GDK_CURRENT_TIME;
}

// The window of ours that widget shows: a top-level window, or a dialog of
// WindowModal.h that is none (a file chooser).
wxWindow* TopLevelWindowOf(GtkWidget* widget)
{
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
        if (node->GetData()->GetHandle() == widget)
            return node->GetData();
    for (const WindowModalUp& up : WindowModalsUp())
        if (up.dialog && up.widget == widget)
            return up.dialog;
    return nullptr;
}

// Whether a window manager activates the windows of the display (and takes
// an activation asked for by the program). Without one the keys follow the
// pointer, and a window made active would keep them wherever the pointer
// goes afterwards.
bool WindowManagerActivates(GtkWidget* widget)
{
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (GDK_IS_X11_SCREEN(screen))
        return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
#endif
    return true;
}

// The time of an activation: a focus change carries none, and the last
// input the program itself saw may be long past (the person clicked the
// window manager's title bar, not the program).
guint32 TimeOfActivation(GtkWidget* held)
{
#ifdef GDK_WINDOWING_X11
    GdkWindow* window = gtk_widget_get_window(held);
    if (window && GDK_IS_X11_WINDOW(window))
        return gdk_x11_get_server_time(window);
#endif
    return gtk_get_current_event_time();
}

gboolean HandOver(gpointer)
{
    g_pending.source = 0;
    GtkWidget* held = g_pending.held;
    const bool clicked = g_pending.clicked;
    const guint32 time = g_pending.time;
    Forget();
    if (!held || !gtk_widget_get_visible(held))
        return G_SOURCE_REMOVE;
    // An activation the person has gone on from meanwhile stays where the
    // person went.
    if (!clicked && !gtk_window_is_active(GTK_WINDOW(held)))
        return G_SOURCE_REMOVE;
    wxWindow* window = TopLevelWindowOf(held);
    GtkWindow* holder = window ? HolderOfHeldWindow(window) : nullptr;
    if (holder)
        gtk_window_present_with_time(holder, clicked ? time : TimeOfActivation(held));
    return G_SOURCE_REMOVE;
}

void Ask(GtkWidget* held, bool clicked, guint32 time)
{
    if (!WindowManagerActivates(held))
        return;
    if (held != g_pending.held) {
        Forget();
        g_pending.held = held;
        g_object_add_weak_pointer(G_OBJECT(held), reinterpret_cast<gpointer*>(&g_pending.held));
    }
    if (clicked) {
        g_pending.clicked = true;
        g_pending.time = time;
    }
    // After the events the toolkit has queued already (the click and the
    // focus change it brings), before the windows are drawn again.
    if (!g_pending.source)
        g_pending.source = g_idle_add_full(G_PRIORITY_HIGH_IDLE, HandOver, nullptr, nullptr);
}

// A top-level window took the focus from the window manager.
gboolean OnFocusIn(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 1)
        return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (widget && GTK_IS_WINDOW(widget) && gtk_widget_is_toplevel(widget))
        Ask(widget, false, GDK_CURRENT_TIME);
    return TRUE;
}

// A click the toolkit took from the window it was made in and gave to the
// grab of that window's group.
gboolean OnButtonPress(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 2)
        return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    auto* event = static_cast<GdkEvent*>(g_value_get_boxed(&values[1]));
    if (!widget || !event || event->type != GDK_BUTTON_PRESS)
        return TRUE;
    GtkWidget* made = gtk_get_event_widget(event);
    GtkWidget* clickedTop = made ? gtk_widget_get_toplevel(made) : nullptr;
    if (clickedTop && GTK_IS_WINDOW(clickedTop) && clickedTop != gtk_widget_get_toplevel(widget))
        Ask(clickedTop, true, gdk_event_get_time(event));
    return TRUE;
}

} // namespace

void InstallHeldWindowActivation()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    gpointer widgetClass = g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET), 0, OnFocusIn, nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("button-press-event", GTK_TYPE_WIDGET), 0, OnButtonPress, nullptr,
                               nullptr);
    g_type_class_unref(widgetClass);
}

GtkWindow* HolderOfHeldWindow(const wxWindow* window)
{
    if (!window || !IsWindowHeld(window))
        return nullptr;
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    GtkWidget* widget = top ? top->GetHandle() : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget))
        return nullptr;
    // What the toolkit gives the held window's keys to. A popup menu's grab
    // is no box or dialog: it goes with the next click anyway.
    if (GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(widget)))) {
        GtkWidget* grabTop = gtk_widget_get_toplevel(grab);
        if (grabTop != widget && GTK_IS_WINDOW(grabTop) && gtk_widget_get_visible(grabTop)
            && gtk_window_get_window_type(GTK_WINDOW(grabTop)) == GTK_WINDOW_TOPLEVEL)
            return GTK_WINDOW(grabTop);
    }
    GtkWindow* latest = nullptr;
    for (const WindowModalUp& up : WindowModalsUp()) {
        auto* upWidget = static_cast<GtkWidget*>(up.widget);
        if (up.over == top && upWidget && GTK_IS_WINDOW(upWidget) && gtk_widget_get_visible(upWidget))
            latest = GTK_WINDOW(upWidget);
    }
    return latest;
}
