#include "platform/windows/LiveWindow.h"

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/HiddenWindow.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void AdoptLiveWindow(wxWindow* window)
{
    CloseBoxWorksUnderBoxes(window);
    // Closed at once after it was shown (a sibling's Cancel as it comes
    // up), it stays closed when the display's map notice comes late.
    StayHiddenAfterLateMap(window);
    // The toolkit's modal grab holds the windows of the grabbing dialog's
    // window group. A group of its own keeps it to this window and the
    // boxes and dialogs that stand over it (a window made transient for
    // another joins that one's group); the windows it already waits for
    // (the main window, disabled while it runs) stay as they are.
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget))
        return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_unref(group);
}
