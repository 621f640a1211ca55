#include "platform/windows/BoxOwnerCloseBox.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

int g_boxesUp = 0;

std::vector<wxWeakRef<wxWindow>>& Marked()
{
    static std::vector<wxWeakRef<wxWindow>> marked;
    return marked;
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
        // A box's or dialog's own close box keeps the toolkit's road (it
        // answers the box as Esc does).
        const bool modal = widget && GTK_IS_WINDOW(widget) && gtk_window_get_modal(GTK_WINDOW(widget));
        wxWindow* window = widget && GTK_IS_WINDOW(widget) && !modal ? TopLevelOf(widget) : nullptr;
        if (window && CloseBoxWorksUnderBoxesFor(window)) {
            // Closed as its close box closes it when nothing is up: the
            // window's close ends its boxes and dialogs, and one of another
            // window stays. A window that takes no input now (it waits for
            // the link) keeps the request held back.
            if (window->IsEnabled() && window->IsShown() && !window->IsBeingDeleted())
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

// Puts the handler back after a yield of the event loop put the toolkit's
// own there.
void KeepHandler(wxIdleEvent& event)
{
    event.Skip();
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (g_boxesUp > 0 && !(loop && loop->IsYielding()))
        gdk_event_handler_set(OnToolkitEvent, nullptr, nullptr);
}

} // namespace

void CloseBoxWorksUnderBoxes(wxWindow* window)
{
    std::vector<wxWeakRef<wxWindow>>& marked = Marked();
    std::erase_if(marked, [](const wxWeakRef<wxWindow>& ref) { return !ref; });
    if (window && std::none_of(marked.begin(), marked.end(), [window](const wxWeakRef<wxWindow>& ref) { return ref == window; }))
        marked.emplace_back(window);
}

bool MarkedForCloseUnderBoxes(const wxWindow* window)
{
    const std::vector<wxWeakRef<wxWindow>>& marked = Marked();
    return window && std::any_of(marked.begin(), marked.end(), [window](const wxWeakRef<wxWindow>& ref) { return ref.get() == window; });
}

bool CloseBoxWorksUnderBoxesFor(const wxWindow* window)
{
    const std::vector<wxWeakRef<wxWindow>>& marked = Marked();
    for (const wxWindow* up = window; up; up = up->GetParent())
        if (std::any_of(marked.begin(), marked.end(), [up](const wxWeakRef<wxWindow>& ref) { return ref.get() == up; }))
            return true;
    return false;
}

CBoxOwnerCloseBox::CBoxOwnerCloseBox()
{
    if (g_boxesUp++ == 0 && wxTheApp)
        wxTheApp->Bind(wxEVT_IDLE, KeepHandler);
    // Also when nested: a yield meanwhile may have put the toolkit's back.
    gdk_event_handler_set(OnToolkitEvent, nullptr, nullptr);
}

CBoxOwnerCloseBox::~CBoxOwnerCloseBox()
{
    if (--g_boxesUp == 0) {
        if (wxTheApp)
            wxTheApp->Unbind(wxEVT_IDLE, KeepHandler);
        gdk_event_handler_set(ToolkitAlone, nullptr, nullptr);
    }
}
