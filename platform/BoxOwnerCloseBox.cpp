#include "platform/BoxOwnerCloseBox.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

int g_boxesUp = 0;

// Whether window's input is held back by the grab of a box it owns (a
// window transient for it).
bool HeldByItsBox(GtkWindow* window)
{
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(window));
    if (!grab)
        return false;
    GtkWidget* top = gtk_widget_get_toplevel(grab);
    return GTK_IS_WINDOW(top) && top != GTK_WIDGET(window) && gtk_window_get_transient_for(GTK_WINDOW(top)) == window;
}

wxWindow* TopLevelOf(GtkWidget* widget)
{
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
        if (node->GetData()->GetHandle() == widget)
            return node->GetData();
    return nullptr;
}

void OnToolkitEvent(GdkEvent* event, gpointer)
{
    if (event->type == GDK_DELETE) {
        GtkWidget* widget = gtk_get_event_widget(event);
        if (widget && GTK_IS_WINDOW(widget) && HeldByItsBox(GTK_WINDOW(widget))) {
            // Closed as its close box closes it when no box is up (the
            // binding's own handler refuses a frame while any box runs): the
            // window closes as by its Cancel, and that ends the box.
            if (wxWindow* window = TopLevelOf(widget); window && window->IsEnabled())
                window->Close();
            return;
        }
    }
    gtk_main_do_event(event);
}

void ToolkitAlone(GdkEvent* event, gpointer)
{
    gtk_main_do_event(event);
}

} // namespace

CBoxOwnerCloseBox::CBoxOwnerCloseBox()
{
    if (g_boxesUp++ == 0)
        gdk_event_handler_set(OnToolkitEvent, nullptr, nullptr);
}

CBoxOwnerCloseBox::~CBoxOwnerCloseBox()
{
    if (--g_boxesUp == 0)
        gdk_event_handler_set(ToolkitAlone, nullptr, nullptr);
}
