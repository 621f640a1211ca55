#include "platform/layout/ChooserPlacement.h"

#include "platform/layout/ClearPlacement.h"
#include "platform/layout/KeptControls.h"
#include "platform/layout/WorkArea.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <optional>

namespace {

struct ChooserPlacing {
    GtkWindow* chooser = nullptr;
    wxWeakRef<wxWindow> parent;
    // Frame around the chooser: guessed from its parent's until the window
    // manager has drawn its own.
    int frameWidth = 0;
    int frameHeight = 0;
    // Runs left once it is on the screen, should the window manager never
    // leave it where it was put.
    int settling = 5;
    // The part of the chooser that sends its default size, and our handler
    // there: let go as the chooser is destroyed, which sends the size once
    // more while it takes its parts apart.
    GtkWidget* content = nullptr;
    gulong onDefaultSize = 0;
};

// The room the window manager's frame takes around a shown window, where it
// has drawn one.
bool FrameRoomOf(GtkWidget* widget, int& width, int& height)
{
    GdkWindow* shown = gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!shown)
        return false;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(shown, &frame);
    if (frame.width <= gdk_window_get_width(shown) && frame.height <= gdk_window_get_height(shown))
        return false;
    width = frame.width - gdk_window_get_width(shown);
    height = frame.height - gdk_window_get_height(shown);
    return true;
}

// Puts the chooser where the rule says; true where it stands there already
// (and `settled` does not ask for it again: a size the toolkit asked for
// itself may still be on its way).
bool Place(ChooserPlacing& placing, bool settled = false)
{
    if (!placing.parent)
        return true;
    const wxRect area = WorkAreaOf(placing.parent.get());
    const wxRect over = FrameRectOf(placing.parent.get());
    GtkRequisition least{};
    gtk_widget_get_preferred_size(GTK_WIDGET(placing.chooser), &least, nullptr);
    const PlaceSize leastFrame{least.width + placing.frameWidth, least.height + placing.frameHeight};
    const PlaceRect wanted{over.x, over.y, over.x + std::max(over.width, leastFrame.width),
                           over.y + std::max(over.height, leastFrame.height)};
    const PlaceRect placed = PlaceClear(wanted, PlaceRectOf(area),
                                        KeptRectsFor(nullptr), leastFrame);
    const int width = placed.Width() - placing.frameWidth;
    const int height = placed.Height() - placing.frameHeight;
    GdkWindow* shown =
        gtk_widget_get_mapped(GTK_WIDGET(placing.chooser)) ? gtk_widget_get_window(GTK_WIDGET(placing.chooser)) : nullptr;
    if (shown && settled) {
        GdkRectangle frame{};
        gdk_window_get_frame_extents(shown, &frame);
        if (frame.x == placed.left && frame.y == placed.top && gdk_window_get_width(shown) == width &&
            gdk_window_get_height(shown) == height)
            return true;
    }
    gtk_window_resize(placing.chooser, width, height);
    gtk_window_move(placing.chooser, placed.left, placed.top);
    return false;
}

// The toolkit gives the chooser its own default size as it shows it (and
// again when its content changes): the place comes after.
void OnDefaultSize(GtkWidget*, gpointer data)
{
    auto& placing = *static_cast<ChooserPlacing*>(data);
    // Not while it is being hidden.
    if (gtk_widget_get_visible(GTK_WIDGET(placing.chooser)))
        Place(placing);
}

// The window manager has framed or moved it: placed again by its own frame.
gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data)
{
    auto& placing = *static_cast<ChooserPlacing*>(data);
    // Only a frame the window manager drew tells where it stands.
    if (placing.settling > 0 && FrameRoomOf(widget, placing.frameWidth, placing.frameHeight))
        placing.settling = Place(placing, true) ? 0 : placing.settling - 1;
    return FALSE;
}

void OnDestroy(GtkWidget*, gpointer data)
{
    auto& placing = *static_cast<ChooserPlacing*>(data);
    if (placing.content && placing.onDefaultSize)
        g_signal_handler_disconnect(placing.content, placing.onDefaultSize);
    placing.content = nullptr;
    placing.settling = 0;
}

void OnGone(gpointer data, GClosure*)
{
    delete static_cast<ChooserPlacing*>(data);
}

// The part of the chooser that sends its default size.
GtkWidget* ChooserWidgetOf(GtkWindow* chooser)
{
    if (!GTK_IS_DIALOG(chooser))
        return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(chooser))));
    for (GList* child = children; child && !found; child = child->next)
        if (GTK_IS_FILE_CHOOSER(child->data) && g_signal_lookup("default-size-changed", G_OBJECT_TYPE(child->data)))
            found = GTK_WIDGET(child->data);
    g_list_free(children);
    return found;
}

} // namespace

void PlaceChooserClearOfKept(wxWindow* chooser, wxWindow* parent)
{
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (!top || !chooser->GetHandle() || !GTK_IS_WINDOW(chooser->GetHandle()) || KeptRectsFor(nullptr).windows.empty())
        return;
    auto* placing = new ChooserPlacing{GTK_WINDOW(chooser->GetHandle()), top};
    // Until its own is drawn, its frame is taken to be as large as its
    // parent's: the same window manager draws both.
    FrameRoomOf(top->GetHandle(), placing->frameWidth, placing->frameHeight);
    Place(*placing);
    if ((placing->content = ChooserWidgetOf(placing->chooser)))
        placing->onDefaultSize =
            g_signal_connect_after(placing->content, "default-size-changed", G_CALLBACK(OnDefaultSize), placing);
    g_signal_connect(placing->chooser, "configure-event", G_CALLBACK(OnConfigure), placing);
    g_signal_connect_data(placing->chooser, "destroy", G_CALLBACK(OnDestroy), placing, OnGone, GConnectFlags(0));
}

int ChooserLeastWidth(wxWindow* parent)
{
    // The toolkit's theme and fonts decide it: measured once, on a chooser
    // made and let go unshown (the first costs the toolkit's own start of its
    // choosers).
    static std::optional<int> measured;
    if (measured)
        return *measured;
    // A save chooser holds what an open one does, and a name field.
    wxFileDialog chooser(parent, wxString(), wxString(), wxString(), wxFileSelectorDefaultWildcardStr, wxFD_SAVE);
    GtkWidget* widget = chooser.GetHandle();
    if (!widget)
        return 0;
    GtkRequisition least{};
    gtk_widget_get_preferred_size(widget, &least, nullptr);
    measured = least.width;
    return least.width;
}
