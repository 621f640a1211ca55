#include "platform/ScrollBars.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void KeepScrollBarsOffContent(wxWindow* scrolled)
{
    if (GtkWidget* widget = scrolled->GetHandle(); widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}
