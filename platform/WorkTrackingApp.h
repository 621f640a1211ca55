#pragma once
// The application object of every program with windows (the program itself,
// its window tests and benchmarks): each event handler runs as the work of
// the window it belongs to (CWindowWork), so that a window closed while its
// handler waits in a box is deleted only once the handler has returned, and
// what the handler asks for afterwards is refused.

#include <wx/app.h>

class CWorkTrackingApp : public wxApp {
public:
    CWorkTrackingApp();

    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
};
