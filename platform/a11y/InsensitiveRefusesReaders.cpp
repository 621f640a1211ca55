#include "platform/a11y/InsensitiveRefusesReaders.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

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

template <typename Iface>
const Iface* OriginalOf(gpointer instance)
{
    const auto& originals = Originals<Iface>();
    for (GType type = G_TYPE_FROM_INSTANCE(instance); type; type = g_type_parent(type)) {
        auto found = originals.find(type);
        if (found != originals.end())
            return &found->second;
    }
    return nullptr;
}

// A guard runs the toolkit's function of the object's class, unless the
// control refuses.
template <typename Iface, typename Function, typename Result, typename Object, typename... Args>
Result Call(Function Iface::*field, Result refused, Object* object, Args... args)
{
    if (Refuses(object))
        return refused;
    const Iface* original = OriginalOf<Iface>(object);
    Function function = original ? original->*field : nullptr;
    return function ? function(object, args...) : refused;
}

template <typename Iface, typename Function, typename Object, typename... Args>
void CallVoid(Function Iface::*field, Object* object, Args... args)
{
    if (Refuses(object))
        return;
    const Iface* original = OriginalOf<Iface>(object);
    Function function = original ? original->*field : nullptr;
    if (function)
        function(object, args...);
}

gboolean DoAction(AtkAction* o, gint i) { return Call(&AtkActionIface::do_action, FALSE, o, i); }

gboolean AddSelection(AtkSelection* o, gint i) { return Call(&AtkSelectionIface::add_selection, FALSE, o, i); }
gboolean ClearSelection(AtkSelection* o) { return Call(&AtkSelectionIface::clear_selection, FALSE, o); }
gboolean RemoveSelection(AtkSelection* o, gint i) { return Call(&AtkSelectionIface::remove_selection, FALSE, o, i); }
gboolean SelectAll(AtkSelection* o) { return Call(&AtkSelectionIface::select_all_selection, FALSE, o); }

gboolean SetCurrentValue(AtkValue* o, const GValue* v)
{
    return Call(&AtkValueIface::set_current_value, FALSE, o, v);
}
void SetValue(AtkValue* o, gdouble v) { CallVoid(&AtkValueIface::set_value, o, v); }

gboolean SetRunAttributes(AtkEditableText* o, AtkAttributeSet* a, gint s, gint e)
{
    return Call(&AtkEditableTextIface::set_run_attributes, FALSE, o, a, s, e);
}
void SetTextContents(AtkEditableText* o, const gchar* t) { CallVoid(&AtkEditableTextIface::set_text_contents, o, t); }
void InsertText(AtkEditableText* o, const gchar* t, gint l, gint* p)
{
    CallVoid(&AtkEditableTextIface::insert_text, o, t, l, p);
}
void CutText(AtkEditableText* o, gint s, gint e) { CallVoid(&AtkEditableTextIface::cut_text, o, s, e); }
void DeleteText(AtkEditableText* o, gint s, gint e) { CallVoid(&AtkEditableTextIface::delete_text, o, s, e); }
void PasteText(AtkEditableText* o, gint p) { CallVoid(&AtkEditableTextIface::paste_text, o, p); }

gboolean AddRowSelection(AtkTable* o, gint r) { return Call(&AtkTableIface::add_row_selection, FALSE, o, r); }
gboolean RemoveRowSelection(AtkTable* o, gint r) { return Call(&AtkTableIface::remove_row_selection, FALSE, o, r); }
gboolean AddColumnSelection(AtkTable* o, gint c) { return Call(&AtkTableIface::add_column_selection, FALSE, o, c); }
gboolean RemoveColumnSelection(AtkTable* o, gint c)
{
    return Call(&AtkTableIface::remove_column_selection, FALSE, o, c);
}

// A cell of an insensitive list or tree is told insensitive, as its list
// is: GTK tells a cell's state by its selection and focus alone.
GtkCellRendererState RendererState(GtkCellAccessibleParent* parent, GtkCellAccessible* cell)
{
    const GtkCellAccessibleParentIface* original = OriginalOf<GtkCellAccessibleParentIface>(parent);
    GtkCellRendererState state = original && original->get_renderer_state
        ? original->get_renderer_state(parent, cell)
        : GtkCellRendererState(0);
    if (Refuses(parent))
        state = GtkCellRendererState(state | GTK_CELL_RENDERER_INSENSITIVE);
    return state;
}

// Takes field's function into the originals and puts guard in its place.
// A field that already holds the guard came from a guarded class above:
// that class's function stands for it.
template <typename Iface, typename Function>
void Guard(Iface& table, Iface& original, Function Iface::*field, Function guard, GType type)
{
    if (table.*field == guard) {
        const Iface* above = nullptr;
        for (GType parent = g_type_parent(type); parent && !above; parent = g_type_parent(parent)) {
            auto found = Originals<Iface>().find(parent);
            if (found != Originals<Iface>().end())
                above = &found->second;
        }
        original.*field = above ? above->*field : nullptr;
        return;
    }
    original.*field = table.*field;
    if (table.*field)
        table.*field = guard;
}

template <typename Iface>
Iface* TableOf(gpointer klass, GType iface)
{
    return static_cast<Iface*>(g_type_interface_peek(klass, iface));
}

void GuardClass(GType type)
{
    gpointer klass = g_type_class_ref(type); // kept: the class holds the guards
    if (auto* table = TableOf<AtkActionIface>(klass, ATK_TYPE_ACTION);
        table && !Originals<AtkActionIface>().count(type)) {
        AtkActionIface original = *table;
        Guard(*table, original, &AtkActionIface::do_action, &DoAction, type);
        Originals<AtkActionIface>().emplace(type, original);
    }
    if (auto* table = TableOf<AtkSelectionIface>(klass, ATK_TYPE_SELECTION);
        table && !Originals<AtkSelectionIface>().count(type)) {
        AtkSelectionIface original = *table;
        Guard(*table, original, &AtkSelectionIface::add_selection, &AddSelection, type);
        Guard(*table, original, &AtkSelectionIface::clear_selection, &ClearSelection, type);
        Guard(*table, original, &AtkSelectionIface::remove_selection, &RemoveSelection, type);
        Guard(*table, original, &AtkSelectionIface::select_all_selection, &SelectAll, type);
        Originals<AtkSelectionIface>().emplace(type, original);
    }
    if (auto* table = TableOf<AtkValueIface>(klass, ATK_TYPE_VALUE);
        table && !Originals<AtkValueIface>().count(type)) {
        AtkValueIface original = *table;
        Guard(*table, original, &AtkValueIface::set_current_value, &SetCurrentValue, type);
        Guard(*table, original, &AtkValueIface::set_value, &SetValue, type);
        Originals<AtkValueIface>().emplace(type, original);
    }
    if (auto* table = TableOf<AtkEditableTextIface>(klass, ATK_TYPE_EDITABLE_TEXT);
        table && !Originals<AtkEditableTextIface>().count(type)) {
        AtkEditableTextIface original = *table;
        Guard(*table, original, &AtkEditableTextIface::set_run_attributes, &SetRunAttributes, type);
        Guard(*table, original, &AtkEditableTextIface::set_text_contents, &SetTextContents, type);
        Guard(*table, original, &AtkEditableTextIface::insert_text, &InsertText, type);
        Guard(*table, original, &AtkEditableTextIface::cut_text, &CutText, type);
        Guard(*table, original, &AtkEditableTextIface::delete_text, &DeleteText, type);
        Guard(*table, original, &AtkEditableTextIface::paste_text, &PasteText, type);
        Originals<AtkEditableTextIface>().emplace(type, original);
    }
    if (auto* table = TableOf<AtkTableIface>(klass, ATK_TYPE_TABLE);
        table && !Originals<AtkTableIface>().count(type)) {
        AtkTableIface original = *table;
        Guard(*table, original, &AtkTableIface::add_row_selection, &AddRowSelection, type);
        Guard(*table, original, &AtkTableIface::remove_row_selection, &RemoveRowSelection, type);
        Guard(*table, original, &AtkTableIface::add_column_selection, &AddColumnSelection, type);
        Guard(*table, original, &AtkTableIface::remove_column_selection, &RemoveColumnSelection, type);
        Originals<AtkTableIface>().emplace(type, original);
    }
    if (auto* table = TableOf<GtkCellAccessibleParentIface>(klass, GTK_TYPE_CELL_ACCESSIBLE_PARENT);
        table && !Originals<GtkCellAccessibleParentIface>().count(type)) {
        GtkCellAccessibleParentIface original = *table;
        Guard(*table, original, &GtkCellAccessibleParentIface::get_renderer_state, &RendererState, type);
        Originals<GtkCellAccessibleParentIface>().emplace(type, original);
    }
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
