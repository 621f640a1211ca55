#include "platform/windows/WorkTrackingApp.h"

#include "platform/windows/WindowWork.h"

#include <wx/window.h>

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
