#include "platform/windows/WorkTrackingApp.h"

#include "platform/windows/HeldWindowActivation.h"
#include "platform/windows/HeldWindowContents.h"
#include "platform/windows/HeldWindows.h"
#include "platform/windows/WindowWork.h"

#include <wx/window.h>

bool CWorkTrackingApp::Initialize(int& argc, wxChar** argv)
{
    if (!wxApp::Initialize(argc, argv))
        return false;
    // The toolkit runs from here on.
    CHeldWindowContents::Install();
    InstallHeldWindowActivation();
    return true;
}

void CWorkTrackingApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    // Handlers of the application itself and of helpers that are no window
    // (timers of their own, watchers) run inside whatever work called them.
    auto* window = dynamic_cast<wxWindow*>(handler);
    if (!window) {
        wxApp::CallEventHandler(handler, functor, event);
        return;
    }
    CWindowWork work(window);
    wxApp::CallEventHandler(handler, functor, event);
}

int CWorkTrackingApp::FilterEvent(wxEvent& event)
{
    // Every event passes here once, before the first handler: the one place
    // where every road to a command meets. Taken as handled, not ignored: an
    // ignored menu command would go on to the menu's window, and that second
    // pass no longer passes the filters.
    if (IsCommandToHeldWindow(event))
        return Event_Processed;
    return wxApp::FilterEvent(event);
}
