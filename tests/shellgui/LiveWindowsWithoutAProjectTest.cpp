// The live windows need no project: connected at start, the project closed,
// the main window's toolbar still opens the keypad, the control window and
// the status monitor (their menu goes with the project window), and each
// polls the simulated drive. The commands that work on a project stay off.

#include "tests/session/ConnectTestSupport.h"
#include "tests/shellgui/ConnectedMainWindowFixture.h"

#include "document/FrameWindows.h"
#include "monitor/GraphDlg.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/resources/ResourceModule.h"
#include "tests/common/TimerScript.h"

#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {


template <typename Window>
Window* FindShown()
{
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext())
        if (auto* window = dynamic_cast<Window*>(node->GetData());
            window && window->IsShown() && !window->IsBeingDeleted())
            return window;
    return nullptr;
}

// Closes the live windows a case left open, so that the run goes on.
void CloseLiveWindows()
{
    for (wxWindow* window : std::initializer_list<wxWindow*>{FindShown<CKeyPadDlg>(), FindShown<CMonitorControlDlg>(),
                                                             FindShown<CMonitorStatusDlg>(), FindShown<CGraphDlg>()})
        if (window)
            window->Close();
}

// Runs the program's own event loop, as the user's clicks reach it (not a
// yield of the test's), until done or ms have passed.
bool RunLoopUntil(const std::function<bool()>& done, int ms)
{
    wxGUIEventLoop loop;
    wxTimer poll;
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const bool over = done() || wxGetLocalTimeMillis() > end;
        // A window run modal meanwhile has a loop of its own inside this one.
        if (wxEventLoopBase::GetActive() == &loop) {
            if (over)
                loop.Exit();
        } else if (over) {
            CloseLiveWindows();
        }
    });
    poll.Start(20);
    loop.Run();
    return done();
}

// Requests that read the drive's monitor registers (0x2500 on), as the live
// windows poll them.
std::size_t MonitorReads(const CSimulatedDrive& drive)
{
    std::size_t reads = 0;
    for (const Bytes& request : Requests(drive))
        reads += request.size() >= 4 && request[1] == 0x03 && request[2] == 0x25;
    return reads;
}

class LiveWindowsWithoutAProjectTest : public ConnectedMainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        StartDriveForTheProgram(DriveConfig({kStation}, 0x11004B5, 1093));
        m_answer = [](wxDialog* dialog) -> int {
            Click(dialog, wxID_OK);
            return dialog->GetReturnCode();
        };
    }
    wxToolBar* ToolBar() { return Frame().GetToolBar(); }

    bool ToolEnabled(int id)
    {
        ToolBar()->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
        return ToolBar()->GetToolEnabled(id);
    }

    // Where the toolbar's button for id stands on the screen.
    wxRect ToolOnScreen(int id)
    {
        GtkToolItem* item = gtk_toolbar_get_nth_item(ToolBar()->GTKGetToolbar(), ToolBar()->GetToolPos(id));
        if (!item)
            return wxRect();
        GtkWidget* widget = GTK_WIDGET(item);
        GtkAllocation area;
        gtk_widget_get_allocation(widget, &area);
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
        return wxRect(x + area.x, y + area.y, area.width, area.height);
    }

    // A click of the mouse on the toolbar's button for id, through the X
    // server; the program's loop runs until done.
    bool ClickTool(int id, const std::function<bool()>& done, int ms)
    {
        const wxRect tool = ToolOnScreen(id);
        EXPECT_FALSE(tool.IsEmpty()) << id;
        wxUIActionSimulator sim;
        sim.MouseMove(tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2));
        RunLoopUntil([] { return false; }, 100);
        sim.MouseClick();
        return RunLoopUntil(done, ms);
    }

};

} // namespace

TEST_F(LiveWindowsWithoutAProjectTest, TheToolbarOpensEachLiveWindowOnTheConnectedDriveAfterTheProjectClosed)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Frame().Session().m_bConnected, 1) << "connected at start";
    if (View()) {
        Command(ID_FILE_CLOSE);
        Pump(100);
    }
    ASSERT_EQ(View(), nullptr) << "no project is open";
    Frame().Show();
    Frame().Raise();
    ASSERT_TRUE(PumpUntil([this] { return Frame().IsShownOnScreen(); }));
    Pump(300);

    EXPECT_EQ(Frame().GetStatusPaneText(kPaneLink), LoadResString(61540)) << "still online";
    wxMenuBar* menus = Frame().GetMenuBar();
    ASSERT_NE(menus, nullptr);
    std::vector<std::string> titles;
    for (size_t menu = 0; menu < menus->GetMenuCount(); ++menu)
        titles.push_back(menus->GetMenuLabelText(menu).utf8_string());
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "View", "Help"}));

    for (int id : {ID_KEYPAD, ID_MONITOR_CONTROL, ID_MONITOR_STATUS})
        EXPECT_TRUE(ToolEnabled(id)) << id;
    // What works on a project keeps waiting for one.
    for (int id : {ID_CONNECT, ID_READ, ID_WRITE, ID_COMPARE, ID_GRAPH_WATCH})
        EXPECT_FALSE(ToolEnabled(id)) << id;

    const struct {
        const char* name;
        int command;
        std::function<wxWindow*()> find;
        int start; // 0: it polls from its opening on
        int close;
    } cases[] = {
        {"the keypad", ID_KEYPAD, [] { return FindShown<CKeyPadDlg>(); }, 0, wxID_CLOSE},
        {"the control window", ID_MONITOR_CONTROL, [] { return FindShown<CMonitorControlDlg>(); }, 0, wxID_CANCEL},
        // The status monitor polls from its Start on.
        {"the status monitor", ID_MONITOR_STATUS, [] { return FindShown<CMonitorStatusDlg>(); },
         CMonitorStatusDlg::IDC_START, wxID_CANCEL},
    };
    for (const auto& live : cases) {
        SCOPED_TRACE(live.name);
        m_drive->ClearFrameLog();
        wxWeakRef<wxWindow> window;
        std::size_t polled = 0;
        bool closed = false;
        // The window runs modal to the main frame: it is looked at and
        // closed from inside its loop.
        TimerScript script({
            [&] {
                window = live.find();
                return window && window->IsShownOnScreen();
            },
            [&] {
                if (live.start)
                    Click(window, live.start);
                return true;
            },
            [&] { return MonitorReads(*m_drive) >= 3; },
            [&] {
                polled = MonitorReads(*m_drive);
                EXPECT_FALSE(Frame().IsEnabled()) << "the main window waits while it is open";
                Click(window, live.close);
                closed = true;
                return true;
            },
        });
        EXPECT_TRUE(ClickTool(live.command, [&] { return closed && !window; }, 10000))
            << "stuck at step " << script.Reached();
        EXPECT_GE(polled, 3u) << "it polled the drive";
        EXPECT_TRUE(Frame().IsEnabled());
    }

    // A click on Graph Watch's button opens no recorder without a project.
    ClickTool(ID_GRAPH_WATCH, [] { return FindShown<CGraphDlg>() != nullptr; }, 500);
    EXPECT_EQ(FindShown<CGraphDlg>(), nullptr);
}
