// What it costs that every event handler runs as its window's work: the same
// button clicks dispatched with the program's application object and with a
// plain one, the figure the time per click. Under callgrind the instruction
// counts of the two runs compare exactly. Run under Xvfb by hand:
//
//   xvfb-run -a d390_event_dispatch_bench [clicks]           # the program's
//   D390_PLAIN_APP=1 xvfb-run -a d390_event_dispatch_bench   # a plain wxApp

#include "platform/windows/WorkTrackingApp.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const long clicks = argc > 1 ? std::atol(argv[1]) : 1000000;
    const bool plain = std::getenv("D390_PLAIN_APP") != nullptr;
    wxApp::SetInstance(plain ? new wxApp : new CWorkTrackingApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* button = new wxButton(frame, wxID_OK, "OK");
    long handled = 0;
    // Bound on the frame, as the live windows bind their buttons: the click
    // travels up from the button.
    frame->Bind(wxEVT_BUTTON, [&handled](wxCommandEvent&) { ++handled; }, wxID_OK);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(button);
    const auto start = std::chrono::steady_clock::now();
    for (long k = 0; k < clicks; ++k) {
        click.SetId(wxID_OK);
        button->ProcessWindowEvent(click);
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    std::printf("%s application: %ld clicks handled, %.1f ns a click\n", plain ? "plain" : "the program's", handled,
                spent.count() / static_cast<double>(clicks));
    frame->Destroy();
    wxEntryCleanup();
    return handled == clicks ? 0 : 1;
}
