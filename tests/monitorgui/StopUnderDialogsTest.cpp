// The control window's STOP answers whatever another window has up: a dialog
// or file chooser of the recorder, a box of the recorder, a box of the main
// window. Each is shown for real with its grab, and STOP is clicked with the
// pointer as a person clicks it (input made by the X server); the drive must
// get its stop while the other window's dialog is still up. On a bare display and under a window manager.

#include "monitor/GraphDlg.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/SetTimeDlg.h"
#include "platform/files/BackgroundJob.h"
#include "platform/windows/FileChooser.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/ModalWindow.h"
#include "platform/windows/RunningModals.h"
#include "platform/windows/WxMessageBox.h"
#include "tests/common/DesktopInput.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PointerInput.h"
#include "tests/common/TestPaths.h"
#include "tests/monitorgui/LiveWindowFixture.h"
#include "tests/monitorgui/LiveWindowInput.h"
#include "view/ExportFormatDlg.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The dialogs, choosers and boxes up now, as their windows.
std::vector<GtkWindow*> VisibleDialogs()
{
    std::vector<GtkWindow*> dialogs = ShownMessageBoxes();
    for (wxDialog* dialog : RunningModalDialogs()) {
        GtkWidget* widget = dialog->GetHandle();
        if (widget && GTK_IS_WINDOW(widget) && gtk_widget_get_visible(widget)
            && std::find(dialogs.begin(), dialogs.end(), GTK_WINDOW(widget)) == dialogs.end())
            dialogs.push_back(GTK_WINDOW(widget));
    }
    return dialogs;
}

// Ends what is up, as Esc would.
void EndDialogs()
{
    const std::vector<wxDialog*> running = RunningModalDialogs();
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if ((*it)->IsModal())
            (*it)->EndModal(wxID_CANCEL);
        else if (GtkWidget* widget = (*it)->GetHandle(); widget && GTK_IS_DIALOG(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    }
    for (GtkWindow* box : ShownMessageBoxes())
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
}

// What another window has up while STOP is clicked.
struct Up {
    const char* name;
    // Runs, from the windows' loop, the command that shows it (it returns
    // once it has ended).
    std::function<void(wxWindow* graph, wxWindow* mainWindow)> show;
    // The modal hook's answer for each dialog on the way (wxID_NONE: shown).
    std::function<int(wxDialog*)> answer;
};

std::vector<Up> ThingsUp(const std::string& missingFile)
{
    auto shown = [](wxDialog*) { return static_cast<int>(wxID_NONE); };
    auto formatThenShown = [](wxDialog* dialog) {
        return static_cast<int>(dynamic_cast<CExportFormatDlg*>(dialog) ? wxID_OK : wxID_NONE);
    };
    return {
        { "the recorder's Parameter Set", [](wxWindow* graph, wxWindow*) { Command(graph, CGraphDlg::ID_SET); }, shown },
        { "the recorder's Set Time", [](wxWindow* graph, wxWindow*) { Command(graph, CGraphDlg::ID_DIM_TIME); }, shown },
        { "the recorder's export format", [](wxWindow* graph, wxWindow*) { Command(graph, CGraphDlg::ID_EXPORT); },
            shown },
        { "the recorder's Export file chooser",
            [](wxWindow* graph, wxWindow*) { Command(graph, CGraphDlg::ID_EXPORT); }, formatThenShown },
        { "the recorder's Import file chooser",
            [](wxWindow* graph, wxWindow*) { Command(graph, CGraphDlg::ID_IMPORT); }, shown },
        { "a box of the recorder",
            [missingFile](wxWindow* graph, wxWindow*) {
                SetFileChooser([missingFile](const FileChoice&, std::string& path) {
                    path = missingFile;
                    return true;
                });
                Command(graph, CGraphDlg::ID_IMPORT);
                SetFileChooser(nullptr);
            },
            shown },
        { "a box of the main window",
            [](wxWindow*, wxWindow* mainWindow) {
                CMessageBoxOwner boxes(mainWindow);
                AfxMessageBox("The station num 2 communcation error!");
            },
            shown },
    };
}

class StopUnderDialogs : public LiveWindowFixture {
protected:
    void TearDown() override
    {
        SetModalAnswer(nullptr);
        SetMessageHandler(nullptr);
        SetFileChooser(nullptr);
        LiveWindowFixture::TearDown();
    }

    // Whether the drive got a stop (the run bit written clear) since mark.
    bool StopReachedTheDrive(std::size_t mark)
    {
        for (const SimFrame& frame : m_drive->GetFramesFrom(mark)) {
            const Bytes& r = frame.request;
            if (r.size() >= 6 && r[1] == 0x06 && r[2] == 0x25 && r[3] == 0x01 && (r[5] & 0x01) == 0)
                return true;
        }
        return false;
    }

    // The window whose STOP is clicked.
    struct Live {
        const char* name;
        std::function<wxWindow*(CDriveSession&, CD390DocData&)> create;
        // Once it runs: the drive told to run, the recorder opened (if any).
        std::function<void(wxWindow*, CSimulatedDrive&, wxWeakRef<wxWindow>& graph)> start;
        std::function<bool(wxWindow*)> polled;
        std::function<wxWindow*(wxWindow*)> stop;
    };

    static Live ControlWindow()
    {
        return { "the control window's STOP",
            [](CDriveSession& state, CD390DocData& project) -> wxWindow* {
                return new CMonitorControlDlg(nullptr, state, 0, &project);
            },
            [](wxWindow* control, CSimulatedDrive&, wxWeakRef<wxWindow>& graph) {
                Click(control, CMonitorControlDlg::IDC_RUN);
                Click(control, CMonitorControlDlg::IDC_GRAPH);
                graph = static_cast<CMonitorControlDlg*>(control)->GetGraphWindow();
            },
            [](wxWindow* control) { return static_cast<CMonitorControlDlg*>(control)->ShowsLiveValues(); },
            [](wxWindow* control) { return control->FindWindow(CMonitorControlDlg::IDC_STOP); } };
    }

    static Live Keypad()
    {
        return { "the keypad's STOP key",
            [](CDriveSession& state, CD390DocData& project) -> wxWindow* {
                return new CKeyPadDlg(nullptr, state, LiveDriveInfoOf(state, &project));
            },
            // Running since before the keypad opened.
            [](wxWindow*, CSimulatedDrive& drive, wxWeakRef<wxWindow>&) { drive.SetRegister(1, 0x2501, 1); },
            [](wxWindow* pad) { return static_cast<CKeyPadDlg*>(pad)->ShowsLiveValues(); },
            [](wxWindow* pad) -> wxWindow* { return static_cast<CKeyPadDlg*>(pad)->GetKey(CKeyPadDlg::IDC_STOP); } };
    }

    void RunEveryCase()
    {
        if (!PointerInputAvailable())
            GTEST_SKIP() << "the display has no XTest";
        InstallWxMessageHandler();
        const std::string missing = MakeTempFolder() + "missing.csv";
        for (const Up& up : ThingsUp(missing)) {
            SCOPED_TRACE(up.name);
            RunCase(ControlWindow(), up);
        }
        // The keypad opens no window of its own: a box of the main window.
        const Up mainWindowsBox = ThingsUp(missing).back();
        SCOPED_TRACE(mainWindowsBox.name);
        RunCase(Keypad(), mainWindowsBox);
    }

    void RunCase(const Live& live, const Up& up)
    {
        SCOPED_TRACE(live.name);
        SetModalAnswer(up.answer);
        const wxRect screen = wxDisplay(0u).GetClientArea();
        auto* mainWindow = new wxFrame(nullptr, wxID_ANY, "main window", screen.GetPosition(), wxSize(300, 200));
        mainWindow->Show();
        wxWindow* control = live.create(m_state, m_project);
        wxWeakRef<wxWindow> graph;
        wxWeakRef<wxWindow> alive = control;
        bool stopped = false, upWhenStopped = false, clicked = false, timedOut = false, shownReturned = false;
        std::size_t mark = 0;
        long clickedAt = -1, upSince = -1;
        int phase = 0;
        wxEvtHandler posts;
        auto tick = [&](long now) {
            if (!alive)
                return;
            if (phase == 0 && live.polled(control) && (m_drive->GetRegister(1, 0x2501) & 1)) {
                phase = 1;
                // Out of each other's way: the control window bottom right,
                // the recorder top left (where it places itself is another
                // matter; what holds the control window is asked here).
                control->Move(screen.GetRight() - control->GetSize().x, screen.GetBottom() - control->GetSize().y);
                if (graph)
                    graph->Move(screen.GetPosition());
                posts.CallAfter([&] {
                    up.show(graph, mainWindow);
                    shownReturned = true;
                });
            } else if (phase == 1) {
                // The dialog or box is up: moved aside too, then STOP.
                std::vector<GtkWindow*> dialogs = VisibleDialogs();
                if (dialogs.empty()) {
                    upSince = -1;
                } else if (upSince < 0) {
                    upSince = now;
                    for (GtkWindow* dialog : dialogs) {
                        gtk_window_move(dialog, screen.x, screen.y);
                        gtk_window_resize(dialog, 300, 300); // a chooser fills a small screen
                    }
                } else if (now - upSince > 400) {
                    phase = 2;
                    mark = m_drive->GetFrameCount();
                    ClickPointerOnLater(live.stop(control));
                    clicked = true;
                    clickedAt = now;
                }
            } else if (phase == 2) {
                if (StopReachedTheDrive(mark)) {
                    stopped = true;
                    upWhenStopped = !VisibleDialogs().empty();
                }
                if (stopped || now - clickedAt > 3000) {
                    phase = 3;
                    // Ends what was up, as Esc would, and then the windows.
                    EndDialogs();
                }
            } else if (phase == 3 && shownReturned) {
                phase = 4;
                control->Close();
            }
            if (now > 25000 && !timedOut) {
                timedOut = true;
                for (GtkWindow* dialog : VisibleDialogs())
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
                if (alive)
                    alive->Close();
            }
        };
        RunModalWithTicks(control, mainWindow, tick, [&] { live.start(control, *m_drive, graph); });
        mainWindow->Destroy();
        EXPECT_FALSE(timedOut);
        EXPECT_TRUE(clicked) << "the dialog or box did not come";
        EXPECT_TRUE(stopped) << "STOP sent nothing to the drive";
        EXPECT_TRUE(upWhenStopped) << "the stop went out only after the other window's dialog ended";
        // The drive was told to run once, and stopped again.
        m_drive->SetRegister(1, 0x2501, 0);
    }
};

} // namespace

TEST_F(StopUnderDialogs, StopReachesTheDriveWhileAnotherWindowsDialogIsUp)
{
    RunEveryCase();
}

TEST_F(StopUnderDialogs, StopReachesTheDriveWhileAnotherWindowsDialogIsUpOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (run under tests/common/with-openbox.sh)";
    RunEveryCase();
}
