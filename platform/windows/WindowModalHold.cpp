#include "platform/windows/WindowModalHold.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void HoldWindowUnder(GtkWidget* widget, wxWindow* over)
{
    GtkWidget* parent = over ? over->GetHandle() : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget) || !parent || !GTK_IS_WINDOW(parent))
        return;
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_transient_for(window, GTK_WINDOW(parent));
    gtk_window_group_add_window(gtk_window_get_group(GTK_WINDOW(parent)), window);
    // Modal to the toolkit: it grabs as it is shown and lets go as it is
    // hidden, and its own close box keeps answering it (BoxOwnerCloseBox).
    gtk_window_set_modal(window, TRUE);
    // Not modal to the window manager: the toolkit sets the hint as the
    // window is realized and never again.
    gtk_widget_realize(widget);
    if (GdkWindow* gdk = gtk_widget_get_window(widget))
        gdk_window_set_modal_hint(gdk, FALSE);
}

void LetWindowGo(GtkWidget* widget)
{
    if (widget && GTK_IS_WINDOW(widget))
        gtk_window_set_modal(GTK_WINDOW(widget), FALSE);
}
