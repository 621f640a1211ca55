#include "platform/a11y/ReaderActionsAfterCall.h"

#include "platform/a11y/MenuBarReaderAction.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <vector>

namespace {

using DoAction = gboolean (*)(AtkAction*, gint);

// The action each class had before, by the class that had it: a class made
// from one of them later takes this one over, and the nearest class above an
// object's own tells what it would have done.
struct ClassAction {
    GType type;
    DoAction action;
};

std::vector<ClassAction>& ClassActions()
{
    static std::vector<ClassAction> actions;
    return actions;
}

// The classes whose action runs now, on their own objects: a class's own
// action that asks its parent class's runs that one at once, not after yet
// another call. Only from the same dispatch: an action asked for by a later
// call, in a dialog's loop the first one runs, waits for its turn as any.
struct Running {
    AtkAction* object;
    GType type;
    int depth; // of the main loop's dispatch it runs in
};

std::vector<Running>& RunningNow()
{
    static std::vector<Running> running;
    return running;
}

// The action the object's class had, at or above `from`; the class it was
// found at is written to `at`.
DoAction ActionAtOrAbove(GType from, GType& at)
{
    for (GType type = from; type; type = g_type_parent(type))
        for (const ClassAction& entry : ClassActions())
            if (entry.type == type) {
                at = type;
                return entry.action;
            }
    return nullptr;
}

gboolean RunAt(AtkAction* object, gint index, GType from)
{
    GType at = 0;
    const DoAction action = ActionAtOrAbove(from, at);
    if (!action)
        return FALSE;
    RunningNow().push_back({object, at, g_main_depth()});
    const gboolean done = action(object, index);
    RunningNow().pop_back();
    return done;
}

// The top-level window a widget shows in: for an item of a menu, the window
// of what the menu drops from (a closed menu's own window is hidden). None
// for a menu that drops from nothing (a popup menu).
GtkWidget* WindowOf(GtkWidget* widget)
{
    while (widget) {
        if (GTK_IS_MENU(widget)) {
            widget = gtk_menu_get_attach_widget(GTK_MENU(widget));
            continue;
        }
        GtkWidget* parent = gtk_widget_get_parent(widget);
        if (!parent)
            return widget;
        widget = parent;
    }
    return nullptr;
}

// What GTK's own actions ask before they act (most of them), and a window
// that is still on the screen: a live window closed by its Cancel is only
// hidden, and its buttons' commands are not for a window nobody sees.
bool CanDoNow(AtkAction* object, gint index, GtkWidget* widget)
{
    if (!widget || index < 0 || index >= atk_action_get_n_actions(object))
        return false;
    AtkStateSet* states = atk_object_ref_state_set(ATK_OBJECT(object));
    const bool defunct = states && atk_state_set_contains_state(states, ATK_STATE_DEFUNCT);
    if (states)
        g_object_unref(states);
    GtkWidget* window = WindowOf(widget);
    return !defunct && gtk_widget_is_sensitive(widget) && gtk_widget_get_visible(widget) &&
           (!window || !GTK_IS_WINDOW(window) || gtk_widget_get_visible(window));
}

struct PendingAction {
    AtkAction* object;
    GtkWidget* widget;
    gint index;
};

gboolean RunPending(gpointer data)
{
    auto* pending = static_cast<PendingAction*>(data);
    // Its window may have closed meanwhile (the object has no widget, or
    // none it had), hidden, or greyed the control: asked again as at the
    // call, since not every action of the toolkit asks itself (a list's row
    // is activated in a greyed list).
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(pending->object));
    if (widget == pending->widget && CanDoNow(pending->object, pending->index, widget))
        RunAt(pending->object, pending->index, G_OBJECT_TYPE(pending->object));
    g_object_unref(pending->widget);
    g_object_unref(pending->object);
    delete pending;
    return G_SOURCE_REMOVE;
}

gboolean AfterCall(AtkAction* object, gint index)
{
    // Asked again by the action that runs now, of its own class's parent.
    for (auto it = RunningNow().rbegin(); it != RunningNow().rend(); ++it)
        if (it->object == object && it->depth == g_main_depth())
            return RunAt(object, index, g_type_parent(it->type));
    if (!GTK_IS_ACCESSIBLE(object))
        return RunAt(object, index, G_OBJECT_TYPE(object));
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    if (!CanDoNow(object, index, widget))
        return FALSE;
    auto* pending = new PendingAction{ATK_ACTION(g_object_ref(object)), GTK_WIDGET(g_object_ref(widget)), index};
    // At the bus's own priority: after the call has returned and before
    // what the program does when it has nothing else to do, as the call did.
    g_idle_add_full(G_PRIORITY_DEFAULT, RunPending, pending, nullptr);
    return TRUE;
}

} // namespace

void CReaderActionsAfterCall::Install()
{
    if (!ClassActions().empty())
        return;
    // Its action, replaced first, becomes the one run here.
    CMenuBarReaderAction::Install();
    // Every class of the toolkit whose objects offer a reader an action, the
    // classes made from them included, parents first: buttons (toggle, check
    // and radio buttons, tools), menu items (check and radio items), cells of
    // lists and trees (a row's "activate", "edit", "expand or contract", a
    // check box's "toggle"), combo boxes, entries, expanders and switches.
    const GType classes[] = {
        GTK_TYPE_BUTTON_ACCESSIBLE,         GTK_TYPE_TOGGLE_BUTTON_ACCESSIBLE,
        GTK_TYPE_RADIO_BUTTON_ACCESSIBLE,   GTK_TYPE_MENU_BUTTON_ACCESSIBLE,
        GTK_TYPE_LINK_BUTTON_ACCESSIBLE,    GTK_TYPE_LOCK_BUTTON_ACCESSIBLE,
        GTK_TYPE_SCALE_BUTTON_ACCESSIBLE,   GTK_TYPE_MENU_ITEM_ACCESSIBLE,
        GTK_TYPE_CHECK_MENU_ITEM_ACCESSIBLE, GTK_TYPE_RADIO_MENU_ITEM_ACCESSIBLE,
        GTK_TYPE_CELL_ACCESSIBLE,           GTK_TYPE_CONTAINER_CELL_ACCESSIBLE,
        GTK_TYPE_RENDERER_CELL_ACCESSIBLE,  GTK_TYPE_TEXT_CELL_ACCESSIBLE,
        GTK_TYPE_IMAGE_CELL_ACCESSIBLE,     GTK_TYPE_BOOLEAN_CELL_ACCESSIBLE,
        GTK_TYPE_COMBO_BOX_ACCESSIBLE,      GTK_TYPE_ENTRY_ACCESSIBLE,
        GTK_TYPE_SPIN_BUTTON_ACCESSIBLE,    GTK_TYPE_EXPANDER_ACCESSIBLE,
        GTK_TYPE_SWITCH_ACCESSIBLE,
    };
    for (const GType type : classes) {
        if (!g_type_is_a(type, ATK_TYPE_ACTION))
            continue;
        // Kept for the life of the process: the class holds the replacement.
        auto* objectClass = g_type_class_ref(type);
        auto* action = static_cast<AtkActionIface*>(g_type_interface_peek(objectClass, ATK_TYPE_ACTION));
        // A class made after its parent was replaced has taken this one.
        if (!action || !action->do_action || action->do_action == AfterCall)
            continue;
        ClassActions().push_back({type, action->do_action});
        action->do_action = AfterCall;
    }
}
