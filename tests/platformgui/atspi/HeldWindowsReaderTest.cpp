// A screen reader's actions (as a reader or a voice control gives them: the
// AT-SPI action of a menu item or a tool) reach no held window. The main
// window is held while a live window runs from it: File > Exit, Close, New
// and Open, Communication > Connect and Read, given to its menu bar with the
// keypad, the control window, the status monitor or the recorder up, do
// nothing; the program lives and the project and the live window stay. The
// recorder is held by its own dialogs: its Set, Dim Time and Export do
// nothing under Parameter Set, Set Time or the export format. The control
// window's STOP by a reader does nothing under the control window's own box
// and stops the drive under the recorder's Parameter Set. Runs under
// openbox on a private session bus, on the plain and the sanitizer builds.

#include "monitor/GraphDlg.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/SetTimeDlg.h"
#include "platform/windows/WindowModal.h"
#include "view/ExportFormatDlg.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "tests/common/TimerScript.h"
#include "tests/platformgui/atspi/AtspiReading.h"
#include "tests/platformgui/atspi/MainWindowUnderAReaderFixture.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The commands the test waits for, seen before the program's own filter
// drops them: made after the application, whose filter then runs after it.
class CommandsSeen : public wxEventFilter {
public:
    CommandsSeen() { wxEvtHandler::AddFilter(this); }
    ~CommandsSeen() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU || event.GetEventType() == wxEVT_BUTTON)
            m_ids.push_back(event.GetId());
        return Event_Skip;
    }
    bool Saw(int id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }
    void Clear() { m_ids.clear(); }

private:
    std::vector<int> m_ids;
};

template <typename Window>
wxWindow* FindShown()
{
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
        if (auto* window = dynamic_cast<Window*>(node->GetData());
            window && window->IsShownOnScreen() && !window->IsBeingDeleted())
            return window;
    return nullptr;
}

struct LiveWindowCase {
    const char* name;
    int command;
    wxWindow* (*shown)();
};

const std::vector<LiveWindowCase>& LiveWindows()
{
    static const std::vector<LiveWindowCase> windows = {
        {"the keypad", ID_KEYPAD, &FindShown<CKeyPadDlg>},
        {"the control window", ID_MONITOR_CONTROL, &FindShown<CMonitorControlDlg>},
        {"the status monitor", ID_MONITOR_STATUS, &FindShown<CMonitorStatusDlg>},
        {"the recorder", ID_GRAPH_WATCH, &FindShown<CGraphDlg>},
    };
    return windows;
}

struct MenuCommand {
    const char* menu;
    const char* item;
    int id;
};

class HeldWindowsReaderOnDesktop : public MainWindowUnderAReaderFixture {
protected:
    void SetUp() override
    {
        MainWindowUnderAReaderFixture::SetUp();
        if (IsSkipped())
            return;
        StartDriveForTheProgram(DriveConfig({1}, 0x11004B5, 1093));
        CancelAndCountDialogs();
        StartWithProject();
        m_seen = std::make_unique<CommandsSeen>();
        AllowClosedMenuComplaints();
    }

    void TearDown() override
    {
        m_seen.reset();
        MainWindowUnderAReaderFixture::TearDown();
    }

    // Does the reader's action on item of menu (or on a control of a
    // window) and lets the program handle what it started: false when the
    // command never reached the program (a held window's control refuses the
    // reader, or its menu hangs from one that does). The reader must have
    // found the control and sent its action.
    bool ReaderAction(const std::string& within, const std::string& item, int id)
    {
        m_seen->Clear();
        const ReaderOutput done =
            RunReader("do_action.py", Quoted(within) + " " + Quoted(item), 0, wxEXEC_SYNC | wxEXEC_NODISABLE);
        EXPECT_EQ(done.exitCode, 0) << within << " > " << item << ": " << done.errors;
        Settle();
        return m_seen->Saw(id);
    }

    std::unique_ptr<CommandsSeen> m_seen;
};

} // namespace

TEST_F(HeldWindowsReaderOnDesktop, TheMainWindowsMenuTakesNoActionWhileALiveWindowRunsFromIt)
{
    if (RunReader("read_focus.py", "", 5).NoBus())
        GTEST_SKIP() << "the accessibility bus did not start";
    const std::vector<MenuCommand> commands = {
        {"File", "Exit", ID_APP_EXIT},       {"File", "Close", ID_FILE_CLOSE},
        {"File", "New", ID_FILE_NEW},        {"File", "Open...", ID_FILE_OPEN},
        {"Communication", "Connect...", ID_CONNECT}, {"Communication", "Read", ID_READ},
    };
    for (const LiveWindowCase& live : LiveWindows()) {
        for (const MenuCommand& command : commands) {
            const std::string what = std::string(command.menu) + " > " + command.item + " with " + live.name + " up";
            CD390DocData* const project = Doc();
            ASSERT_NE(project, nullptr) << what;
            const bool connected = Frame().Session().m_bConnected != 0;
            m_dialogs.clear();
            wxWeakRef<wxWindow> window;
            bool stayed = false;
            TimerScript script({
                [&] {
                    window = live.shown();
                    return window != nullptr;
                },
                [&] {
                    ReaderAction(command.menu, command.item, command.id);
                    // The live window is still up, the frame still held by it.
                    stayed = window && window->IsShown() && !Frame().IsEnabled();
                    if (window)
                        window->Close();
                    return true;
                },
            });
            Command(live.command);
            ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 20000)) << what;
            EXPECT_TRUE(stayed) << what;
            ASSERT_NE(m_app->m_pMainFrame, nullptr) << what;
            EXPECT_TRUE(Frame().IsShown() && Frame().IsEnabled()) << what;
            EXPECT_EQ(Doc(), project) << what << ": the project went or was replaced";
            EXPECT_EQ(Frame().Session().m_bConnected != 0, connected) << what;
            EXPECT_TRUE(m_dialogs.empty()) << what << ": " << Dialogs();
        }
    }
}

TEST_F(HeldWindowsReaderOnDesktop, TheRecordersToolsTakeNoActionUnderItsOwnDialogs)
{
    if (RunReader("read_focus.py", "", 5).NoBus())
        GTEST_SKIP() << "the accessibility bus did not start";
    struct Dialog {
        const char* name;
        void (CGraphDlg::*open)();
        bool (*isIt)(wxDialog*);
    };
    const std::vector<Dialog> dialogs = {
        {"Parameter Set", &CGraphDlg::Set, [](wxDialog* d) { return dynamic_cast<CGraphSetDlg*>(d) != nullptr; }},
        {"Set Time", &CGraphDlg::DimTime, [](wxDialog* d) { return dynamic_cast<CSetTimeDlg*>(d) != nullptr; }},
        {"the export format", &CGraphDlg::Export,
         [](wxDialog* d) { return dynamic_cast<CExportFormatDlg*>(d) != nullptr; }},
    };
    const int tools[] = {CGraphDlg::ID_SET, CGraphDlg::ID_DIM_TIME, CGraphDlg::ID_EXPORT};
    for (const Dialog& dialog : dialogs) {
        // The dialog under test comes up for real; any other is a tool that acted.
        bool first = true;
        m_answer = [this, &dialog, &first](wxDialog* shown) {
            if (dialog.isIt(shown) && first) {
                first = false;
                return int(wxID_NONE);
            }
            m_dialogs.push_back(shown->GetTitle().utf8_string());
            return int(wxID_CANCEL);
        };
        m_dialogs.clear();
        for (const int tool : tools) {
            first = true;
            wxWeakRef<wxWindow> window;
            std::string what = std::string("a tool of the recorder under ") + dialog.name;
            std::size_t up = 0;
            TimerScript script({
                [&] {
                    window = FindShown<CGraphDlg>();
                    return window != nullptr;
                },
                [&] {
                    (static_cast<CGraphDlg*>(window.get())->*dialog.open)();
                    return true;
                },
                [&] { return WindowModalsUp().size() == 1 && WindowModalsUp().front().widget != nullptr; },
                [&] {
                    auto* recorder = static_cast<CGraphDlg*>(window.get());
                    const std::string name = recorder->GetToolBar()->GetToolShortHelp(tool).utf8_string();
                    what += ": " + name;
                    ReaderAction(recorder->GetTitle().utf8_string(), name, tool);
                    up = WindowModalsUp().size();
                    // The dialog goes with the recorder, its answer dropped.
                    recorder->Close();
                    return true;
                },
            });
            Command(ID_GRAPH_WATCH);
            ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 20000)) << what;
            EXPECT_EQ(up, 1u) << what << ": a second dialog came over the first";
            EXPECT_TRUE(m_dialogs.empty()) << what << ": " << Dialogs();
            EXPECT_TRUE(WindowModalsUp().empty()) << what;
        }
    }
}

// The drive got a stop (the command word written with the run bit clear)
// since mark.
bool StopReachedTheDrive(const CSimulatedDrive& drive, std::size_t mark)
{
    for (const SimFrame& frame : drive.GetFramesFrom(mark)) {
        const Bytes& r = frame.request;
        if (r.size() >= 6 && r[1] == 0x06 && r[2] == 0x25 && r[3] == 0x01 && (r[5] & 0x01) == 0)
            return true;
    }
    return false;
}

TEST_F(HeldWindowsReaderOnDesktop, TheControlWindowsStopActsUnderTheRecordersDialogButNotUnderItsOwnBox)
{
    if (RunReader("read_focus.py", "", 5).NoBus())
        GTEST_SKIP() << "the accessibility bus did not start";
    m_answer = [](wxDialog*) { return int(wxID_NONE); }; // shown for real
    wxWeakRef<wxWindow> control;
    bool underOwnBox = true, underDialog = false, dialogArrived = false;
    std::size_t mark = 0;
    TimerScript script({
        [&] {
            control = FindShown<CMonitorControlDlg>();
            return control != nullptr;
        },
        [&] {
            ShowBoxModalTo(control, "The control window's own box", MB_OK);
            return true;
        },
        [&] { return !WindowModalsUp().empty() && WindowModalsUp().front().widget; },
        [&] {
            mark = m_drive->GetFrameCount();
            ReaderAction(control->GetLabel().utf8_string(), "STOP", CMonitorControlDlg::IDC_STOP);
            // The window's exchanges go out one after another: once two
            // more have reached the drive, a stop of the press would have too.
            const std::size_t after = m_drive->GetFrameCount();
            EXPECT_TRUE(PumpUntil([&] { return m_drive->GetFrameCount() >= after + 2; }, 10000));
            underOwnBox = StopReachedTheDrive(*m_drive, mark);
            gtk_dialog_response(GTK_DIALOG(WindowModalsUp().front().widget), GTK_RESPONSE_OK);
            return true;
        },
        [&] {
            if (!WindowModalsUp().empty())
                return false;
            if (auto* graph = dynamic_cast<wxButton*>(control->FindWindow(CMonitorControlDlg::IDC_GRAPH)))
                gtk_button_clicked(GTK_BUTTON(graph->GetHandle()));
            return true;
        },
        [&] {
            auto* recorder = dynamic_cast<CGraphDlg*>(static_cast<CMonitorControlDlg*>(control.get())->GetGraphWindow());
            if (!recorder || !recorder->IsShownOnScreen())
                return false;
            recorder->Set();
            return true;
        },
        [&] { return !WindowModalsUp().empty() && WindowModalsUp().front().widget; },
        [&] {
            mark = m_drive->GetFrameCount();
            dialogArrived = ReaderAction(control->GetLabel().utf8_string(), "STOP", CMonitorControlDlg::IDC_STOP);
            underDialog = PumpUntil([&] { return StopReachedTheDrive(*m_drive, mark); }, 10000)
                && !WindowModalsUp().empty();
            // Parameter Set and the recorder go with the control window.
            control->Close();
            return true;
        },
    });
    Command(ID_MONITOR_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }, 40000));
    EXPECT_FALSE(underOwnBox) << "STOP acted under the control window's own box";
    EXPECT_TRUE(dialogArrived) << "the reader's STOP under Parameter Set never came";
    EXPECT_TRUE(underDialog) << "STOP sent no stop while the recorder's Parameter Set was up";
    EXPECT_TRUE(WindowModalsUp().empty());
}
