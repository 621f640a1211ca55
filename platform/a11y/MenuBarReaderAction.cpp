#include "platform/a11y/MenuBarReaderAction.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace {

using DoAction = gboolean (*)(AtkAction*, gint);

// GTK's own action of a menu item's accessible object.
DoAction g_toolkitAction = nullptr;

struct PendingAction {
    const GdkEvent* event;
    AtkAction* action;
    gint index;
    gboolean done;
};

gboolean RunInsideEvent(GtkWidget*, GdkEvent* event, gpointer data)
{
    auto* pending = static_cast<PendingAction*>(data);
    if (event != pending->event)
        return FALSE;
    pending->done = g_toolkitAction(pending->action, pending->index);
    return TRUE;
}

// The menu bar whose menu item the object stands for, when the item opens a
// menu.
GtkWidget* OpeningMenuBar(AtkAction* action)
{
    GtkWidget* item = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    GtkWidget* bar = item ? gtk_widget_get_parent(item) : nullptr;
    if (!bar || !GTK_IS_MENU_BAR(bar) || !gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)))
        return nullptr;
    return bar;
}

gboolean ReaderAction(AtkAction* action, gint index)
{
    GtkWidget* bar = index == 0 ? OpeningMenuBar(action) : nullptr;
    // A window keeps the menu bar of its other state hidden (the main
    // window's without a project): a reader still finds it, but its menus
    // are not the window's now, and GTK would open one at the pointer.
    if (bar && !gtk_widget_get_mapped(bar))
        return FALSE;
    GdkEvent* current = gtk_get_current_event();
    if (current || !bar) {
        // Inside an input event already, or no menu to open: as GTK does.
        if (current)
            gdk_event_free(current);
        return g_toolkitAction(action, index);
    }
    // An event nobody else takes (a property change of no property) is
    // dispatched to the bar's window; the action runs while it is the
    // current event, and the menu's popup takes its device and time.
    GdkWindow* window = gtk_widget_get_window(bar);
    gpointer owner = nullptr;
    gdk_window_get_user_data(window, &owner);
    if (!GTK_IS_WIDGET(owner))
        return g_toolkitAction(action, index);
    GdkEvent* event = gdk_event_new(GDK_PROPERTY_NOTIFY);
    event->property.window = GDK_WINDOW(g_object_ref(window));
    event->property.send_event = TRUE;
    event->property.atom = GDK_NONE;
    event->property.time = GDK_CURRENT_TIME;
    event->property.state = GDK_PROPERTY_NEW_VALUE;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    PendingAction pending{event, action, index, FALSE};
    // Held while the action runs: a command it ends in may close the window.
    g_object_ref(owner);
    const gulong handler = g_signal_connect(owner, "event", G_CALLBACK(RunInsideEvent), &pending);
    gtk_main_do_event(event);
    g_signal_handler_disconnect(owner, handler);
    g_object_unref(owner);
    gdk_event_free(event);
    return pending.done;
}

} // namespace

void CMenuBarReaderAction::Install()
{
    if (g_toolkitAction)
        return;
    // Menu bar titles are plain menu items: their class's action is the one
    // to replace. Classes made from it later take it over and keep GTK's
    // behaviour for every item but a menu bar's.
    auto* itemClass = g_type_class_ref(GTK_TYPE_MENU_ITEM_ACCESSIBLE);
    auto* action = static_cast<AtkActionIface*>(g_type_interface_peek(itemClass, ATK_TYPE_ACTION));
    if (action && action->do_action) {
        g_toolkitAction = action->do_action;
        action->do_action = ReaderAction;
    }
    // Kept for the life of the process: the class holds the replacement.
}
