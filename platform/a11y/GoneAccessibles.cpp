#include "platform/a11y/GoneAccessibles.h"

#include <gtk/gtk.h>

#include <cstring>

namespace {

// Runs after the widget's destruction has finished, before the main loop
// dispatches a reader's next request (those come at default priority).
gboolean DisposeIfStillGone(gpointer data)
{
    auto* accessible = static_cast<GObject*>(data);
    // A widget's object whose widget came back (none does today) stays.
    if (!GTK_IS_ACCESSIBLE(accessible) || !gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)))
        g_object_run_dispose(accessible);
    g_object_unref(accessible);
    return G_SOURCE_REMOVE;
}

// "state-change" of an ATK object: GTK says "defunct" when the widget of an
// accessible object is destroyed, and when a notebook page's object loses
// its page.
gboolean OnStateChange(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 3 || !ATK_IS_OBJECT(g_value_get_object(&values[0])))
        return TRUE;
    const char* state = g_value_get_string(&values[1]);
    if (!state || std::strcmp(state, "defunct") != 0 || !g_value_get_boolean(&values[2]))
        return TRUE;
    // The emission is still running, and the widget is half destroyed: the
    // object goes once both are done.
    g_idle_add_full(G_PRIORITY_HIGH, DisposeIfStillGone, g_value_dup_object(&values[0]), nullptr);
    return TRUE;
}

} // namespace

void CGoneAccessibles::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The class must exist before its signal can be looked up.
    g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT));
    const guint signal = g_signal_lookup("state-change", ATK_TYPE_OBJECT);
    if (signal != 0)
        g_signal_add_emission_hook(signal, 0, OnStateChange, nullptr, nullptr);
}
