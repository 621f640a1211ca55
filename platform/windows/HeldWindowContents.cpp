#include "platform/windows/HeldWindowContents.h"

#include "platform/a11y/InsensitiveRefusesReaders.h"
#include "platform/windows/HeldWindows.h"

#include <gtk/gtk.h>

namespace {

const char* const kHeldKey = "d390-held-contents";

// What a held window gave up, to be given back as its hold ends.
struct HeldContents {
    GWeakRef contents; // the window's child, made insensitive by us
    GWeakRef focus;    // the control that had the window's focus
};

void FreeHeld(gpointer data)
{
    auto* held = static_cast<HeldContents*>(data);
    g_weak_ref_clear(&held->contents);
    g_weak_ref_clear(&held->focus);
    delete held;
}

void Hold(GtkWindow* window)
{
    GtkWidget* contents = gtk_bin_get_child(GTK_BIN(window));
    auto* held = new HeldContents;
    g_weak_ref_init(&held->contents, nullptr);
    g_weak_ref_init(&held->focus, gtk_window_get_focus(window));
    // Controls made after the reader bridge started may be of kinds it has
    // not seen yet.
    CInsensitiveRefusesReaders::Install();
    // Set aside before the contents go insensitive: the toolkit then takes
    // the focus from the control that had it.
    g_object_set_data_full(G_OBJECT(window), kHeldKey, held, FreeHeld);
    if (contents && gtk_widget_get_sensitive(contents)) {
        g_weak_ref_set(&held->contents, contents);
        gtk_widget_set_sensitive(contents, FALSE);
    }
}

void LetGo(GtkWindow* window, HeldContents* held)
{
    auto* contents = static_cast<GtkWidget*>(g_weak_ref_get(&held->contents));
    auto* focus = static_cast<GtkWidget*>(g_weak_ref_get(&held->focus));
    if (contents) {
        gtk_widget_set_sensitive(contents, TRUE);
        g_object_unref(contents);
    }
    // Back where it was, unless something gave the window's focus elsewhere
    // meanwhile.
    if (focus) {
        if (!gtk_window_get_focus(window) && gtk_widget_get_toplevel(focus) == GTK_WIDGET(window)
            && gtk_widget_is_sensitive(focus) && gtk_widget_get_visible(focus))
            gtk_window_set_focus(window, focus);
        g_object_unref(focus);
    }
    g_object_set_data(G_OBJECT(window), kHeldKey, nullptr);
}

void Update(GtkWindow* window)
{
    auto* held = static_cast<HeldContents*>(g_object_get_data(G_OBJECT(window), kHeldKey));
    const bool holding = IsHeldByGrab(window);
    if (holding && !held)
        Hold(window);
    else if (!holding && held)
        LetGo(window, held);
}

// GTK tells every widget of a window group that a grab shadows or stops
// shadowing it, the window itself last, after its children.
gboolean OnGrabNotify(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count == 0)
        return TRUE;
    gpointer instance = g_value_get_object(&values[0]);
    if (instance && GTK_IS_WINDOW(instance)
        && gtk_window_get_window_type(GTK_WINDOW(instance)) == GTK_WINDOW_TOPLEVEL)
        Update(GTK_WINDOW(instance));
    return TRUE;
}

// A window hidden while held lets go at once (shown again, it is as the
// program holds it), and one shown under a grab of its group is held as it
// comes. Hooks run before the window is shown or hidden.
gboolean OnShowOrHide(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer data)
{
    if (count == 0)
        return TRUE;
    gpointer instance = g_value_get_object(&values[0]);
    if (!instance || !GTK_IS_WINDOW(instance)
        || gtk_window_get_window_type(GTK_WINDOW(instance)) != GTK_WINDOW_TOPLEVEL)
        return TRUE;
    auto* window = GTK_WINDOW(instance);
    if (hint->signal_id == GPOINTER_TO_UINT(data)) {
        if (auto* held = static_cast<HeldContents*>(g_object_get_data(G_OBJECT(window), kHeldKey)))
            LetGo(window, held);
    } else {
        Update(window);
    }
    return TRUE;
}

bool g_installed = false;

} // namespace

void CHeldWindowContents::Install()
{
    if (g_installed)
        return;
    g_installed = true;
    CInsensitiveRefusesReaders::Install();
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WINDOW));
    g_signal_add_emission_hook(g_signal_lookup("grab-notify", GTK_TYPE_WIDGET), 0, OnGrabNotify, nullptr, nullptr);
    const guint hide = g_signal_lookup("hide", GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, OnShowOrHide, GUINT_TO_POINTER(hide),
                               nullptr);
    g_signal_add_emission_hook(hide, 0, OnShowOrHide, GUINT_TO_POINTER(hide), nullptr);
}
