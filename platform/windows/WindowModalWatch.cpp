/*
 * Binds show and destroy handlers once to each window that a box or dialog stands over. When that
 * window hides or is destroyed, every box and dialog over it, or over a window whose parent chain
 * reaches it, is dropped unanswered. The watched windows are held by weak references and pruned of
 * dead ones on each new watch.
 */
#include "platform/windows/WindowModalWatch.h"

#include "platform/windows/WindowModal.h"
#include "platform/windows/WindowWithin.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<wxWeakRef<wxWindow>> g_watched;

void DropOverAndWithin(wxWindow* window)
{
    DropWindowModalsOver([window](const wxWindow* over) { return IsWithin(over, window); });
}

void OnShow(wxShowEvent& event)
{
    // Skipped first, so the window's other handlers still get the event.
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window && !event.IsShown())
        DropOverAndWithin(window);
}

void OnDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return;
    std::erase_if(g_watched, [window](const wxWeakRef<wxWindow>& ref) { return !ref || ref == window; });
    DropOverAndWithin(window);
}

} // namespace

void WatchForWindowModals(wxWindow* over)
{
    std::erase_if(g_watched, [](const wxWeakRef<wxWindow>& ref) { return !ref; });
    if (std::any_of(g_watched.begin(), g_watched.end(), [over](const wxWeakRef<wxWindow>& ref) { return ref == over; }))
        return;
    g_watched.emplace_back(over);
    over->Bind(wxEVT_SHOW, &OnShow);
    over->Bind(wxEVT_DESTROY, &OnDestroy);
}
