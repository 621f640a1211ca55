#include "platform/windows/HiddenWindow.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// Runs after the toolkit's own handler, which has marked the window shown.
gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* window = static_cast<wxWindow*>(data);
    if (!gtk_widget_get_visible(widget) && window->IsShown() && !window->IsBeingDeleted())
        window->Hide();
    return FALSE;
}

} // namespace

void StayHiddenAfterLateMap(wxWindow* topLevel)
{
    if (GtkWidget* widget = topLevel->GetHandle())
        g_signal_connect_after(widget, "map-event", G_CALLBACK(OnMapped), topLevel);
}
