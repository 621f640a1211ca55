#include "platform/a11y/InsensitiveRefusesReaders.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <type_traits>
#include <unordered_map>

namespace {

// The control an accessible object stands for: its own widget, or, for a
// cell of a list or a tree, the widget of the object it lies in.
GtkWidget* ControlOf(gpointer object)
{
    for (auto* accessible = ATK_OBJECT(object); accessible; accessible = atk_object_get_parent(accessible)) {
        if (GTK_IS_ACCESSIBLE(accessible))
            if (GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)))
                return widget;
    }
    return nullptr;
}

bool Refuses(gpointer object)
{
    GtkWidget* widget = ControlOf(object);
    // A menu's item: the menu stands in a popup of its own, whose window
    // is sensitive; what counts is the control the menu was opened from.
    for (int depth = 0; widget && depth < 16; ++depth) {
        if (!gtk_widget_is_sensitive(widget))
            return true;
        GtkWidget* top = gtk_widget_get_toplevel(widget);
        GtkWidget* menu = GTK_IS_WINDOW(top) ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
        widget = menu && GTK_IS_MENU(menu) ? gtk_menu_get_attach_widget(GTK_MENU(menu)) : nullptr;
    }
    return false;
}

// The toolkit's functions of one interface, by the class that holds them.
// A class made from a guarded one inherits the guard in its table; its own
// functions are then found by looking up its classes from the most derived.
template <typename Iface>
std::unordered_map<GType, Iface>& Originals()
{
    static std::unordered_map<GType, Iface> originals;
    return originals;
}

// The nearest class at or above type whose functions were taken.
template <typename Iface>
const Iface* OriginalFrom(GType type)
{
    const auto& originals = Originals<Iface>();
    for (; type; type = g_type_parent(type)) {
        auto found = originals.find(type);
        if (found != originals.end())
            return &found->second;
    }
    return nullptr;
}

// A guard runs the toolkit's function of the object's class, unless the
// control refuses: then nothing is done and the answer is FALSE.
template <typename Iface, typename Function, typename Object, typename... Args>
auto Call(Function Iface::*field, Object* object, Args... args)
{
    using Result = std::invoke_result_t<Function, Object*, Args...>;
    const Iface* original = Refuses(object) ? nullptr : OriginalFrom<Iface>(G_TYPE_FROM_INSTANCE(object));
    Function function = original ? original->*field : nullptr;
    if (function)
        return function(object, args...);
    return Result();
}

gboolean DoAction(AtkAction* o, gint i) { return Call(&AtkActionIface::do_action, o, i); }

gboolean AddSelection(AtkSelection* o, gint i) { return Call(&AtkSelectionIface::add_selection, o, i); }
gboolean ClearSelection(AtkSelection* o) { return Call(&AtkSelectionIface::clear_selection, o); }
gboolean RemoveSelection(AtkSelection* o, gint i) { return Call(&AtkSelectionIface::remove_selection, o, i); }
gboolean SelectAll(AtkSelection* o) { return Call(&AtkSelectionIface::select_all_selection, o); }

gboolean SetCurrentValue(AtkValue* o, const GValue* v) { return Call(&AtkValueIface::set_current_value, o, v); }
void SetValue(AtkValue* o, gdouble v) { Call(&AtkValueIface::set_value, o, v); }

gboolean SetRunAttributes(AtkEditableText* o, AtkAttributeSet* a, gint s, gint e)
{
    return Call(&AtkEditableTextIface::set_run_attributes, o, a, s, e);
}
void SetTextContents(AtkEditableText* o, const gchar* t) { Call(&AtkEditableTextIface::set_text_contents, o, t); }
void InsertText(AtkEditableText* o, const gchar* t, gint l, gint* p)
{
    Call(&AtkEditableTextIface::insert_text, o, t, l, p);
}
void CutText(AtkEditableText* o, gint s, gint e) { Call(&AtkEditableTextIface::cut_text, o, s, e); }
void DeleteText(AtkEditableText* o, gint s, gint e) { Call(&AtkEditableTextIface::delete_text, o, s, e); }
void PasteText(AtkEditableText* o, gint p) { Call(&AtkEditableTextIface::paste_text, o, p); }

gboolean AddRowSelection(AtkTable* o, gint r) { return Call(&AtkTableIface::add_row_selection, o, r); }
gboolean RemoveRowSelection(AtkTable* o, gint r) { return Call(&AtkTableIface::remove_row_selection, o, r); }
gboolean AddColumnSelection(AtkTable* o, gint c) { return Call(&AtkTableIface::add_column_selection, o, c); }
gboolean RemoveColumnSelection(AtkTable* o, gint c) { return Call(&AtkTableIface::remove_column_selection, o, c); }

// A cell of an insensitive list or tree is told insensitive, as its list
// is: GTK tells a cell's state by its selection and focus alone.
GtkCellRendererState RendererState(GtkCellAccessibleParent* parent, GtkCellAccessible* cell)
{
    const auto* original = OriginalFrom<GtkCellAccessibleParentIface>(G_TYPE_FROM_INSTANCE(parent));
    GtkCellRendererState state = original && original->get_renderer_state
        ? original->get_renderer_state(parent, cell)
        : GtkCellRendererState(0);
    if (Refuses(parent))
        state = GtkCellRendererState(state | GTK_CELL_RENDERER_INSENSITIVE);
    return state;
}

// One function of an interface and the guard put in its place.
template <typename Iface, typename Function>
struct Guarded {
    Function Iface::*field;
    Function guard;
};
template <typename Iface, typename Function>
Guarded(Function Iface::*, Function) -> Guarded<Iface, Function>;

// Takes the class's functions of the interface into the originals and puts
// the guards in their place, once per class. A field that already holds its
// guard came from a guarded class above: that class's function stands for it.
template <typename Iface, typename... Functions>
void GuardInterface(gpointer klass, GType type, GType iface, Guarded<Iface, Functions>... guards)
{
    auto* table = static_cast<Iface*>(g_type_interface_peek(klass, iface));
    if (!table || Originals<Iface>().count(type))
        return;
    Iface original = *table;
    const Iface* above = OriginalFrom<Iface>(g_type_parent(type));
    const auto guard = [&](auto guarded) {
        if (table->*guarded.field == guarded.guard)
            original.*guarded.field = above ? above->*guarded.field : nullptr;
        else if (table->*guarded.field)
            table->*guarded.field = guarded.guard;
    };
    (guard(guards), ...);
    Originals<Iface>().emplace(type, original);
}

void GuardClass(GType type)
{
    gpointer klass = g_type_class_ref(type); // kept: the class holds the guards
    GuardInterface(klass, type, ATK_TYPE_ACTION, Guarded{&AtkActionIface::do_action, &DoAction});
    GuardInterface(klass, type, ATK_TYPE_SELECTION, Guarded{&AtkSelectionIface::add_selection, &AddSelection},
                   Guarded{&AtkSelectionIface::clear_selection, &ClearSelection},
                   Guarded{&AtkSelectionIface::remove_selection, &RemoveSelection},
                   Guarded{&AtkSelectionIface::select_all_selection, &SelectAll});
    GuardInterface(klass, type, ATK_TYPE_VALUE, Guarded{&AtkValueIface::set_current_value, &SetCurrentValue},
                   Guarded{&AtkValueIface::set_value, &SetValue});
    GuardInterface(klass, type, ATK_TYPE_EDITABLE_TEXT,
                   Guarded{&AtkEditableTextIface::set_run_attributes, &SetRunAttributes},
                   Guarded{&AtkEditableTextIface::set_text_contents, &SetTextContents},
                   Guarded{&AtkEditableTextIface::insert_text, &InsertText},
                   Guarded{&AtkEditableTextIface::cut_text, &CutText},
                   Guarded{&AtkEditableTextIface::delete_text, &DeleteText},
                   Guarded{&AtkEditableTextIface::paste_text, &PasteText});
    GuardInterface(klass, type, ATK_TYPE_TABLE, Guarded{&AtkTableIface::add_row_selection, &AddRowSelection},
                   Guarded{&AtkTableIface::remove_row_selection, &RemoveRowSelection},
                   Guarded{&AtkTableIface::add_column_selection, &AddColumnSelection},
                   Guarded{&AtkTableIface::remove_column_selection, &RemoveColumnSelection});
    GuardInterface(klass, type, GTK_TYPE_CELL_ACCESSIBLE_PARENT,
                   Guarded{&GtkCellAccessibleParentIface::get_renderer_state, &RendererState});
}

// Every class below type, each after the class it is made from.
void GuardClassesFrom(GType type)
{
    GuardClass(type);
    guint count = 0;
    GType* children = g_type_children(type, &count);
    for (guint k = 0; k < count; ++k)
        GuardClassesFrom(children[k]);
    g_free(children);
}

} // namespace

void CInsensitiveRefusesReaders::Install()
{
    // The toolkit makes the classes of its accessible objects as their
    // widgets' classes are first used: made here, every kind of control is
    // guarded before its first window opens.
    static const GType known[] = {
        gtk_widget_accessible_get_type(),         gtk_container_accessible_get_type(),
        gtk_button_accessible_get_type(),         gtk_toggle_button_accessible_get_type(),
        gtk_radio_button_accessible_get_type(),   gtk_link_button_accessible_get_type(),
        gtk_menu_button_accessible_get_type(),    gtk_lock_button_accessible_get_type(),
        gtk_scale_button_accessible_get_type(),   gtk_switch_accessible_get_type(),
        gtk_expander_accessible_get_type(),       gtk_combo_box_accessible_get_type(),
        gtk_entry_accessible_get_type(),          gtk_spin_button_accessible_get_type(),
        gtk_text_view_accessible_get_type(),      gtk_range_accessible_get_type(),
        gtk_scale_accessible_get_type(),          gtk_notebook_accessible_get_type(),
        gtk_notebook_page_accessible_get_type(),  gtk_tree_view_accessible_get_type(),
        gtk_icon_view_accessible_get_type(),      gtk_list_box_accessible_get_type(),
        gtk_list_box_row_accessible_get_type(),   gtk_flow_box_accessible_get_type(),
        gtk_flow_box_child_accessible_get_type(), gtk_cell_accessible_get_type(),
        gtk_renderer_cell_accessible_get_type(),  gtk_text_cell_accessible_get_type(),
        gtk_boolean_cell_accessible_get_type(),   gtk_image_cell_accessible_get_type(),
        gtk_container_cell_accessible_get_type(), gtk_menu_shell_accessible_get_type(),
        gtk_menu_accessible_get_type(),           gtk_menu_item_accessible_get_type(),
        gtk_check_menu_item_accessible_get_type(), gtk_radio_menu_item_accessible_get_type(),
        gtk_label_accessible_get_type(),          gtk_paned_accessible_get_type(),
        gtk_popover_accessible_get_type(),        gtk_stack_accessible_get_type(),
        gtk_entry_icon_accessible_get_type(),
    };
    (void)known;
    GuardClassesFrom(GTK_TYPE_ACCESSIBLE);
}
