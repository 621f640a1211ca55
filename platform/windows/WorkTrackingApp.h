#pragma once
// The application object of every program with windows (the program itself,
// its window tests and benchmarks): each event handler runs as the work of
// the window it belongs to (CWindowWork): the boxes it shows are that
// window's, and a window closed while its handler runs a nested loop (a popup
// menu) is deleted only once the handler has returned. A command to a held
// window (HeldWindows.h) reaches no handler, whatever road it came by,
// nothing of a held window changes (HeldWindowContents.h), and a held window
// activated or clicked hands the activation to the box or dialog that holds
// it (HeldWindowActivation.h).

#include <wx/app.h>

class CWorkTrackingApp : public wxApp {
public:
    bool Initialize(int& argc, wxChar** argv) override;
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    int FilterEvent(wxEvent& event) override;
};
