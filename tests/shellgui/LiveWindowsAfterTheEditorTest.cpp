// The live windows in the order a user opens them: a group editor opened and
// ended (Cancel or OK) as the main frame runs it, then a live window opened
// from the Monitor menu against the simulated drive and closed by its
// button, the desktop's close request or Esc. The list of running dialogs
// that a closing live window walks must not name the freed editor (the
// address sanitizer names a read of it). On a desktop, the boxes of a live
// window come above every window of the program, and the close box of a
// live window closes it and its boxes and dialogs whatever is up: its own
// box, its own dialog, or a later box of another window, which stays. A box
// of the link watchdog is the main window's and outlives any live window
// closed under it; the editor, which the box holds as it holds the main
// window, closes only once the box is answered.

#include "tests/common/ShownTopLevel.h"
#include "tests/session/ConnectTestSupport.h"
#include "tests/shellgui/ConnectedMainWindowFixture.h"

#include "monitor/GraphDlg.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "monitor/SetTimeDlg.h"
#include "platform/windows/RunningModals.h"
#include "platform/windows/WxMessageBox.h"
#include "tests/common/DesktopInput.h"
#include "tests/common/TimerScript.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kModel = 0x11004B5;

// The top-level widgets whose map the X server has reported (and not yet
// their unmap). A window hidden before that report comes is shown again by
// the toolkit's binding when it comes: a close is sent only after it.
std::set<GtkWidget*> g_mapped;

gboolean OnMapEvent(GSignalInvocationHint* hint, guint, const GValue* params, gpointer mapped)
{
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&params[0]));
    if (GTK_IS_WINDOW(widget)) {
        if (GPOINTER_TO_INT(mapped))
            g_mapped.insert(widget);
        else
            g_mapped.erase(widget);
    }
    (void)hint;
    return TRUE;
}

void WatchMaps()
{
    static const bool installed = [] {
        g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, OnMapEvent, GINT_TO_POINTER(1), nullptr);
        g_signal_add_emission_hook(g_signal_lookup("unmap-event", GTK_TYPE_WIDGET), 0, OnMapEvent, GINT_TO_POINTER(0), nullptr);
        return true;
    }();
    (void)installed;
}

bool OnScreen(wxWindow* window)
{
    return window && window->IsShownOnScreen() && g_mapped.count(window->GetHandle()) > 0;
}

// Takes the case's windows and boxes down by hand after ms, if the script
// did not get there by itself, so that the run goes on.
class TakeDownIfStuck {
public:
    TakeDownIfStuck(int ms, std::function<std::vector<wxWindow*>()> windows)
    {
        m_timer.Bind(wxEVT_TIMER, [this, windows](wxTimerEvent&) {
            m_fired = true;
            for (GtkWindow* box : ShownMessageBoxes())
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
            for (wxWindow* window : windows())
                if (window && window->IsShown())
                    window->Hide();
        });
        m_timer.StartOnce(ms);
    }
    bool Fired() const { return m_fired; }

private:
    wxTimer m_timer;
    bool m_fired = false;
};

// The live windows a case has opened.
struct Opened {
    wxWeakRef<wxWindow> keypad, control, status, graph;
};

// A live window of the Monitor menu, the windows it opens itself, and the
// one that is closed.
struct LiveCase {
    const char* name;
    int command;
    std::function<void(Opened&)> openSiblings;
    std::function<wxWindow*(Opened&)> target;
    int button;      // 0: the window has none that closes it
    bool escCloses;  // the recorder's Esc is its chart's
};

void OpenStatusAndRecorder(Opened& opened)
{
    auto* control = static_cast<CMonitorControlDlg*>(opened.control.get());
    MainWindowFixture::Click(control, CMonitorControlDlg::IDC_SHOW_STATUS);
    MainWindowFixture::Click(control, CMonitorControlDlg::IDC_GRAPH);
    opened.status = control->GetStatusWindow();
    opened.graph = control->GetGraphWindow();
}

std::vector<LiveCase> LiveCases()
{
    auto none = [](Opened&) {};
    return {
        { "the recorder", ID_GRAPH_WATCH, none, [](Opened& o) { return o.graph.get(); }, 0, false },
        { "the control window with its status monitor and recorder", ID_MONITOR_CONTROL, OpenStatusAndRecorder,
            [](Opened& o) { return o.control.get(); }, wxID_CANCEL, true },
        { "the control window's recorder", ID_MONITOR_CONTROL, OpenStatusAndRecorder,
            [](Opened& o) { return o.graph.get(); }, 0, false },
        { "the control window's status monitor", ID_MONITOR_CONTROL, OpenStatusAndRecorder,
            [](Opened& o) { return o.status.get(); }, wxID_CANCEL, true },
        { "the status monitor", ID_MONITOR_STATUS, none, [](Opened& o) { return o.status.get(); }, wxID_CANCEL, true },
        { "the keypad", ID_KEYPAD, none, [](Opened& o) { return o.keypad.get(); }, wxID_CLOSE, true },
    };
}

enum class Road { Button, CloseBox, Escape };

const char* RoadName(Road road)
{
    switch (road) {
    case Road::Button: return "its button";
    case Road::CloseBox: return "the desktop's close request";
    case Road::Escape: return "Esc";
    }
    return "";
}

class LiveWindowsAfterTheEditorTest : public ConnectedMainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        StartDriveForTheProgram(DriveConfig({ kStation }, kModel, 1093));
        m_answer = [](wxDialog* dialog) -> int {
            // The editor and the program's boxes are run for real.
            if (dynamic_cast<CParamGroupDlg*>(dialog) || dynamic_cast<wxMessageDialog*>(dialog))
                return wxID_NONE;
            Click(dialog, wxID_OK);
            return dialog->GetReturnCode();
        };
    }
    bool StartConnectedWithProject()
    {
        WatchMaps();
        StartWithProject();
        Frame().Show();
        PumpUntil([this] { return Frame().IsShownOnScreen(); });
        return Frame().Session().m_bConnected == 1 && View() != nullptr;
    }

    // Connected with a project, the program's message boxes shown as the
    // program shows them (on the screen, answered by the test's clicks).
    bool StartConnectedWithRealBoxes()
    {
        if (!StartConnectedWithProject())
            return false;
        InstallWxMessageHandler();
        return true;
    }

    // Nothing of a closed window's boxes and dialogs is left behind.
    void ExpectNoBoxOrDialogLeft()
    {
        EXPECT_TRUE(ShownMessageBoxes().empty());
        EXPECT_TRUE(Frame().IsEnabled());
        EXPECT_TRUE(RunningModalDialogs().empty());
    }

    // Group 00's editor opened from the menu and ended by its Cancel or OK
    // once it is on screen.
    void OpenAndEndTheEditor(int button)
    {
        bool ended = false;
        TimerScript script({
            [] { return ShownTopLevel<CParamGroupDlg>() && ShownTopLevel<CParamGroupDlg>()->IsShownOnScreen(); },
            [&] {
                Click(ShownTopLevel<CParamGroupDlg>(), button);
                ended = true;
                return true;
            },
        });
        Command(ID_GROUP_00);
        EXPECT_TRUE(ended) << "the editor came up";
        EXPECT_EQ(ShownTopLevel<CParamGroupDlg>(), nullptr);
        EXPECT_TRUE(RunningModalDialogs().empty()) << "the editor left the list of running dialogs";
    }

    // Runs the case's window modal to the main frame, opens its siblings,
    // and once all are on screen runs close(target).
    void RunLiveWindow(const LiveCase& live, const std::function<void(wxWindow*)>& close, Opened& opened)
    {
        bool closed = false;
        TimerScript script({
            [&] {
                opened.keypad = ShownTopLevel<CKeyPadDlg>();
                opened.control = ShownTopLevel<CMonitorControlDlg>();
                opened.status = ShownTopLevel<CMonitorStatusDlg>();
                opened.graph = ShownTopLevel<CGraphDlg>();
                wxWindow* top = opened.keypad ? opened.keypad.get()
                    : opened.control           ? opened.control.get()
                    : opened.status            ? opened.status.get()
                                               : opened.graph.get();
                return OnScreen(top);
            },
            [&] {
                live.openSiblings(opened);
                return true;
            },
            [&] {
                wxWindow* target = live.target(opened);
                for (wxWindow* window : { opened.keypad.get(), opened.control.get(), opened.status.get(), opened.graph.get() })
                    if (window && !OnScreen(window))
                        return false;
                if (!target)
                    return false;
                m_target = target;
                close(target);
                closed = true;
                return true;
            },
            // A sibling closed alone: the window run modal is closed after it.
            [&] { return !m_target || !m_target->IsShown(); },
            [&] {
                if (wxWindow* top = opened.control ? opened.control.get() : opened.status.get();
                    top && top->IsShown() && !top->IsBeingDeleted())
                    Click(top, wxID_CANCEL);
                return true;
            },
        });
        // A close that did nothing fails the case, not the whole run.
        TakeDownIfStuck stuck(20000, [&] {
            return std::vector<wxWindow*>{ opened.keypad.get(), opened.control.get(), opened.status.get(),
                                           opened.graph.get() };
        });
        Command(live.command);
        EXPECT_FALSE(stuck.Fired()) << "stuck at step " << script.Reached();
        EXPECT_TRUE(closed);
    }

    wxWeakRef<wxWindow> m_target;
};

} // namespace

TEST_F(LiveWindowsAfterTheEditorTest, EachLiveWindowClosesByEachRoadAfterTheEditorWasCancelledOrAccepted)
{
    ASSERT_TRUE(StartConnectedWithProject());
    int round = 0;
    for (const LiveCase& live : LiveCases()) {
        for (Road road : { Road::Button, Road::CloseBox, Road::Escape }) {
            if ((road == Road::Button && !live.button) || (road == Road::Escape && !live.escCloses))
                continue;
            const int editorEnd = round++ % 2 ? wxID_OK : wxID_CANCEL;
            SCOPED_TRACE(std::string(live.name) + " closed by " + RoadName(road) + " after the editor's "
                         + (editorEnd == wxID_OK ? "OK" : "Cancel"));
            OpenAndEndTheEditor(editorEnd);
            Opened opened;
            RunLiveWindow(live, [&](wxWindow* window) {
                switch (road) {
                case Road::Button: Click(window, live.button); break;
                case Road::CloseBox: RequestCloseAsTheDesktop(window); break;
                case Road::Escape:
                    window->Raise();
                    PutKeyInto(window, GDK_KEY_Escape);
                    break;
                }
            }, opened);
            // The window run modal has returned: the target went, and with
            // the window run modal all it opened.
            EXPECT_TRUE(PumpUntil([&] { return !m_target || !m_target->IsShown(); }));
            PumpUntil([&] { return !opened.keypad && !opened.control && !opened.status && !opened.graph; }, 2000);
            EXPECT_FALSE(opened.keypad || opened.control || opened.status || opened.graph) << "a live window stayed";
            EXPECT_TRUE(Frame().IsEnabled());
            EXPECT_TRUE(RunningModalDialogs().empty());
        }
    }
}

namespace {

// The same, with the program's own message boxes shown for real, under a
// window manager that stacks and activates windows as a desktop does.
class LiveWindowBoxesOnDesktop : public LiveWindowsAfterTheEditorTest {
protected:
    void SetUp() override
    {
        if (!WindowManagerRunning())
            GTEST_SKIP() << "needs a window manager";
        LiveWindowsAfterTheEditorTest::SetUp();
    }

    // The program's windows bottom to top, as the window manager stacks them.
    static std::vector<Window> Stacking()
    {
        std::vector<Window> order;
        GList* stack = gdk_screen_get_window_stack(gdk_screen_get_default());
        for (GList* item = stack; item; item = item->next) {
            order.push_back(GDK_WINDOW_XID(GDK_WINDOW(item->data)));
            g_object_unref(item->data);
        }
        g_list_free(stack);
        return order;
    }
    static long StackIndex(const std::vector<Window>& order, GtkWidget* widget)
    {
        const Window xid = GDK_WINDOW_XID(gtk_widget_get_window(widget));
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == xid)
                return static_cast<long>(i);
        return -1;
    }
};

} // namespace

TEST_F(LiveWindowBoxesOnDesktop, TheControlWindowsBoxComesAboveTheRecorderTheUserWorksIn)
{
    ASSERT_TRUE(StartConnectedWithRealBoxes());
    Opened opened;
    std::string text;
    long boxAt = -1, highestWindowAt = -1;
    bool keptAbove = false;
    // The user clicks into the recorder: it is in front and active.
    const auto raiseRecorder = [&] {
        auto* recorder = static_cast<wxTopLevelWindow*>(opened.graph.get());
        recorder->Raise();
        return recorder->IsActive();
    };
    TimerScript script({
        [&] {
            opened.control = ShownTopLevel<CMonitorControlDlg>();
            return opened.control && opened.control->IsShownOnScreen();
        },
        [&] {
            OpenStatusAndRecorder(opened);
            return true;
        },
        [&] { return opened.graph && opened.graph->IsShownOnScreen() && opened.status->IsShownOnScreen(); },
        raiseRecorder,
        [&] {
            static_cast<CGraphDlg*>(opened.graph.get())->Start();
            Click(opened.status.get(), CMonitorStatusDlg::IDC_START);
            return true;
        },
        raiseRecorder,
        [&] {
            m_drive->SetSilent(kStation, true);
            return true;
        },
        [&] {
            GtkWindow* box = FirstShownBox();
            if (!box)
                return false;
            PumpUntil(nullptr, 500); // stacked by the window manager
            text = BoxText(box);
            const std::vector<Window> order = Stacking();
            boxAt = StackIndex(order, GTK_WIDGET(box));
            keptAbove = gdk_window_get_state(gtk_widget_get_window(GTK_WIDGET(box))) & GDK_WINDOW_STATE_ABOVE;
            for (wxWindow* window : std::vector<wxWindow*>{ &Frame(), opened.control.get(), opened.status.get(), opened.graph.get() })
                highestWindowAt = std::max(highestWindowAt, StackIndex(order, window->GetHandle()));
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
            return true;
        },
        [&] {
            Click(opened.control.get(), wxID_CANCEL);
            return true;
        },
    });
    TakeDownIfStuck stuck(20000, [&] { return std::vector<wxWindow*>{ opened.control.get() }; });
    Command(ID_MONITOR_CONTROL);
    ASSERT_TRUE(script.Finished()) << "stopped at step " << script.Reached();
    EXPECT_FALSE(text.empty());
    EXPECT_GE(highestWindowAt, 0);
    EXPECT_GT(boxAt, highestWindowAt) << "\"" << text << "\" is stacked above every window of the program";
    EXPECT_TRUE(keptAbove) << "the box stays above a window raised meanwhile";
    RecordProperty("box", text + " at " + std::to_string(boxAt) + ", highest window at " + std::to_string(highestWindowAt));
}

TEST_F(LiveWindowBoxesOnDesktop, TheCloseBoxOfAWindowWhoseBoxIsUpClosesTheWindowAndTheBox)
{
    ASSERT_TRUE(StartConnectedWithRealBoxes());
    struct Case {
        const char* name;
        int command;
        std::function<wxWindow*()> find;
        std::function<void(wxWindow*)> start;
    };
    const Case cases[] = {
        { "the keypad", ID_KEYPAD, [] { return ShownTopLevel<CKeyPadDlg>(); }, [](wxWindow*) {} },
        { "the control window", ID_MONITOR_CONTROL, [] { return ShownTopLevel<CMonitorControlDlg>(); },
            [](wxWindow*) {} },
        { "the recorder", ID_GRAPH_WATCH, [] { return ShownTopLevel<CGraphDlg>(); },
            [](wxWindow* graph) { static_cast<CGraphDlg*>(graph)->Start(); } },
    };
    for (const Case& live : cases) {
        SCOPED_TRACE(live.name);
        m_drive->SetSilent(kStation, false);
        wxWeakRef<wxWindow> window;
        std::string text;
        TimerScript script({
            [&] {
                window = live.find();
                return window && window->IsShownOnScreen();
            },
            [&] {
                live.start(window.get());
                m_drive->SetSilent(kStation, true);
                return true;
            },
            [&] {
                GtkWindow* box = FirstShownBox();
                if (!box)
                    return false;
                text = BoxText(box);
                // Waited for in the box's own loop (a yield would put the
                // toolkit's own event handler back): the window's loop ends
                // once it is closed.
                RequestCloseAsTheDesktop(window.get());
                return true;
            },
        });
        TakeDownIfStuck stuck(10000, [&] { return std::vector<wxWindow*>{ window.get() }; });
        Command(live.command);
        EXPECT_FALSE(text.empty()) << "a box came up";
        EXPECT_FALSE(stuck.Fired()) << "the close box closed the window and its box \"" << text << "\"";
        EXPECT_TRUE(!window || !window->IsShown());
        ExpectNoBoxOrDialogLeft();
    }
}

namespace {

// Whether the X server shows the window now (the window manager has it
// mapped): what is on the screen, not what the toolkit was asked. A window
// already destroyed is not.
bool ViewableOnX(Window xid)
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdkDisplay);
    XWindowAttributes attributes{};
    const Status got = XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(gdkDisplay), xid, &attributes);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return got && attributes.map_state == IsViewable;
}

Window XidOf(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    return window ? GDK_WINDOW_XID(window) : 0;
}

Window XidOf(wxWindow* window)
{
    return window ? XidOf(window->GetHandle()) : 0;
}

// The message box on screen that window owns.
GtkWindow* BoxOf(wxWindow* window)
{
    for (GtkWindow* box : ShownMessageBoxes())
        if (window && gtk_window_get_transient_for(box) == GTK_WINDOW(window->GetHandle()))
            return box;
    return nullptr;
}

// A button pressed as a screen reader's action presses it: the toolkit's
// own click, which no box's grab holds back.
void PressAsAReader(wxWindow* window, int id)
{
    auto* button = dynamic_cast<wxButton*>(window ? window->FindWindow(id) : nullptr);
    ASSERT_NE(button, nullptr) << id;
    gtk_button_clicked(GTK_BUTTON(button->GetHandle()));
}

} // namespace

// The close box of a live window's box is the box's own: it answers the box
// as Esc does, and the window stays up.
TEST_F(LiveWindowBoxesOnDesktop, ABoxsOwnCloseBoxAnswersItAndLeavesItsWindowUp)
{
    ASSERT_TRUE(StartConnectedWithRealBoxes());
    Frame().StopLinkWatchdog();
    wxWeakRef<wxWindow> control;
    Window boxXid = 0;
    bool controlStayed = false;
    TimerScript script({
        [&] {
            control = ShownTopLevel<CMonitorControlDlg>();
            return OnScreen(control.get());
        },
        [&] {
            m_drive->SetSilent(kStation, true);
            return true;
        },
        [&] {
            GtkWindow* box = BoxOf(control.get());
            if (!box)
                return false;
            boxXid = XidOf(GTK_WIDGET(box));
            RequestCloseAsTheDesktop(GTK_WIDGET(box));
            return true;
        },
        [&] { return ShownMessageBoxes().empty() && !ViewableOnX(boxXid); },
        [&] {
            controlStayed = control && control->IsShown() && ViewableOnX(XidOf(control.get()));
            Click(control.get(), wxID_CANCEL);
            return true;
        },
    });
    TakeDownIfStuck stuck(15000, [&] { return std::vector<wxWindow*>{ control.get() }; });
    Command(ID_MONITOR_CONTROL);
    EXPECT_TRUE(script.Finished()) << "stopped at step " << script.Reached();
    EXPECT_FALSE(stuck.Fired());
    EXPECT_TRUE(controlStayed);
    ExpectNoBoxOrDialogLeft();
}

// The control window and its recorder both raise "TimeOut!": the close box
// of the window whose box came first closes it and its box at once, as when
// its box is the only one. Closing the control window takes its recorder and
// the recorder's box too; closing the recorder leaves the control window's
// later box up until it is answered.
TEST_F(LiveWindowBoxesOnDesktop, TheCloseBoxOfTheWindowWhoseBoxCameFirstWorksUnderALaterBox)
{
    ASSERT_TRUE(StartConnectedWithRealBoxes());
    // No box of the link watchdog among these.
    Frame().StopLinkWatchdog();
    for (const bool controlFirst : { true, false }) {
        SCOPED_TRACE(controlFirst ? "the control window's box first, the control window closed"
                                  : "the recorder's box first, the recorder closed");
        m_drive->SetSilent(kStation, false);
        Opened opened;
        Window firstBox = 0, laterBox = 0, closedWindow = 0;
        bool laterBoxStayed = false, firstBoxWasUp = false;
        std::string laterText;
        auto control = [&] { return static_cast<CMonitorControlDlg*>(opened.control.get()); };
        auto graph = [&] { return static_cast<CGraphDlg*>(opened.graph.get()); };
        // Once the later box, raised by laterOwner, is on the screen (the
        // window manager has mapped it): the window whose box came first is
        // closed as the desktop closes it.
        auto closeUnderTheLaterBox = [&](auto laterOwner, auto closed) {
            return [&, laterOwner, closed] {
                GtkWindow* box = BoxOf(laterOwner());
                if (!box)
                    return false;
                laterBox = XidOf(GTK_WIDGET(box));
                laterText = BoxText(box);
                if (!ViewableOnX(laterBox))
                    return false;
                firstBoxWasUp = ViewableOnX(firstBox);
                closedWindow = XidOf(closed());
                RequestCloseAsTheDesktop(closed());
                return true;
            };
        };
        std::vector<std::function<bool()>> steps = {
            [&] {
                opened.control = ShownTopLevel<CMonitorControlDlg>();
                return OnScreen(opened.control.get());
            },
            [&] {
                Click(control(), CMonitorControlDlg::IDC_GRAPH);
                opened.graph = control()->GetGraphWindow();
                return true;
            },
            [&] { return OnScreen(opened.graph.get()); },
            [&] {
                m_drive->SetSilent(kStation, true);
                return true;
            },
            // The control window's poll times out first: it stops polling.
            [&] { return BoxOf(control()) != nullptr; },
        };
        if (controlFirst) {
            steps.push_back([&] {
                firstBox = XidOf(GTK_WIDGET(BoxOf(control())));
                graph()->Start();
                return true;
            });
            steps.push_back(closeUnderTheLaterBox(graph, control));
        } else {
            steps.push_back([&] {
                gtk_dialog_response(GTK_DIALOG(BoxOf(control())), GTK_RESPONSE_OK);
                return true;
            });
            steps.push_back([&] {
                graph()->Start();
                return true;
            });
            steps.push_back([&] {
                GtkWindow* box = BoxOf(graph());
                if (!box)
                    return false;
                firstBox = XidOf(GTK_WIDGET(box));
                // The user presses STOP (by a reader's action: the box holds
                // the mouse back), which the silent drive does not answer.
                PressAsAReader(control(), CMonitorControlDlg::IDC_STOP);
                return true;
            });
            steps.push_back(closeUnderTheLaterBox(control, graph));
            // The recorder and its box leave the screen while the later box
            // stays up.
            steps.push_back([&] {
                if (ViewableOnX(closedWindow) || ViewableOnX(firstBox))
                    return false;
                laterBoxStayed = ViewableOnX(laterBox) && BoxOf(control()) != nullptr;
                return true;
            });
            steps.push_back([&] {
                if (GtkWindow* box = BoxOf(control()))
                    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
                return true;
            });
            steps.push_back([&] {
                Click(control(), wxID_CANCEL);
                return true;
            });
        }
        TimerScript script(std::move(steps));
        TakeDownIfStuck stuck(20000, [&] { return std::vector<wxWindow*>{ opened.graph.get(), opened.control.get() }; });
        Command(ID_MONITOR_CONTROL);
        EXPECT_TRUE(script.Finished()) << "stopped at step " << script.Reached();
        EXPECT_FALSE(stuck.Fired());
        EXPECT_TRUE(firstBoxWasUp) << "the first box was on screen as the later came";
        // Everything of the closed window leaves the screen (the control
        // window's recorder and the recorder's box with it).
        PumpUntil([&] {
            return !ViewableOnX(closedWindow) && !ViewableOnX(firstBox) && (!controlFirst || !ViewableOnX(laterBox));
        }, 2000);
        EXPECT_FALSE(ViewableOnX(closedWindow));
        EXPECT_FALSE(ViewableOnX(firstBox));
        if (!controlFirst) {
            EXPECT_TRUE(laterBoxStayed) << "the control window's \"" << laterText << "\" stayed up";
        }
        PumpUntil([&] { return !opened.control && !opened.graph; }, 2000);
        EXPECT_FALSE(opened.control || opened.graph) << "a live window stayed";
        ExpectNoBoxOrDialogLeft();
    }
}

// The recorder opened from the Monitor menu, its Parameter Set or Set Time
// up: the recorder's close box closes it and takes the dialog with it, as
// Esc would end the dialog; nothing typed into it is carried out.
TEST_F(LiveWindowBoxesOnDesktop, TheRecordersCloseBoxWorksWhileItsDialogIsUp)
{
    ASSERT_TRUE(StartConnectedWithRealBoxes());
    Frame().StopLinkWatchdog();
    struct Case {
        const char* name;
        void (CGraphDlg::*command)();
        std::function<bool(wxDialog*)> isIt;
        std::function<void(wxDialog*)> type; // what the user types, never applied
    };
    const Case cases[] = {
        { "Parameter Set", &CGraphDlg::Set, [](wxDialog* d) { return dynamic_cast<CGraphSetDlg*>(d) != nullptr; },
            [](wxDialog* d) {
                auto* set = static_cast<CGraphSetDlg*>(d);
                set->m_strMax[0] = "777";
                set->TransferDataToWindow();
            } },
        { "Set Time", &CGraphDlg::DimTime, [](wxDialog* d) { return dynamic_cast<CSetTimeDlg*>(d) != nullptr; },
            [](wxDialog* d) { static_cast<CSetTimeDlg*>(d)->MinutesEdit()->ChangeValue("9"); } },
    };
    CD390DocData* project = Frame().GetActiveProject();
    ASSERT_NE(project, nullptr);
    // The recorder's dialogs are run for real.
    m_answer = [](wxDialog*) { return static_cast<int>(wxID_NONE); };
    for (const Case& dialogCase : cases) {
        SCOPED_TRACE(dialogCase.name);
        const std::string maxBefore = project->m_strGraphMax[0];
        wxWeakRef<wxWindow> recorder;
        wxWeakRef<wxDialog> dialog;
        Window recorderXid = 0, dialogXid = 0;
        int returned = wxID_NONE;
        bool commandReturned = false;
        CModalEndListener ended([&](wxDialog* d, wxWindow*) {
            if (d == dialog.get())
                returned = d->GetReturnCode();
        });
        TimerScript script({
            [&] {
                recorder = ShownTopLevel<CGraphDlg>();
                return OnScreen(recorder.get());
            },
            [&] {
                // Run from the recorder's own loop, as its toolbar runs it.
                recorder->CallAfter([&, graph = static_cast<CGraphDlg*>(recorder.get())] {
                    (graph->*dialogCase.command)();
                    commandReturned = true;
                });
                return true;
            },
            [&] {
                for (wxDialog* running : RunningModalDialogs())
                    if (dialogCase.isIt(running))
                        dialog = running;
                return dialog && OnScreen(dialog.get());
            },
            [&] {
                dialogCase.type(dialog.get());
                recorderXid = XidOf(recorder.get());
                dialogXid = XidOf(dialog.get());
                RequestCloseAsTheDesktop(recorder.get());
                return true;
            },
        });
        TakeDownIfStuck stuck(15000, [&] { return std::vector<wxWindow*>{ dialog.get(), recorder.get() }; });
        Command(ID_GRAPH_WATCH);
        EXPECT_TRUE(script.Finished()) << "stopped at step " << script.Reached();
        EXPECT_FALSE(stuck.Fired()) << "the close box closed the recorder and its dialog";
        EXPECT_TRUE(commandReturned);
        EXPECT_NE(returned, wxID_OK) << "the dialog ended as by Esc";
        EXPECT_FALSE(ViewableOnX(recorderXid));
        EXPECT_FALSE(ViewableOnX(dialogXid));
        EXPECT_FALSE(recorder) << "the recorder went";
        EXPECT_EQ(project->m_strGraphMax[0], maxBefore) << "nothing of the dialog was applied";
        ExpectNoBoxOrDialogLeft();
    }
}

namespace {

// A box of the link watchdog comes while a window of the user's is up: the
// station falls silent, the watchdog's next pass drops it.
struct WatchdogCase {
    const char* name;
    int command;
    std::function<wxWindow*()> find;
    // The window's own box (its poll of the silent drive) is answered first.
    bool ownBoxFirst;
    // How the user closes the window while the watchdog's box is up.
    std::function<void(wxWindow*)> close;
    // The window is held by the box (it shares the main window's window
    // group, as the toolkit's grab does): the close takes effect only once
    // the box is answered.
    bool heldByTheBox = false;
};

std::vector<WatchdogCase> WatchdogCases()
{
    return {
        { "the editor's Cancel pressed by a reader", ID_GROUP_00, [] { return ShownTopLevel<CParamGroupDlg>(); }, false,
            [](wxWindow* editor) { PressAsAReader(editor, wxID_CANCEL); }, true },
        { "the editor's OK pressed by a reader", ID_GROUP_00, [] { return ShownTopLevel<CParamGroupDlg>(); }, false,
            [](wxWindow* editor) { PressAsAReader(editor, wxID_OK); }, true },
        { "the keypad's Close pressed by a reader", ID_KEYPAD, [] { return ShownTopLevel<CKeyPadDlg>(); }, true,
            [](wxWindow* keypad) { PressAsAReader(keypad, wxID_CLOSE); } },
        { "the keypad's close box", ID_KEYPAD, [] { return ShownTopLevel<CKeyPadDlg>(); }, true,
            [](wxWindow* keypad) { RequestCloseAsTheDesktop(keypad); } },
    };
}

class WatchdogBoxOnDesktop : public LiveWindowBoxesOnDesktop, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(WatchdogBoxOnDesktop, TheWatchdogsBoxIsTheMainWindowsAndStaysUntilAnswered)
{
    const WatchdogCase live = WatchdogCases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(live.name);
    ASSERT_TRUE(StartConnectedWithRealBoxes());
    wxWeakRef<wxWindow> window;
    Window windowXid = 0, boxXid = 0;
    std::string text;
    bool boxStayed = false, ownedByMain = false, windowStayed = true;
    std::vector<std::function<bool()>> steps = {
        [&] {
            window = live.find();
            return OnScreen(window.get());
        },
        [&] {
            m_drive->SetSilent(kStation, true);
            // The watchdog's next pass a full interval from now.
            Frame().StopLinkWatchdog();
            Frame().StartLinkWatchdog();
            return true;
        },
    };
    if (live.ownBoxFirst) {
        steps.push_back([&] {
            GtkWindow* box = BoxOf(window.get());
            if (box)
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
            return box != nullptr;
        });
    }
    steps.push_back([&] {
        GtkWindow* box = BoxOf(&Frame());
        if (!box)
            return false;
        ownedByMain = true;
        text = BoxText(box);
        boxXid = XidOf(GTK_WIDGET(box));
        windowXid = XidOf(window.get());
        return true;
    });
    // Once the window manager has put it on the screen.
    steps.push_back([&] {
        if (!ViewableOnX(boxXid))
            return false;
        live.close(window.get());
        return true;
    });
    if (live.heldByTheBox) {
        // The press does nothing while the box stands; answered, the window
        // takes it.
        steps.push_back([&] {
            windowStayed = window && window->IsShown();
            boxStayed = ViewableOnX(boxXid) && BoxOf(&Frame()) != nullptr;
            if (GtkWindow* box = BoxOf(&Frame()))
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
            return true;
        });
        steps.push_back([&] {
            if (BoxOf(&Frame()))
                return false;
            live.close(window.get());
            return true;
        });
        steps.push_back([&] { return !ViewableOnX(windowXid); });
    } else {
        // The window leaves the screen; the watchdog's box stays.
        steps.push_back([&] { return !ViewableOnX(windowXid); });
        steps.push_back([&] {
            boxStayed = ViewableOnX(boxXid) && BoxOf(&Frame()) != nullptr;
            if (GtkWindow* box = BoxOf(&Frame()))
                gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
            return true;
        });
    }
    TimerScript script(std::move(steps));
    TakeDownIfStuck stuck(30000, [&] { return std::vector<wxWindow*>{ window.get() }; });
    Command(live.command);
    // A window closed once the box is answered ends the loop it runs in
    // before the script has seen it leave the screen.
    PumpUntil([&] { return script.Finished(); }, 10000);
    EXPECT_TRUE(script.Finished()) << "stopped at step " << script.Reached();
    EXPECT_FALSE(stuck.Fired());
    EXPECT_TRUE(ownedByMain) << "the watchdog's box is the main window's";
    EXPECT_EQ(text, "The station num 1 communcation error!");
    EXPECT_TRUE(boxStayed) << "closing the window left the watchdog's box up until it was answered";
    EXPECT_TRUE(windowStayed) << "the window took the press under the main window's box";
    EXPECT_TRUE(!window || !window->IsShown());
    ExpectNoBoxOrDialogLeft();
}

INSTANTIATE_TEST_SUITE_P(EachWindow, WatchdogBoxOnDesktop, ::testing::Range(0, static_cast<int>(WatchdogCases().size())));
