// What a file chooser shown and cancelled costs the memory for good: the
// recorder's Export road (its format dialog, OK, then ChooseFileThen over a
// live window, Cancel) and the toolkit's bare chooser (created, shown, cancelled, destroyed),
// each repeated, the resident size printed every 50 times. A road that
// keeps growing where the bare chooser levels off leaks. Run by hand under a
// window manager:
//
//   xvfb-run -a tests/common/with-openbox.sh d390_chooser_growth_bench [times]
//   D390_BARE_CHOOSER=1 xvfb-run -a tests/common/with-openbox.sh d390_chooser_growth_bench

#include "platform/windows/FileChooser.h"
#include "platform/windows/LiveWindow.h"
#include "platform/windows/WindowModal.h"
#include "platform/windows/WorkTrackingApp.h"
#include "view/ExportFormatDlg.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Reads the VmRSS line of /proc/self/status, so a line "VmRSS:   12345 kB" gives 12345; it stays 0
// if the file cannot be opened or has no such line.
long ResidentKb()
{
    long kb = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmRSS:", 6) == 0)
                std::sscanf(line + 6, "%ld", &kb);
        std::fclose(status);
    }
    return kb;
}

// Drains GTK's pending events and wx's pending events, then polls done, sleeping about 2 ms
// between passes until done holds or ms run out. A null done just pumps for the whole time and
// returns true; with done given, a timeout returns false.
bool PumpUntil(const std::function<bool()>& done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        if (done && done())
            return true;
        g_usleep(2000);
    }
    return !done;
}

// Takes the first window modal that has both a dialog and a widget, with the widget visible, as
// the chooser; nullptr if there is none.
GtkWidget* ChooserUp()
{
    for (const WindowModalUp& up : WindowModalsUp())
        if (up.dialog && up.widget && gtk_widget_get_visible(static_cast<GtkWidget*>(up.widget)))
            return static_cast<GtkWidget*>(up.widget);
    return nullptr;
}

// One round through the program's own code: the bench ends the format dialog with OK itself, and
// the ShowThen callback opens the chooser. The bench then cancels the chooser through its GTK
// response. Each wait is bounded to 5 s, so a dialog that never appears lets the round go on
// instead of hanging.
void ThroughTheProgram(wxFrame* window)
{
    auto* format = new TWindowModal<CExportFormatDlg>(window);
    format->TransferDataToWindow();
    format->ShowThen([window](int answer) {
        if (answer == wxID_OK)
            ChooseFileThen(window, FileChoice{ true, "Comma-separated (*.csv)|*.csv", "Export", {} }, {},
                           [](const std::string&) {});
    });
    PumpUntil([format] { return format->IsShownOnScreen(); }, 5000);
    format->EndModal(wxID_OK);
    PumpUntil([] { return ChooserUp() != nullptr; }, 5000);
    if (GtkWidget* chooser = ChooserUp())
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    // Waits until no window modal is left, then pumps 20 ms more so the teardown events run before
    // memory is read.
    PumpUntil([] { return WindowModalsUp().empty(); }, 5000);
    PumpUntil(nullptr, 20);
}

// The same save chooser made straight with GTK, modal over the frame's native window, cancelled
// once mapped and destroyed here.
void Bare(wxFrame* window)
{
    GtkWidget* chooser = gtk_file_chooser_dialog_new("Export", GTK_WINDOW(window->GetHandle()),
                                                     GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
                                                     "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
    gtk_widget_show(chooser);
    PumpUntil([chooser] { return gtk_widget_get_mapped(chooser); }, 5000);
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    gtk_widget_destroy(chooser);
    PumpUntil(nullptr, 20);
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to 300 rounds; a non-numeric argument gives 0, and then no round runs. Any value of
    // the environment variable, even empty, picks the bare chooser.
    const int times = argc > 1 ? std::atoi(argv[1]) : 300;
    const bool bare = std::getenv("D390_BARE_CHOOSER") != nullptr;
    wxApp::SetInstance(new CWorkTrackingApp);
    // wx sees only the program name, not the count.
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 1;
    wxTheApp->CallOnInit();
    auto* window = new wxFrame(nullptr, wxID_ANY, "recorder", wxPoint(50, 50), wxSize(400, 300));
    AdoptLiveWindow(window);
    window->Show();
    PumpUntil([window] { return window->IsShownOnScreen(); }, 5000);
    // The frame is pumped 300 ms past showing so start-up work is not charged to the first round.
    PumpUntil(nullptr, 300);
    std::printf("%s chooser\n", bare ? "bare toolkit" : "the program's");
    for (int k = 1; k <= times; ++k) {
        if (bare)
            Bare(window);
        else
            ThroughTheProgram(window);
        // Prints after the first round and every 50th, so 300 rounds give seven lines: 1, 50, 100
        // up to 300.
        if (k == 1 || k % 50 == 0)
            std::printf("%4d  %ld KB\n", k, ResidentKb());
        std::fflush(stdout);
    }
    // Destroy deletes the frame later, so events are pumped before wxEntryCleanup.
    window->Destroy();
    PumpUntil(nullptr, 100);
    wxEntryCleanup();
    return 0;
}
