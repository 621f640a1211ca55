/*
 * Reads and writes the accessible words, role and relations of wx windows on their GTK ATK
 * objects. Each public function first finds the window's object through its GTK handle, and does
 * nothing or returns empty when the window, handle or object is missing. Names and descriptions
 * share one helper that sets the words and sends the property notification only where ATK stays
 * silent. Relations are rewritten in the object's own relation set, so each call replaces that
 * kind whole.
 */
#include "platform/a11y/Accessible.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// A null window, a window without a GTK widget, or a widget without an accessible object all give
// null, which every caller checks.
AtkObject* AccessibleOf(wxWindow* window)
{
    if (!window)
        return nullptr;
    GtkWidget* widget = window->GetHandle();
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

AtkRelationType AtkTypeOf(AccessibleRelation relation)
{
    // DescriptionFor, and any value not listed, ends at the return below the switch.
    switch (relation) {
    case AccessibleRelation::LabelledBy:
        return ATK_RELATION_LABELLED_BY;
    case AccessibleRelation::LabelFor:
        return ATK_RELATION_LABEL_FOR;
    case AccessibleRelation::DescribedBy:
        return ATK_RELATION_DESCRIBED_BY;
    case AccessibleRelation::MemberOf:
        return ATK_RELATION_MEMBER_OF;
    case AccessibleRelation::DescriptionFor:
        break;
    }
    return ATK_RELATION_DESCRIPTION_FOR;
}

// Sets an object's words through set and tells readers of a change: ATK
// tells them itself only where the object had words of its own before
// (own); shown is what a reader has been given so far.
template <typename Set>
void SetAtkWords(AtkObject* accessible, const wxString& words, const char* own, const char* shown,
                 const char* property, Set set)
{
    const wxScopedCharBuffer text = words.utf8_str();
    // A null string from the getter counts as empty. Example: an object without a name of its own
    // that GTK reports as "OK", set to "OK", is unchanged but still set, since own is null; set to
    // "Cancel", it is set and notified here.
    const bool changed = g_strcmp0(shown ? shown : "", text.data()) != 0;
    if (own && !changed)
        return;
    const bool atkTells = own != nullptr;
    set(accessible, text.data());
    if (changed && !atkTells)
        g_object_notify(G_OBJECT(accessible), property);
}

} // namespace

void SetAtkName(AtkObject* accessible, const wxString& name)
{
    // Passing the raw field as own tells the helper whether ATK holds words of its own, apart from
    // what the getter derives.
    if (accessible)
        SetAtkWords(accessible, name, accessible->name, atk_object_get_name(accessible), "accessible-name",
                    atk_object_set_name);
}

void SetAtkDescription(AtkObject* accessible, const wxString& description)
{
    if (accessible)
        SetAtkWords(accessible, description, accessible->description, atk_object_get_description(accessible),
                    "accessible-description", atk_object_set_description);
}

void SetAccessibleText(wxWindow* window, const wxString& name, const wxString& description)
{
    AtkObject* accessible = AccessibleOf(window);
    // A null object from AccessibleOf is passed on; both setters ignore it.
    SetAtkName(accessible, name);
    SetAtkDescription(accessible, description);
}

void SetAccessibleRole(wxWindow* window, AccessibleRole role)
{
    AtkObject* accessible = AccessibleOf(window);
    if (!accessible)
        return;
    // A role not listed leaves the object's role as it was.
    switch (role) {
    case AccessibleRole::Dialog:
        atk_object_set_role(accessible, ATK_ROLE_DIALOG);
        break;
    case AccessibleRole::Notification:
        atk_object_set_role(accessible, ATK_ROLE_NOTIFICATION);
        break;
    case AccessibleRole::StatusBar:
        atk_object_set_role(accessible, ATK_ROLE_STATUSBAR);
        break;
    }
}

wxString GetAccessibleName(wxWindow* window)
{
    AtkObject* accessible = AccessibleOf(window);
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    // A missing object or name gives an empty string, so callers cannot tell a missing object from
    // an empty name.
    return name ? wxString::FromUTF8(name) : wxString();
}

wxString GetAccessibleDescription(wxWindow* window)
{
    AtkObject* accessible = AccessibleOf(window);
    const char* text = accessible ? atk_object_get_description(accessible) : nullptr;
    return text ? wxString::FromUTF8(text) : wxString();
}

void SetAccessibleRelation(wxWindow* window, AccessibleRelation relation, const std::vector<wxWindow*>& targets)
{
    AtkObject* accessible = AccessibleOf(window);
    if (!accessible)
        return;
    const AtkRelationType type = AtkTypeOf(relation);
    // The set GTK hands out is the object's own: what is removed and added
    // here is what readers see. Asking for it also adds GTK's guess, which
    // goes with the rest.
    AtkRelationSet* set = atk_object_ref_relation_set(accessible);
    // Loops until none of the type is left, so no earlier relation of this kind survives.
    while (AtkRelation* old = atk_relation_set_get_relation_by_type(set, type))
        atk_relation_set_remove(set, old);
    std::vector<AtkObject*> objects;
    // Targets without an accessible object are skipped; if none remain, the relation is only
    // removed and not added again.
    for (wxWindow* target : targets)
        if (AtkObject* object = AccessibleOf(target))
            objects.push_back(object);
    if (!objects.empty()) {
        AtkRelation* added = atk_relation_new(objects.data(), static_cast<gint>(objects.size()), type);
        atk_relation_set_add(set, added);
        // Only our own reference to the new relation is dropped after adding it.
        g_object_unref(added);
    }
    g_object_unref(set);
}

std::vector<wxString> GetAccessibleRelation(wxWindow* window, AccessibleRelation relation)
{
    std::vector<wxString> names;
    AtkObject* accessible = AccessibleOf(window);
    if (!accessible)
        return names;
    AtkRelationSet* set = atk_object_ref_relation_set(accessible);
    // Only the first relation of the type is read.
    if (AtkRelation* found = atk_relation_set_get_relation_by_type(set, AtkTypeOf(relation))) {
        GPtrArray* targets = atk_relation_get_target(found);
        for (guint k = 0; targets && k < targets->len; ++k) {
            const char* name = atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, k)));
            // A target without a name still gives an entry, an empty one, so the list keeps one
            // entry per target in order.
            names.push_back(name ? wxString::FromUTF8(name) : wxString());
        }
    }
    g_object_unref(set);
    return names;
}

void HideTabsWhilePageLeaves(wxWindow* notebook)
{
    GtkWidget* widget = notebook ? notebook->GetHandle() : nullptr;
    // Tabs already hidden are left alone, so the queued call never shows tabs that some other code
    // hid.
    if (!widget || !GTK_IS_NOTEBOOK(widget) || !gtk_notebook_get_show_tabs(GTK_NOTEBOOK(widget)))
        return;
    gtk_notebook_set_show_tabs(GTK_NOTEBOOK(widget), FALSE);
    // The handle is looked up again when the call runs, after the removal's events.
    notebook->CallAfter([notebook] {
        if (GtkWidget* shown = notebook->GetHandle())
            gtk_notebook_set_show_tabs(GTK_NOTEBOOK(shown), TRUE);
    });
}
