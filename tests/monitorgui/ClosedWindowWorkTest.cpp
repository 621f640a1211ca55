// A live window closed while a box of it is up: the box leaves the screen
// with the window, nothing of what came after the box (a later box, a frame)
// comes, and the window goes. Every handler of the live windows that shows a
// box and then goes on, closed by its own close box (the desktop's request),
// by the close box of the window that opened it and by that one's opener's.
// Real boxes; code running in a freed window ends the run (the address
// sanitizer names it).

#include "document/D390DocData.h"
#include "monitor/FreqEdit.h"
#include "monitor/GraphDlg.h"
#include "monitor/GraphExchange.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/files/BackgroundJob.h"
#include "platform/windows/FileChooser.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/ModalWindow.h"
#include "platform/workbook/Workbook.h"
#include "platform/windows/WxMessageBox.h"
#include "res/StringIds.h"
#include "tests/common/DesktopInput.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/TestPaths.h"
#include "tests/monitorgui/LiveWindowFixture.h"
#include "tests/monitorgui/LiveWindowInput.h"
#include "tests/monitorgui/RecorderFiles.h"
#include "view/ExportFormatDlg.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The windows of one case, as the program opens them: top is run modal to
// the (absent) main window, the others are opened by its buttons.
struct Windows {
    wxWindow* top = nullptr;
    wxWeakRef<wxWindow> status, control, graph, keypad;
};

// How the windows of a case are opened: the window whose handler shows the
// box, and the windows that opened it.
enum class Opened { Keypad, Recorder, Control, ControlsRecorder, StatusControl, StatusControlsRecorder };

void Open(Opened opened, CDriveSession& state, CD390DocData& project, Windows& w)
{
    switch (opened) {
    case Opened::Keypad: w.top = w.keypad = new CKeyPadDlg(nullptr, state, LiveDriveInfoOf(state, &project)); return;
    case Opened::Recorder:
        w.top = w.graph = new CGraphDlg(nullptr, state, state.m_Stations, project.m_nModelCode, &project);
        return;
    case Opened::Control:
    case Opened::ControlsRecorder: w.top = w.control = new CMonitorControlDlg(nullptr, state, 0, &project); return;
    case Opened::StatusControl:
    case Opened::StatusControlsRecorder: w.top = w.status = new CMonitorStatusDlg(nullptr, state, 0, &project); return;
    }
}

// Once top is shown: the rest, through the windows' own buttons.
void OpenTheRest(Opened opened, Windows& w)
{
    if (opened == Opened::StatusControl || opened == Opened::StatusControlsRecorder) {
        Click(w.status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
        w.control = static_cast<CMonitorStatusDlg*>(w.status.get())->GetControlWindow();
    }
    if (opened == Opened::ControlsRecorder || opened == Opened::StatusControlsRecorder) {
        Click(w.control, CMonitorControlDlg::IDC_GRAPH);
        w.graph = static_cast<CMonitorControlDlg*>(w.control.get())->GetGraphWindow();
    }
}

// A handler that shows a box and goes on after it.
struct Handler {
    const char* name;
    Opened opened;
    // Sets the drive and the files up (the fixture's drive is live).
    std::function<void(CSimulatedDrive&)> prepare;
    // Runs the handler, as the user's click runs it, from the windows' loop.
    std::function<void(Windows&)> run;
    // The box the close comes under.
    std::string box;
    // Whether run() returns only once the handler has (false: the box comes
    // from a result taken in later).
    bool runWaits = true;
};

// Which window's close box is asked for.
enum class Closed { ItsOwn, ItsOpener, ItsOpenersOpener };

const char* ClosedName(Closed closed)
{
    switch (closed) {
    case Closed::ItsOwn: return "its own close box";
    case Closed::ItsOpener: return "the close box of the window that opened it";
    case Closed::ItsOpenersOpener: return "the close box of its opener's opener";
    }
    return "";
}

// The window of w whose handler runs, and the one a close takes.
wxWindow* HandlersWindow(Opened opened, Windows& w)
{
    switch (opened) {
    case Opened::Keypad: return w.keypad;
    case Opened::Recorder: return w.graph;
    case Opened::Control:
    case Opened::StatusControl: return w.control;
    case Opened::ControlsRecorder:
    case Opened::StatusControlsRecorder: return w.graph;
    }
    return nullptr;
}

wxWindow* ClosedWindow(Opened opened, Closed closed, Windows& w)
{
    if (closed == Closed::ItsOwn)
        return HandlersWindow(opened, w);
    if (closed == Closed::ItsOpener)
        return opened == Opened::ControlsRecorder || opened == Opened::StatusControlsRecorder ? w.control.get()
                                                                                                : w.status.get();
    return w.status;
}

bool Applies(Opened opened, Closed closed)
{
    switch (closed) {
    case Closed::ItsOwn: return true;
    case Closed::ItsOpener:
        return opened == Opened::ControlsRecorder || opened == Opened::StatusControl
            || opened == Opened::StatusControlsRecorder;
    case Closed::ItsOpenersOpener: return opened == Opened::StatusControlsRecorder;
    }
    return false;
}

// Whether a request is one that the closed window, or a window it opened,
// sends: the recorder reads the monitor block; the control window also
// reads and writes the command word and reads the limits; the status
// monitor and the keypad read the status words too.
bool SentByTheClosed(Opened opened, Closed closed, const Bytes& request)
{
    const int reg = request.size() >= 4 ? (request[2] << 8) | request[3] : -1;
    const bool recorderOnly = closed == Closed::ItsOwn
        && (opened == Opened::ControlsRecorder || opened == Opened::StatusControlsRecorder);
    if (recorderOnly)
        return reg == 0x2523;
    const bool controlOnly = (closed == Closed::ItsOwn && opened == Opened::StatusControl)
        || (closed == Closed::ItsOpener && opened == Opened::StatusControlsRecorder);
    if (controlOnly)
        return reg == 0x2523 || reg == 0x2501 || reg == 0x2502 || reg == 0x000C;
    return true;
}

class ClosedWindowWorkTest : public LiveWindowFixture {
protected:
    void TearDown() override
    {
        SetFileChooser(nullptr);
        SetModalAnswer(nullptr);
        LiveWindowFixture::TearDown();
    }

    std::vector<Handler> Handlers()
    {
        return {
            { "the recorder's Import (a line skipped, then success)", Opened::StatusControlsRecorder,
                [this](CSimulatedDrive&) {
                    const std::string path = RecorderWorkbookWithABadLine();
                    SetFileChooser([path](const FileChoice&, std::string& chosen) {
                        chosen = path;
                        return true;
                    });
                },
                [](Windows& w) { Command(w.graph, CGraphDlg::ID_IMPORT); },
                FormatResString(IDS_IMPORT_LINES_SKIPPED, 1) },
            { "the recorder's Parameter Set refusing a maximum not above its minimum",
                Opened::StatusControlsRecorder, [](CSimulatedDrive&) {},
                [](Windows& w) { Command(w.graph, CGraphDlg::ID_SET); }, LoadResString(IDS_MAX_NOT_ABOVE_MIN) },
            // Alone: a silent drive fails the control window's polling too,
            // which says so in a box of its own.
            { "the recorder's sampling of a silent drive", Opened::Recorder,
                [](CSimulatedDrive& drive) { drive.SetSilent(1, true); },
                [](Windows& w) { Command(w.graph, CGraphDlg::ID_START); }, LoadResString(IDS_TIMEOUT), false },
            { "the control window's Set out of range", Opened::StatusControl, [](CSimulatedDrive&) {},
                [](Windows& w) {
                    static_cast<wxTextCtrl*>(w.control->FindWindow(CMonitorControlDlg::IDC_FREQUENCY))->SetValue("70");
                    Click(w.control, CMonitorControlDlg::IDC_SET);
                },
                LoadResString(IDS_SET_RANGE), false },
            { "the keypad's FREQ.SET out of range", Opened::Keypad, [](CSimulatedDrive&) {},
                [](Windows& w) {
                    auto* pad = static_cast<CKeyPadDlg*>(w.keypad.get());
                    // The command sources are known once a poll came in.
                    wxStopWatch clock;
                    while (!pad->ShowsLiveValues() && clock.Time() < 5000) {
                        wxTheApp->Yield(true);
                        wxMilliSleep(5);
                    }
                    CFreqEdit* edit = pad->GetFreqEdit();
                    edit->ChangeValue("70.00");
                    wxCommandEvent enter(wxEVT_TEXT_ENTER, edit->GetId());
                    enter.SetEventObject(edit);
                    edit->ProcessWindowEvent(enter);
                },
                LoadResString(IDS_FREQ_RANGE) },
        };
    }
};

// One case: the handler runs, its box comes for real, the close comes from
// inside the box's loop, and what the program did is recorded.
class ClosedWorkRun {
public:
    ClosedWorkRun(CSimulatedDrive& drive, CDriveSession& state, CD390DocData& project, const Handler& handler,
                  Closed closed)
        : m_drive(drive), m_state(state), m_project(project), m_handler(handler), m_closed(closed)
    {
    }

    void Run()
    {
        InstallWxMessageHandler();
        MessageHandler real = SetMessageHandler(nullptr);
        SetMessageHandler([this, real](const std::string& text, unsigned type) {
            m_shown.push_back(text);
            return ShowMessageWith(real, text, type);
        });
        SetModalAnswer([this](wxDialog* dialog) {
            if (dynamic_cast<wxMessageDialog*>(dialog))
                return static_cast<int>(wxID_NONE); // a box, shown for real
            if (auto* set = dynamic_cast<CGraphSetDlg*>(dialog)) {
                // Parameter Set, shown for real; its OK refuses the scale.
                set->CallAfter([set] {
                    set->MaxEdit(0)->ChangeValue("0");
                    set->MinEdit(0)->ChangeValue("5");
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(set->FindWindow(wxID_OK));
                    set->ProcessWindowEvent(ok);
                });
                return static_cast<int>(wxID_NONE);
            }
            ADD_FAILURE() << "unexpected modal dialog: " << dialog->GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        });
        m_handler.prepare(m_drive);
        Open(m_handler.opened, m_state, m_project, m_windows);
        m_top = m_windows.top;
        m_ticks.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.SetOwner(&m_ticks);
        m_timer.Start(10);
        m_posts.CallAfter([this] {
            OpenTheRest(m_handler.opened, m_windows);
            m_handlersWindow = HandlersWindow(m_handler.opened, m_windows);
            m_closedWindow = ClosedWindow(m_handler.opened, m_closed, m_windows);
            if (m_handlersWindow)
                m_handlersWindow->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
                    event.Skip();
                    if (event.GetEventObject() == m_handlersWindow && !m_handlerReturned && m_handler.runWaits)
                        m_deletedUnderTheHandler = true;
                });
            m_handler.run(m_windows);
            m_handlerReturned = true;
        });
        RunModalToMainFrame(m_windows.top);
        m_timer.Stop();
        if (m_closeAsked && !m_looked) {
            // The close took the window run modal: its loop has returned.
            m_looked = true;
            m_hiddenAtOnce = !m_closedWindow || !m_closedWindow->IsShown();
            m_boxGoneAtOnce = !AnyBoxOnScreen();
            std::size_t frames = 0;
            for (const SimFrame& frame : m_drive.GetFramesFrom(m_framesAtClose))
                if (SentByTheClosed(m_handler.opened, m_closed, frame.request))
                    ++frames;
            m_framesAfterClose = frames > 1 ? frames - 1 : 0;
        }
        m_drive.SetSilent(1, false);
        CBackgroundJob::JoinReleasedJobs();
        PumpUntil(nullptr, 200);
        SetMessageHandler(nullptr);
    }

    // The boxes that came on the screen.
    const std::vector<std::string>& Shown() const { return m_seen; }
    bool CloseCame() const { return m_closeAsked; }
    bool HiddenAtOnce() const { return m_hiddenAtOnce; }
    bool BoxGoneAtOnce() const { return m_boxGoneAtOnce; }
    bool HandlerReturned() const { return m_handlerReturned; }
    bool DeletedUnderTheHandler() const { return m_deletedUnderTheHandler; }
    bool HandlersWindowGone() const { return !m_handlersWindow; }
    bool TopGone() const { return !m_top; }
    bool TimedOut() const { return m_timedOut; }
    std::size_t FramesAfterTheClose() const { return m_framesAfterClose; }

private:
    void Tick()
    {
        if (m_inTick)
            return;
        m_inTick = true;
        const long now = m_clock.Time();
        // What reached the screen: a window's later box waits for the one
        // before it to be answered.
        for (GtkWindow* box : ShownMessageBoxes())
            if (std::find(m_seenBoxes.begin(), m_seenBoxes.end(), box) == m_seenBoxes.end()) {
                m_seenBoxes.push_back(box);
                m_seen.push_back(BoxText(box));
            }
        const bool boxUp = !m_seen.empty() && m_seen.back() == m_handler.box && AnyBoxOnScreen();
        if (!m_closeAsked && boxUp) {
            if (m_boxAt < 0)
                m_boxAt = now;
            if (now - m_boxAt > 150) {
                m_closeAsked = true;
                m_closedAt = now;
                m_framesAtClose = m_drive.GetFrameCount();
                RequestCloseAsTheDesktop(m_closedWindow->GetHandle());
            }
        } else if (m_closeAsked && !m_looked && now - m_closedAt > 300) {
            // What the close did, once the toolkit has handled the request.
            m_looked = true;
            m_hiddenAtOnce = !m_closedWindow || !m_closedWindow->IsShown();
            m_boxGoneAtOnce = !AnyBoxOnScreen();
        } else if (m_looked && !m_finished && now - m_closedAt > 1200) {
            m_finished = true;
            // At most the exchange that was on the line as the window closed.
            std::size_t frames = 0;
            for (const SimFrame& frame : m_drive.GetFramesFrom(m_framesAtClose))
                if (SentByTheClosed(m_handler.opened, m_closed, frame.request))
                    ++frames;
            m_framesAfterClose = frames > 1 ? frames - 1 : 0;
            if (m_top && m_top->IsShown())
                m_top->Close();
        }
        if (now > 20000 && !m_timedOut) {
            m_timedOut = true;
            if (m_top && m_top->IsShown())
                m_top->Close();
        }
        m_inTick = false;
    }

    CSimulatedDrive& m_drive;
    CDriveSession& m_state;
    CD390DocData& m_project;
    const Handler& m_handler;
    Closed m_closed;
    Windows m_windows;
    wxWeakRef<wxWindow> m_top, m_handlersWindow, m_closedWindow;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_seen;
    std::vector<GtkWindow*> m_seenBoxes; // compared only
    wxEvtHandler m_ticks, m_posts;
    wxTimer m_timer;
    wxStopWatch m_clock;
    long m_boxAt = -1, m_closedAt = 0;
    std::size_t m_framesAtClose = 0, m_framesAfterClose = 0;
    bool m_closeAsked = false, m_looked = false, m_finished = false, m_inTick = false, m_timedOut = false;
    bool m_hiddenAtOnce = false, m_boxGoneAtOnce = false;
    bool m_handlerReturned = false, m_deletedUnderTheHandler = false;
};

void RunEveryCase(ClosedWindowWorkTest& test, const std::vector<Handler>& handlers,
                  const std::function<void(const Handler&, Closed)>& runOne)
{
    for (const Handler& handler : handlers)
        for (Closed closed : { Closed::ItsOwn, Closed::ItsOpener, Closed::ItsOpenersOpener })
            if (Applies(handler.opened, closed))
                runOne(handler, closed);
    (void)test;
}

} // namespace

TEST_F(ClosedWindowWorkTest, AWindowClosedUnderItsBoxShowsNothingMoreAndGoesOnceItsHandlerReturned)
{
    RunEveryCase(*this, Handlers(), [this](const Handler& handler, Closed closed) {
        const std::string what = std::string(handler.name) + ", closed by " + ClosedName(closed);
        SCOPED_TRACE(what);
        m_drive->SetSilent(1, false);
        ClosedWorkRun run(*m_drive, m_state, m_project, handler, closed);
        run.Run();
        EXPECT_FALSE(run.TimedOut());
        ASSERT_TRUE(run.CloseCame()) << "the box did not come; shown: " << ::testing::PrintToString(run.Shown());
        EXPECT_EQ(run.Shown(), std::vector<std::string>{ handler.box }) << "a box after the close";
        EXPECT_TRUE(run.HiddenAtOnce()) << "the closed window stayed on the screen";
        EXPECT_TRUE(run.BoxGoneAtOnce()) << "its box stayed on the screen";
        EXPECT_TRUE(run.HandlerReturned());
        EXPECT_FALSE(run.DeletedUnderTheHandler()) << "deleted while its handler waited";
        EXPECT_TRUE(run.HandlersWindowGone());
        EXPECT_TRUE(run.TopGone());
        EXPECT_EQ(run.FramesAfterTheClose(), 0u) << "frames reached the drive after the close";
    });
}

TEST_F(ClosedWindowWorkTest, AWindowClosedUnderItsBoxOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (run under tests/common/with-openbox.sh)";
    RunEveryCase(*this, Handlers(), [this](const Handler& handler, Closed closed) {
        const std::string what = std::string(handler.name) + ", closed by " + ClosedName(closed);
        SCOPED_TRACE(what);
        m_drive->SetSilent(1, false);
        ClosedWorkRun run(*m_drive, m_state, m_project, handler, closed);
        run.Run();
        EXPECT_FALSE(run.TimedOut());
        ASSERT_TRUE(run.CloseCame()) << "the box did not come";
        EXPECT_EQ(run.Shown(), std::vector<std::string>{ handler.box });
        EXPECT_TRUE(run.HiddenAtOnce());
        EXPECT_TRUE(run.BoxGoneAtOnce());
        EXPECT_FALSE(run.DeletedUnderTheHandler());
        EXPECT_TRUE(run.TopGone());
    });
}

// The recorder samples, its Parameter Set is up, and a later box of the main
// window (the link watchdog's, say) holds the loops; now the control window's
// close box. The control window, the recorder and Parameter Set leave the
// screen at once, the recorder's reads stop then (not when the box is
// answered), and the main window's box stays until it is answered.
TEST_F(ClosedWindowWorkTest, ARecorderClosedUnderALaterBoxOfAnotherWindowStopsSamplingAtOnce)
{
    InstallWxMessageHandler();
    auto* mainWindow = new wxFrame(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(300, 200));
    mainWindow->Show();
    auto* control = new CMonitorControlDlg(nullptr, m_state, 0, &m_project);
    wxWeakRef<wxWindow> graph, set, alive = control;
    bool setUp = false, boxUp = false, closed = false, answered = false, setReturned = false, timedOut = false;
    bool hiddenAtOnce = false, mainBoxStayed = false, mainBoxReturned = false;
    std::size_t readsWhileTheBoxWasUp = 0, atClose = 0;
    long closedAt = -1;
    SetModalAnswer([&](wxDialog* dialog) {
        if (auto* parameterSet = dynamic_cast<CGraphSetDlg*>(dialog))
            set = parameterSet;
        return static_cast<int>(wxID_NONE);
    });
    auto recorderReads = [&](std::size_t from) {
        std::size_t reads = 0;
        for (const SimFrame& frame : m_drive->GetFramesFrom(from))
            if (frame.request.size() >= 4 && frame.request[1] == 0x03 && frame.request[2] == 0x25
                && frame.request[3] == 0x23)
                ++reads;
        return reads;
    };
    wxEvtHandler posts;
    auto tick = [&](long now) {
        if (!setUp && set && set->IsShown()) {
            setUp = true;
            // From inside Parameter Set's loop: the main window's box.
            posts.CallAfter([&] {
                CMessageBoxOwner boxes(mainWindow);
                AfxMessageBox("The station num 2 communcation error!");
                mainBoxReturned = true;
            });
        } else if (setUp && !boxUp && AnyBoxOnScreen()) {
            boxUp = true;
        } else if (boxUp && !closed && static_cast<CGraphDlg*>(graph.get())->IsSamplingTimerRunning()) {
            closed = true;
            closedAt = now;
            atClose = m_drive->GetFrameCount();
            RequestCloseAsTheDesktop(control->GetHandle());
        } else if (closed && !answered && now - closedAt > 1500) {
            answered = true;
            hiddenAtOnce = !(alive && alive->IsShown()) && !(graph && graph->IsShown()) && !(set && set->IsShown());
            mainBoxStayed = AnyBoxOnScreen() && !mainBoxReturned;
            readsWhileTheBoxWasUp = recorderReads(atClose);
            // The user answers the main window's box.
            if (GtkWidget* box = MessageBoxOnScreen())
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        }
        if (now > 20000 && !timedOut) {
            timedOut = true;
            if (alive)
                alive->Close();
        }
    };
    RunModalWithTicks(control, mainWindow, tick, [&] {
        Click(control, CMonitorControlDlg::IDC_GRAPH);
        graph = control->GetGraphWindow();
        Command(graph, CGraphDlg::ID_START);
        Command(graph, CGraphDlg::ID_SET);
        setReturned = true;
    });
    mainWindow->Destroy();
    EXPECT_FALSE(timedOut);
    ASSERT_TRUE(closed) << "Parameter Set or the main window's box did not come";
    EXPECT_TRUE(hiddenAtOnce) << "the control window, the recorder or Parameter Set stayed on the screen";
    EXPECT_TRUE(mainBoxStayed) << "the main window's box went with the control window";
    EXPECT_LE(readsWhileTheBoxWasUp, 1u) << "the recorder went on sampling after its close";
    EXPECT_TRUE(setReturned);
    EXPECT_TRUE(mainBoxReturned);
    EXPECT_FALSE(graph);
    EXPECT_FALSE(alive);
}

namespace {

gboolean AcceptChooser(gpointer chooser)
{
    // The user's Save: the chooser asks whether to replace the file, in a
    // loop of its own that runs from here.
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    return G_SOURCE_REMOVE;
}

} // namespace

// Export to the name of a file that exists: the chooser asks whether to
// replace it. The recorder's close box now takes the chooser and its question
// off the screen, and the file keeps what it held.
TEST_F(ClosedWindowWorkTest, TheChoosersQuestionGoesWithTheRecorder)
{
    InstallWxMessageHandler();
    const std::string folder = MakeTempFolder();
    const std::string existing = folder + "kept.csv";
    {
        FILE* file = std::fopen(existing.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("what the user had", file);
        std::fclose(file);
    }
    auto* control = new CMonitorControlDlg(nullptr, m_state, 0, &m_project);
    wxWeakRef<wxWindow> graph, alive = control;
    wxWeakRef<wxDialog> chooser;
    bool asked = false, questionUp = false, closed = false, looked = false, exportReturned = false;
    bool questionGone = false, chooserGone = false, timedOut = false;
    long questionAt = -1, closedAt = -1;
    SetModalAnswer([&](wxDialog* dialog) {
        if (dynamic_cast<CExportFormatDlg*>(dialog))
            return static_cast<int>(wxID_OK); // comma-separated text
        if (dynamic_cast<wxFileDialog*>(dialog))
            chooser = dialog;
        return static_cast<int>(wxID_NONE);
    });
    auto question = [] { return MessageBoxOnScreen(); };
    auto tick = [&](long now) {
        if (!asked && chooser && chooser->GetHandle() && gtk_widget_get_visible(chooser->GetHandle())) {
            asked = true;
            auto* gtkChooser = GTK_FILE_CHOOSER(chooser->GetHandle());
            gtk_file_chooser_set_current_folder(gtkChooser, folder.c_str());
            gtk_file_chooser_set_current_name(gtkChooser, "kept.csv");
            g_idle_add(AcceptChooser, chooser->GetHandle());
        } else if (asked && !closed && question()) {
            if (questionAt < 0)
                questionAt = now;
            if (now - questionAt > 300) {
                questionUp = true;
                closed = true;
                closedAt = now;
                RequestCloseAsTheDesktop(graph->GetHandle());
            }
        } else if (closed && !looked && now - closedAt > 500) {
            looked = true;
            questionGone = question() == nullptr;
            chooserGone = !chooser || !chooser->IsShown();
            if (alive)
                alive->Close();
        }
        if (now > 20000 && !timedOut) {
            timedOut = true;
            if (GtkWidget* up = question())
                gtk_dialog_response(GTK_DIALOG(up), GTK_RESPONSE_CANCEL);
            if (chooser && chooser->IsModal())
                chooser->EndModal(wxID_CANCEL);
            if (alive)
                alive->Close();
        }
    };
    RunModalWithTicks(control, nullptr, tick, [&] {
        Click(control, CMonitorControlDlg::IDC_GRAPH);
        graph = control->GetGraphWindow();
        Command(graph, CGraphDlg::ID_EXPORT);
        exportReturned = true;
    });
    EXPECT_FALSE(timedOut);
    ASSERT_TRUE(questionUp) << "the chooser did not ask";
    EXPECT_TRUE(questionGone) << "the question stayed on the screen";
    EXPECT_TRUE(chooserGone);
    EXPECT_TRUE(exportReturned);
    EXPECT_FALSE(graph);
    std::string kept(64, '\0');
    FILE* file = std::fopen(existing.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    kept.resize(std::fread(kept.data(), 1, kept.size(), file));
    std::fclose(file);
    EXPECT_EQ(kept, "what the user had");
}
