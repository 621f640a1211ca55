// The control window against the simulated drive: its buttons' words, the
// jog buttons, "Set", its siblings, and failures.

#include "monitor/GraphDlg.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "monitor/StatusTabDlg145.h"
#include "platform/a11y/Accessible.h"
#include "platform/windows/ModalWindow.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"
#include "tests/monitorgui/LiveWindowFixture.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

class ControlTest : public LiveWindowFixture {
protected:
    CMonitorControlDlg* Open()
    {
        m_control = new CMonitorControlDlg(nullptr, m_state, 0, &m_project);
        return m_control;
    }
    // The window is deleted before the fixture's teardown because it was built on m_state. Tests
    // that delete it themselves either set m_control to null or open a new one in its place, so it
    // is never deleted twice.
    void TearDown() override
    {
        delete m_control;
        LiveWindowFixture::TearDown();
    }
    // Sends the button event synchronously, with the button as its source as a real click would
    // have it. Settle then lets the read and write the click started end before Requests() is
    // inspected.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_control->FindWindow(id));
        m_control->ProcessWindowEvent(click);
        m_control->Settle();
    }
    // Null until Open, so TearDown's delete does nothing in a test that never opens the fixture's
    // window.
    CMonitorControlDlg* m_control = nullptr;
};

} // namespace

// Each button reads the command word at 0x2501 fresh and writes it back with its own bits changed.
// It writes even when the new word equals the one it read.
TEST_F(ControlTest, ButtonsRewriteTheFreshWord)
{
    Open();
    m_drive->SetRegister(1, 0x2501, 0x0001); // running
    // before is the word the drive holds when the button is clicked, and written is the word
    // expected back. For example, REV on 0x0001 writes 0x0003 and FWD on 0x0003 writes 0x0001, so
    // only the 0x0002 bit moves between them.
    const struct {
        int id;
        std::uint16_t before;
        std::uint16_t written;
    } cases[] = {
        { CMonitorControlDlg::IDC_RUN, 0x0001, 0x0001 }, // rewritten, no skip
        { CMonitorControlDlg::IDC_REV, 0x0001, 0x0003 },
        { CMonitorControlDlg::IDC_FWD, 0x0003, 0x0001 },
        { CMonitorControlDlg::IDC_STOP, 0x0001, 0x0000 },
        { CMonitorControlDlg::IDC_ABNORMAL, 0x0000, 0x0004 },
        { CMonitorControlDlg::IDC_FAULT_RESET, 0x0000, 0x0008 },
    };
    for (const auto& c : cases) {
        // Set for each case, so each word comes from the drive and not from what the previous
        // click wrote.
        m_drive->SetRegister(1, 0x2501, c.before);
        // Mark starts a new request log, so only this click's read and write are compared.
        Mark();
        Click(c.id);
        EXPECT_EQ(Requests(), (std::vector<Bytes> { Read(1, 0x2501, 1), Write(1, 0x2501, c.written) })) << c.id;
    }
    // Abnormal's write of 0x0004 tripped the drive, and the later Fault Reset write of 0x0008 must
    // have cleared the fault register at 0x2521.
    EXPECT_EQ(m_drive->GetRegister(1, 0x2521), 0) << "Fault Reset cleared the trip of Abnormal";
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ControlTest, JogWaitsForThePollAndChangesOnlyItsBitOfAFreshWord)
{
    Open();
    auto* jog = dynamic_cast<wxButton*>(m_control->FindWindow(CMonitorControlDlg::IDC_JOG_FORWARD));
    EXPECT_FALSE(jog->IsEnabled()) << "no guessed word before the first poll";
    // The first poll reads the word, and from then on the jog button can act on it.
    m_control->Poll();
    EXPECT_TRUE(jog->IsEnabled());
    EXPECT_EQ(jog->GetLabel().utf8_string(), Res(61543));
    Mark();
    // Starting from the drive's word of 0x0000, the click writes only the jog-forward bit 0x0010.
    Click(CMonitorControlDlg::IDC_JOG_FORWARD);
    EXPECT_EQ(Requests(), (std::vector<Bytes> { Read(1, 0x2501, 1), Write(1, 0x2501, 0x0010) }));
    // Once the poll sees the jog bit, the same button changes from Res(61543) to Res(61544).
    m_control->Poll();
    EXPECT_EQ(jog->GetLabel().utf8_string(), Res(61544));
    // STOP meanwhile clears the run bit; stopping the jog must not set it again.
    m_drive->SetRegister(1, 0x2501, 0x0010);
    Mark();
    // With only 0x0010 held, the second click clears that one bit and writes 0x0000. The word it
    // writes comes from this click's own read, not from an earlier poll.
    Click(CMonitorControlDlg::IDC_JOG_FORWARD);
    EXPECT_EQ(Requests(), (std::vector<Bytes> { Read(1, 0x2501, 1), Write(1, 0x2501, 0x0000) }));
}

// STOP ends a jog as it ends a run: the jog bits go with the run bit in the
// same write, the drive comes to rest, and the jog buttons offer to jog again.
// Without a jog the words are those of run, reverse and stop alone.
TEST_F(ControlTest, StopEndsARunOrAJogAndTheJogButtonsOfferToJogAgain)
{
    using Dlg = CMonitorControlDlg;
    ASSERT_TRUE(m_drive->SetRegister(1, 0x0012, 600)); // 00-18 jog frequency 6.00 Hz
    ASSERT_TRUE(m_drive->SetRegister(1, 0x2502, 3000)); // runs at 30.00 Hz
    // Each case is a run of presses, and each expected word depends on the word the press before
    // it left. In "reverse, jog reverse, stop", REV from 0x0000 writes 0x0002, jog reverse adds
    // 0x0020 to give 0x0022, and STOP clears 0x0020 to leave 0x0002.
    const struct {
        const char* name;
        std::vector<std::pair<int, std::uint16_t>> presses; // button, the word it writes
    } cases[] = {
        { "run, reverse, stop", { { Dlg::IDC_RUN, 0x0001 }, { Dlg::IDC_REV, 0x0003 }, { Dlg::IDC_STOP, 0x0002 } } },
        { "jog forward, stop", { { Dlg::IDC_JOG_FORWARD, 0x0010 }, { Dlg::IDC_STOP, 0x0000 } } },
        { "jog reverse, stop", { { Dlg::IDC_JOG_REVERSE, 0x0020 }, { Dlg::IDC_STOP, 0x0000 } } },
        { "run, jog forward, stop",
            { { Dlg::IDC_RUN, 0x0001 }, { Dlg::IDC_JOG_FORWARD, 0x0011 }, { Dlg::IDC_STOP, 0x0000 } } },
        { "reverse, jog reverse, stop",
            { { Dlg::IDC_REV, 0x0002 }, { Dlg::IDC_JOG_REVERSE, 0x0022 }, { Dlg::IDC_STOP, 0x0002 } } },
    };
    Open();
    wxWindow* jogForward = m_control->FindWindow(Dlg::IDC_JOG_FORWARD);
    wxWindow* jogReverse = m_control->FindWindow(Dlg::IDC_JOG_REVERSE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a zero word plus ten seconds of simulated time, so the motor from
        // the case before has come to rest.
        m_drive->SetRegister(1, 0x2501, 0x0000);
        m_drive->AdvanceClock(std::chrono::seconds(10));
        for (const auto& [button, written] : c.presses) {
            m_control->Poll(); // the jog buttons offer what the drive does
            Mark();
            Click(button);
            EXPECT_EQ(Requests(), (std::vector<Bytes> { Read(1, 0x2501, 1), Write(1, 0x2501, written) })) << button;
            // Two simulated seconds let the output frequency move away from zero before it is
            // checked.
            m_drive->AdvanceClock(std::chrono::seconds(2));
            // The motor turns when the run bit 0x0001 or a jog bit 0x0010 or 0x0020 is set; 0x0002
            // alone, as REV from rest writes it, turns nothing. For example, 0x0022 & 0x0031 =
            // 0x0020, so it turns, while 0x0002 & 0x0031 = 0, so it stands.
            const bool turning = (written & 0x0031) != 0;
            EXPECT_EQ(m_drive->GetRegister(1, 0x2524) != 0, turning) << button << ": the output frequency";
            EXPECT_EQ((m_drive->GetRegister(1, 0x2520) & 0x0001) != 0, turning) << button << ": the run lamp";
            // A jog runs at the 6.00 Hz set at 0x0012, even when it is pressed during the 30.00 Hz
            // run. The poll then gives that jog button its second label.
            if (button == Dlg::IDC_JOG_FORWARD || button == Dlg::IDC_JOG_REVERSE) {
                EXPECT_EQ(m_drive->GetRegister(1, 0x2524), 600) << "at the jog frequency";
                m_control->Poll();
                EXPECT_EQ((button == Dlg::IDC_JOG_FORWARD ? jogForward : jogReverse)->GetLabel().utf8_string(),
                    Res(button == Dlg::IDC_JOG_FORWARD ? 61544 : 61546));
            }
        }
        // Ten more seconds after the last STOP give the output frequency time to reach zero.
        m_drive->AdvanceClock(std::chrono::seconds(10));
        EXPECT_EQ(m_drive->GetRegister(1, 0x2524), 0) << "the motor stands";
        EXPECT_EQ(m_drive->GetRegister(1, 0x2520) & 0x0001, 0) << "the run lamp is out";
        // With the drive at rest, this poll returns both jog buttons to their first labels.
        m_control->Poll();
        EXPECT_EQ(jogForward->GetLabel().utf8_string(), Res(61543));
        EXPECT_EQ(jogReverse->GetLabel().utf8_string(), Res(61545));
    }
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Set reads the two registers at 0x000C before every check and writes the value, in hundredths of
// a hertz, to 0x2502 only if it passes. A refused value shows Res(61535) and writes nothing.
// "700.00" is 70000 hundredths, which cut to 16 bits would be 4464, so it has to be refused before
// the cut. "0.29" is written as 29 and "60.00" as 6000, while "60.01" is refused.
TEST_F(ControlTest, SetChecksTheValueBeforeItIsCutAndConvertsAsTheKeypad)
{
    Open();
    auto* edit = dynamic_cast<wxTextCtrl*>(m_control->FindWindow(CMonitorControlDlg::IDC_FREQUENCY));
    const struct {
        const char* text;
        bool written;
        std::uint16_t value;
    } cases[] = { { "700.00", false, 0 }, { "0.29", true, 29 }, { "60.01", false, 0 }, { "60.00", true, 6000 } };
    for (const auto& c : cases) {
        m_messages.Clear();
        // ChangeValue sets the text without a change event, so only the Set click acts on it.
        edit->ChangeValue(c.text);
        Mark();
        Click(CMonitorControlDlg::IDC_SET);
        std::vector<Bytes> expected { Read(1, 0x000C, 2) };
        if (c.written)
            expected.push_back(Write(1, 0x2502, c.value));
        EXPECT_EQ(Requests(), expected) << c.text;
        EXPECT_EQ(m_messages.Texts(), c.written ? std::vector<std::string> {} : std::vector<std::string> { Res(61535) })
            << c.text;
    }
}

// Each way a poll can fail gives exactly one message box, stops the polling and disables what
// depended on the last read. The cases differ only in the message shown.
TEST_F(ControlTest, PollFailuresShowOneMessageAndStop)
{
    const struct {
        const char* name;
        // Called with true to turn the failure on and with false to turn it off; a forced
        // exception of 0 removes the forced reply. It is turned off right after the failing poll,
        // so the next case's window meets a working drive.
        std::function<void(bool)> set;
        unsigned message;
    } cases[] = {
        { "silent", [&](bool on) { m_drive->SetSilent(1, on); }, 61478 },
        { "corrupt CRC", [&](bool on) { m_drive->SetCorruptCrc(1, on); }, 61477 },
        { "refused", [&](bool on) { m_drive->ForceException(1, 0x2501, on ? 0x52 : 0); }, 61479 },
    };
    for (const auto& c : cases) {
        m_messages.Clear();
        // Each case gets a fresh window, since the failing poll leaves the previous one stopped.
        Open();
        m_control->Show();
        m_control->Poll();
        // The first poll succeeds, so the checks below see a change away from live values.
        EXPECT_TRUE(m_control->ShowsLiveValues()) << c.name;
        c.set(true);
        m_control->Poll();
        c.set(false);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string> { Res(c.message) }) << c.name;
        EXPECT_FALSE(m_control->IsPolling()) << c.name;
        // The jog buttons no longer offer what the last poll read.
        EXPECT_FALSE(m_control->ShowsLiveValues()) << c.name;
        EXPECT_FALSE(m_control->FindWindow(CMonitorControlDlg::IDC_JOG_FORWARD)->IsEnabled()) << c.name;
        // Deleted and set to null here, so the next Open does not leak it and TearDown does not
        // delete it again.
        delete m_control;
        m_control = nullptr;
    }
}

TEST_F(ControlTest, LinkClosedByTheWatchdogSendsNothingAndDisablesTheButtons)
{
    m_drive->SetRegister(1, 0x2501, 0x0010); // jogging forward
    Open();
    m_control->Poll();
    EXPECT_EQ(m_control->FindWindow(CMonitorControlDlg::IDC_JOG_FORWARD)->GetLabel().utf8_string(), Res(61544));
    // The link is closed as the watchdog closes it; from here on, the window must send nothing.
    CloseLink();
    Mark();
    m_control->Poll();
    EXPECT_EQ(m_control->FindWindow(CMonitorControlDlg::IDC_JOG_FORWARD)->GetLabel().utf8_string(), Res(61543))
        << "no jog state read before the link went stays on show";
    // The Run click reaches the handler but sends no request.
    Click(CMonitorControlDlg::IDC_RUN);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(m_control->FindWindow(CMonitorControlDlg::IDC_RUN)->IsEnabled());
    EXPECT_FALSE(m_control->FindWindow(CMonitorControlDlg::IDC_JOG_FORWARD)->IsEnabled());
    // A closed link is not reported with a message box.
    EXPECT_TRUE(m_messages.Texts().empty());
}

// A button that goes grey when the link goes takes the focus with it: the
// next control that still works has it, not nothing.
TEST_F(ControlTest, ALostLinkLeavesTheFocusOnAControlThatWorks)
{
    Open();
    m_control->Show();
    m_control->Poll();
    // Run is one of the command buttons and Set sits beside the field; both go grey when the link
    // closes.
    for (int id : {CMonitorControlDlg::IDC_RUN, CMonitorControlDlg::IDC_SET}) {
        SCOPED_TRACE(id);
        // The first pass closed the link, so the second restarts the simulated drive and opens a
        // new window on it.
        if (id != CMonitorControlDlg::IDC_RUN) {
            delete m_control;
            m_drive->Stop();
            StartDrive();
            Open();
            m_control->Show();
            m_control->Poll();
        }
        m_control->FindWindow(id)->SetFocus();
        // The focus change takes effect when the event loop runs.
        PumpUntil(nullptr, 100);
        ASSERT_EQ(wxWindow::FindFocus(), m_control->FindWindow(id));
        // A poll the shown window's timer started meanwhile ends before the
        // link object goes.
        m_control->Settle();
        CloseLink();
        m_control->Poll();
        // The toolkit moves the focus when it next runs its loop.
        PumpUntil([] { return wxWindow::FindFocus() != nullptr; }, 1000);
        wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(focus, nullptr);
        // The focus moved to another control of the same window, and that control is enabled.
        EXPECT_EQ(focus->GetParent(), m_control);
        EXPECT_TRUE(focus->IsEnabled());
    }
}

// Run as the main frame runs it: the status monitor and the graph window it
// opens take clicks, sit at its right edge, and close with it; the graph
// window starts from the open project's channels.
TEST_F(ControlTest, SiblingsTakeClicksAndCloseWithTheControlWindow)
{
    // The project's first graph channel, which the graph window has to take over.
    m_project.m_strGraphSource[0] = "Output Frequency";
    m_project.m_strGraphMax[0] = "60.00";
    // A shown top window stands in as the main frame, with the control window as its child.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    auto* control = new CMonitorControlDlg(frame, m_state, 0, &m_project);
    control->Move(10, 10);
    // Weak references turn null when their windows are destroyed, which is how the closing is seen
    // after the modal loop.
    wxWeakRef<wxWindow> status;
    wxWeakRef<wxWindow> graph;
    bool started = false;
    bool twice = false;
    bool atRightEdge = false;
    std::string graphChannel;
    // CallAfter queues the body, so it runs inside the event loop that RunModalToMainFrame starts
    // below.
    control->CallAfter([&] {
        PumpUntil([&] { return control->IsShownOnScreen(); });
        wxUIActionSimulator sim;
        auto click = [&](wxWindow* button) {
            // Real mouse clicks at the button centres, so they pass through the toolkit's input
            // handling while the control window is modal.
            sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
            PumpUntil(nullptr, 100);
            sim.MouseClick();
        };
        click(control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS));
        PumpUntil([&] { return control->GetStatusWindow() && control->GetStatusWindow()->IsShownOnScreen(); });
        CMonitorStatusDlg* monitor = control->GetStatusWindow();
        // If no monitor opened, the flags stay false, and the expectations below report that
        // instead of crashing.
        if (monitor) {
            status = monitor;
            // Gives the window placement time to settle before the positions are compared.
            PumpUntil(nullptr, 300);
            atRightEdge = monitor->GetScreenPosition().x >= control->GetScreenRect().GetRight();
            click(monitor->FindWindow(CMonitorStatusDlg::IDC_START));
            started = PumpUntil([&] { return monitor->GetStatusPage()->IsPolling(); }, 2000);
            // A second Show Status must bring back the same monitor rather than open another.
            wxCommandEvent again(wxEVT_BUTTON, CMonitorControlDlg::IDC_SHOW_STATUS);
            control->ProcessWindowEvent(again);
            twice = control->GetStatusWindow() == monitor;
        }
        wxCommandEvent graphClick(wxEVT_BUTTON, CMonitorControlDlg::IDC_GRAPH);
        control->ProcessWindowEvent(graphClick);
        graph = control->GetGraphWindow();
        if (auto* chart = dynamic_cast<CGraphDlg*>(control->GetGraphWindow()))
            graphChannel = chart->Recorder().m_Channels[0].name + " " + chart->Recorder().m_Channels[0].maxText;
        // Closing ends the modal loop, and RunModalToMainFrame returns.
        control->Close();
    });
    RunModalToMainFrame(control, frame);
    PumpUntil(nullptr, 100);
    EXPECT_TRUE(atRightEdge);
    EXPECT_TRUE(started) << "a click on the status monitor's Start reached it";
    EXPECT_TRUE(twice) << "one status monitor";
    EXPECT_FALSE(status) << "closed with the control window";
    EXPECT_FALSE(graph) << "closed with the control window";
    EXPECT_EQ(graphChannel, "Output Frequency 60.00");
    // The top window is reset and the frame destroyed, with a short pump so the deferred
    // destruction runs.
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    PumpUntil(nullptr, 50);
}

// Esc in the graph window opened from the control window is the graph
// window's own (its chart's cursor, its menu): it closes neither window; Esc
// in the control window closes it.
TEST_F(ControlTest, EscInTheGraphWindowClosesNeitherWindow)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    auto* control = new CMonitorControlDlg(frame, m_state, 0, &m_project);
    // Turns null when the control window is destroyed.
    wxWeakRef<wxWindow> alive(control);
    wxWeakRef<wxWindow> graph;
    bool graphStays = false;
    bool controlShown = false;
    bool controlPolling = false;
    // Sends Esc from the given window as a char hook event, the form in which a dialog sees Esc.
    auto esc = [](wxWindow* from) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(from);
        from->ProcessWindowEvent(key);
    };
    control->CallAfter([&] {
        PumpUntil([&] { return control->IsShownOnScreen(); });
        wxCommandEvent graphClick(wxEVT_BUTTON, CMonitorControlDlg::IDC_GRAPH);
        control->ProcessWindowEvent(graphClick);
        graph = control->GetGraphWindow();
        // Without a graph window, the control window is closed at once so the modal loop ends, and
        // the expectations below then fail.
        if (!graph)
            return control->Close(), void();
        PumpUntil([&] { return graph && graph->IsShownOnScreen(); }, 2000);
        // The key as the graph window's focused control passes it on.
        wxWindow* inside = graph->GetChildren().empty() ? graph.get() : graph->GetChildren().front();
        esc(inside);
        // Waits up to 300 ms for a wrongly handled Esc to hide the graph window.
        PumpUntil([&] { return !graph || !graph->IsShown(); }, 300);
        graphStays = graph && graph->IsShown();
        controlShown = control->IsShown();
        controlPolling = control->IsPolling();
        // Esc from the station box must close the control window and end the modal loop.
        esc(control->FindWindow(CMonitorControlDlg::IDC_STATION));
    });
    RunModalToMainFrame(control, frame);
    EXPECT_TRUE(graphStays);
    EXPECT_TRUE(controlShown) << "the graph window's Esc closed the control window";
    EXPECT_TRUE(controlPolling);
    EXPECT_FALSE(alive) << "Esc in the control window closes it";
    EXPECT_FALSE(graph) << "and the graph window with it";
    // After the modal loop the frame is enabled again.
    EXPECT_TRUE(frame->IsEnabled());
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    PumpUntil(nullptr, 50);
}

TEST_F(ControlTest, StationBoxIsNamedByItsLabel)
{
    Open();
    EXPECT_EQ(GetAccessibleName(m_control->FindWindow(CMonitorControlDlg::IDC_STATION)), "Station Num");
}

TEST_F(ControlTest, TabFollowsTheScreenAndEnterInTheFieldSetsOnDesktop)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager (with-openbox.sh)";
    Open();
    m_control->Show();
    m_control->Raise();
    m_control->Poll();
    wxWindow* station = m_control->FindWindow(CMonitorControlDlg::IDC_STATION);
    station->SetFocus();
    // Tab keys reach only the active window, so the code waits until the control window is active.
    ASSERT_TRUE(PumpUntil([&] { return m_control->IsActive(); }, 3000));
    // From the station list down the screen: the buttons row by row, the
    // field and its "Set", the buttons at the bottom.
    const int order[] = {CMonitorControlDlg::IDC_RUN,         CMonitorControlDlg::IDC_STOP,
                         CMonitorControlDlg::IDC_FWD,         CMonitorControlDlg::IDC_REV,
                         CMonitorControlDlg::IDC_ABNORMAL,    CMonitorControlDlg::IDC_FAULT_RESET,
                         CMonitorControlDlg::IDC_JOG_FORWARD, CMonitorControlDlg::IDC_JOG_REVERSE,
                         CMonitorControlDlg::IDC_FREQUENCY,   CMonitorControlDlg::IDC_SET,
                         CMonitorControlDlg::IDC_SHOW_STATUS, CMonitorControlDlg::IDC_GRAPH,
                         wxID_CANCEL};
    wxUIActionSimulator keys;
    // Each Tab must move the focus to the next control in the list, which ends at the cancel
    // button.
    for (int id : order) {
        keys.Char(WXK_TAB);
        PumpUntil([&] { return wxWindow::FindFocus() == m_control->FindWindow(id); }, 1000);
        EXPECT_EQ(wxWindow::FindFocus(), m_control->FindWindow(id)) << "Tab to " << id;
    }
    // Enter in the field is "Set".
    auto* edit = dynamic_cast<wxTextCtrl*>(m_control->FindWindow(CMonitorControlDlg::IDC_FREQUENCY));
    edit->SetFocus();
    edit->ChangeValue("12.50");
    PumpUntil([&] { return wxWindow::FindFocus() == edit; }, 1000);
    Mark();
    keys.Char(WXK_RETURN);
    // The window's own polls of the command word go on meanwhile.
    auto setting = [&] {
        std::vector<Bytes> sent = Requests();
        // The window's timer keeps polling 0x2501 while Set runs; those reads are dropped, so only
        // the Set exchange is compared.
        std::erase(sent, Read(1, 0x2501, 1));
        return sent;
    };
    PumpUntil([&] { return setting().size() >= 2; }, 3000);
    m_control->Settle();
    // 12.50 Hz is written as 1250 hundredths, after the same read of 0x000C that a Set click
    // makes.
    EXPECT_EQ(setting(), (std::vector<Bytes> { Read(1, 0x000C, 2), Write(1, 0x2502, 1250) }));
    EXPECT_TRUE(m_control->IsShown()) << "Enter did not close the window";
}
