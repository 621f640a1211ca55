// What a screen reader that was already running hears as the user opens
// windows: it asks an object for its name and description once and after
// that learns only of changes it is told of. Every object is named before it
// takes the focus (the preview's page, the status monitor's picture, the
// keypad's read-out choices, Connect's port button, the Read progress window
// and its bar), the Small Keyboard says so on a page it types into no field
// of, the recorder's band is read whole, and the status monitor's running
// values, moving in a ramp, are told calmly; the arrow keys on the status
// monitor's tabs keep the focus there and each tab reached is told. Runs
// under openbox on a private session bus.

#include "editor/GroupPageModel.h"
#include "editor/GroupPagePanel.h"
#include "editor/SmallKeyboardDlg.h"
#include "monitor/GraphDlg.h"
#include "monitor/GraphRecorder.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "monitor/MonitorStatusDlg.h"
#include "monitor/StatusTabDlg145.h"
#include "monitor/StatusTabDlg187.h"
#include "platform/resources/ResourceModule.h"
#include "res/CommandIds.h"
#include "session/CommSettings.h"
#include "shell/ConnectDlg.h"
#include "tests/common/ShownTopLevel.h"
#include "tests/platformgui/atspi/MainWindowUnderAReaderFixture.h"
#include "tests/platformgui/atspi/RunningReader.h"
#include "tests/session/ConnectTestSupport.h"
#include "view/ParamListModel.h"
#include "view/ProgressDlg.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/prntbase.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

namespace {

class RunningReaderTest : public MainWindowUnderAReaderFixture {
protected:
    void TearDown() override
    {
        MainWindowUnderAReaderFixture::TearDown();
        ResetCommSettings();
    }

    // The program started on a simulated drive, connected at once with a
    // new project open, as the start script leaves it.
    void StartConnected()
    {
        m_drive = StartDrive(DriveConfig({1}, 0x11004B2, 1100));
        ASSERT_TRUE(m_drive);
        std::ofstream(m_home + "curfile.ini", std::ios::binary) << "2\n" + m_drive->GetPtyPath() + "\n19200\n802\n1\n0\n";
        ASSERT_TRUE(Start());
        ASSERT_EQ(Frame().Session().m_bConnected, 1);
        ASSERT_NE(View(), nullptr);
        Frame().Raise();
        Pump(300);
    }

    // The lines of those kinds about objects of the window, in the order
    // heard; printed, so that a run shows what a reader was told.
    static std::vector<HeardLine> Lines(const std::vector<HeardLine>& heard,
                                        std::initializer_list<std::string> kinds, const std::string& window)
    {
        std::vector<HeardLine> found;
        for (const HeardLine& line : heard)
            if (line.window == window && std::find(kinds.begin(), kinds.end(), line.kind) != kinds.end()) {
                found.push_back(line);
                std::cout << Said(line) << "\n";
            }
        return found;
    }

    // The line as a reader says it, a long description cut short.
    static std::string Said(const HeardLine& line)
    {
        const std::string description =
            line.description.size() > 80 ? line.description.substr(0, 80) + "..." : line.description;
        return line.kind + ": " + line.role + " '" + line.name + "' (" + description + ") in '" + line.window + "'";
    }

    std::unique_ptr<CSimulatedDrive> m_drive;
};

} // namespace

TEST_F(RunningReaderTest, ThePreviewsPageIsReadByItsNumberAndWordsAtEveryOpening)
{
    StartWithProject();
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";
    int pages = 0;
    for (int opening = 0; opening < 2; ++opening) {
        Command(ID_FILE_PRINT_PREVIEW);
        auto* frame = ShownTopLevel<wxPreviewFrame>();
        ASSERT_NE(frame, nullptr);
        wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsActive() && FocusIn(preview->GetCanvas()); }, 5000));
        reader.Pump(1000);
        pages = preview->GetMaxPage();
        // Asked again with the page up, the reader says what it knows.
        ASSERT_TRUE(reader.Recall());
        frame->Close();
        ASSERT_TRUE(PumpUntil([&] { return !ShownTopLevel<wxPreviewFrame>(); }, 5000));
        reader.Pump(500);
    }
    const std::vector<HeardLine> heard = reader.Finish();
    ASSERT_EQ(reader.ExitCode(), 0) << reader.Errors();

    // The page by its number and its words, as it takes the focus and as
    // the reader knows it while it is up.
    const std::string name = "Page 1 of " + std::to_string(pages);
    std::map<std::string, int> page;
    for (const HeardLine& line : Lines(heard, {"focus", "known"}, "Print Preview")) {
        if (line.role != "panel" && line.role != "scroll pane")
            continue;
        ++page[line.kind];
        EXPECT_EQ(line.name, name) << Said(line);
        EXPECT_NE(line.description.find("00-01"), std::string::npos) << Said(line);
    }
    EXPECT_EQ(page["focus"], 2) << "the page takes the focus at each opening";
    EXPECT_GE(page["known"], 2);
}

TEST_F(RunningReaderTest, TheKeypadsReadOutChoicesAndConnectsPortButtonAreNamedAsTheyTakeTheFocus)
{
    StartWithProject();
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";
    auto* pad = new CKeyPadDlg(&Frame(), Frame().Session(), LiveDriveInfoOf(Frame().Session(), Doc()));
    pad->Show();
    ASSERT_TRUE(PumpUntil([&] { return pad->IsActive(); }, 5000));
    for (int k = 1; k <= 4; ++k) {
        wxChoice* choice = pad->GetQuantityChoice(k);
        choice->SetFocus();
        EXPECT_TRUE(PumpUntil([&] { return FocusIn(choice); }, 3000)) << k;
        reader.Pump(300);
    }
    ASSERT_TRUE(reader.Recall());
    pad->Destroy();

    // Connect's port: its field, and the button beside it that drops the
    // list of ports, reached with Tab.
    g_strCommPort = "/dev/ttyS0"; // no adapter search
    auto* connect = new CConnectDlg(&Frame(), Frame().Session(), Doc()->m_nModelCode);
    connect->Show();
    ASSERT_TRUE(PumpUntil([&] { return connect->IsActive(); }, 5000));
    wxWindow* port = connect->FindWindow(CConnectDlg::IDC_PORT);
    port->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return FocusIn(port); }, 3000));
    reader.Pump(300);
    Key(WXK_TAB);
    reader.Pump(500);
    ASSERT_TRUE(reader.Recall());
    connect->Destroy();
    const std::vector<HeardLine> heard = reader.Finish();
    ASSERT_EQ(reader.ExitCode(), 0) << reader.Errors();

    // Every read-out's choice by its place, never by the quantity it shows.
    std::set<std::string> readOuts;
    for (const HeardLine& line : Lines(heard, {"focus", "known"}, "KeyPad")) {
        if (line.role == "dialog" || line.name == "Display")
            continue;
        EXPECT_EQ(line.name.rfind("Read-out ", 0), 0u) << Said(line);
        readOuts.insert(line.kind + " " + line.name);
    }
    EXPECT_EQ(readOuts, (std::set<std::string>{"focus Read-out 1", "focus Read-out 2", "focus Read-out 3",
                                               "focus Read-out 4", "known Read-out 1", "known Read-out 2",
                                               "known Read-out 3", "known Read-out 4"}));

    std::set<std::string> portButton;
    for (const HeardLine& line : Lines(heard, {"focus", "known"}, "Connect")) {
        if (line.role == "dialog")
            continue;
        EXPECT_EQ(line.name, "Port") << Said(line);
        if (line.role == "toggle button")
            portButton.insert(line.kind);
    }
    EXPECT_EQ(portButton.size(), 2u) << "the port's button took the focus and is known by its name";
}

TEST_F(RunningReaderTest, TheSmallKeyboardSaysItTypesIntoNoFieldOfAPageWithoutItsHookUp)
{
    StartWithProject();
    // 00-08 stands on group 00's first page, whose fields take no keys from
    // the small keyboard.
    CXListCtrl* list = View()->GetList();
    int row = -1;
    for (int r = 0; r < list->GetItemCount() && row < 0; ++r)
        if (View()->GetListModel()->GetItemText(r, CParamListModel::kColumnName).utf8_string().find("00-08") !=
            std::string::npos)
            row = r;
    ASSERT_GE(row, 0);
    list->SelectItem(row);
    List()->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Frame().IsActive() && FocusIn(List()); }, 3000));
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";

    // The editor runs in a loop of its own: the steps run inside it.
    bool ran = false;
    bool hookedPage = true;
    std::string typed;
    wxTimer steps;
    steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ran = true;
        CParamGroupDlg* editor = nullptr;
        if (!PumpUntil([&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if ((editor = dynamic_cast<CParamGroupDlg*>(window)) && editor->IsActive())
                        return true;
                return false;
            }, 5000))
            return;
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
        const wxString before = field ? field->GetValue() : wxString();
        hookedPage = editor->PagePanel(editor->Notebook()->GetSelection())->Model().Table().keyboardHook;
        Click(editor, CParamGroupDlg::IDC_KEYBOARD);
        CSmallKeyboardDlg* keyboard = nullptr;
        PumpUntil([&] { return (keyboard = editor->Keyboard()) && keyboard->IsActive(); }, 3000);
        if (keyboard) {
            PumpUntil([&] { return FocusIn(keyboard->FindWindow(CSmallKeyboardDlg::IDC_KEY_FIRST)); }, 2000);
            reader.Pump(300);
            Key(WXK_SPACE); // the key is pressed: nothing is typed
            reader.Pump(300);
            reader.Recall();
            typed = field && field->GetValue() != before ? field->GetValue().utf8_string() : "";
            Key(WXK_ESCAPE);
        }
        Click(editor, wxID_CANCEL);
    });
    steps.StartOnce(300);
    Key(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return ran; }, 10000));
    const std::vector<HeardLine> heard = reader.Finish();
    ASSERT_EQ(reader.ExitCode(), 0) << reader.Errors();
    EXPECT_FALSE(hookedPage) << "the editor opened on a page without the keyboard's hook-up";
    EXPECT_EQ(typed, "") << "nothing was typed";

    std::set<std::string> told;
    for (const HeardLine& line : Lines(heard, {"focus", "known"}, "Small Keyboard'")) {
        if (line.role != "push button")
            continue;
        EXPECT_EQ(line.description, "Types into no field of this page") << Said(line);
        told.insert(line.kind);
    }
    EXPECT_EQ(told.size(), 2u) << "a key took the focus and is known with its description";
}

TEST_F(RunningReaderTest, TheStatusPictureIsNamedBeforeItTakesTheFocusAndItsRunningValuesAreToldCalmly)
{
    StartConnected();
    // A long ramp: 0 to 50 Hz over 60 s, on the drive's own clock.
    m_drive->SetRegister(1, 0x0102, 5000); // 01-02 maximum frequency
    m_drive->SetRegister(1, 0x000E, 600);  // 00-14 acceleration time, 60.0 s
    m_drive->SetRegister(1, 0x2502, 5000); // frequency command
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";
    double rampStart = 0;
    double rampEnd = 0;
    for (int opening = 0; opening < 2; ++opening) {
        auto* status = new CMonitorStatusDlg(&Frame(), Frame().Session(), 0, Doc());
        status->Show();
        ASSERT_TRUE(PumpUntil([&] { return status->IsActive(); }, 5000));
        wxWindow* picture = status->GetStatusPage()->GetPicture();
        picture->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return FocusIn(picture); }, 3000));
        reader.Pump(500);
        if (opening == 1) {
            // Polling, the drive ramping, the focus on the picture.
            wxCommandEvent start(wxEVT_BUTTON, CMonitorStatusDlg::IDC_START);
            status->ProcessWindowEvent(start);
            reader.Pump(1500);
            m_drive->SetRunning(1, true);
            rampStart = SteadySeconds();
            reader.Pump(10000);
            rampEnd = SteadySeconds();
            EXPECT_TRUE(status->GetStatusPage()->IsPolling());
            EXPECT_TRUE(FocusIn(picture));
        }
        ASSERT_TRUE(reader.Recall());
        status->Destroy();
        reader.Pump(300);
    }
    m_drive->SetRunning(1, false);
    const std::vector<HeardLine> heard = reader.Finish();
    ASSERT_EQ(reader.ExitCode(), 0) << reader.Errors();

    // The picture by its name and its lamps in words, at each opening, as
    // it takes the focus and as the reader knows it after.
    std::map<std::string, int> picture;
    for (const HeardLine& line : Lines(heard, {"focus", "known"}, "Monitor Status")) {
        if (line.role != "panel")
            continue;
        EXPECT_EQ(line.name, "Status") << Said(line);
        EXPECT_NE(line.description, "") << Said(line);
        ++picture[line.kind];
    }
    EXPECT_GE(picture["focus"], 2) << "the picture took the focus at each opening";
    EXPECT_GE(picture["known"], 2);

    // The running values' names told during the ramp, per second.
    int told = 0;
    std::map<std::string, int> byValue;
    for (const HeardLine& line : Lines(heard, {"name"}, "Monitor Status"))
        if (line.role == "label" && line.when >= rampStart && line.when <= rampEnd) {
            ++told;
            ++byValue[line.name.substr(0, line.name.find_first_of("0123456789"))];
        }
    const double seconds = rampEnd - rampStart;
    std::cout << "status values told in " << seconds << " s of a ramp: " << told << " (" << told / seconds
              << " a second)";
    for (const auto& [value, times] : byValue)
        std::cout << " [" << value << "] " << times;
    std::cout << std::endl;
    EXPECT_GT(told, 2) << "the ramp was told";
    EXPECT_LE(told, seconds + 2) << "at most one value a second";
}

TEST_F(RunningReaderTest, TheReadProgressWindowAndItsBarAreNamed)
{
    StartConnected();
    m_drive->SetReplyDelay(1, 10); // a read that lasts a few seconds
    m_answer = [](wxDialog* dialog) {
        Click(dialog, wxID_OK); // the station to read
        return dialog->GetReturnCode();
    };
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";
    Command(ID_READ);
    reader.Pump(500);
    ASSERT_TRUE(reader.Recall());
    const std::vector<HeardLine> heard = reader.Finish();
    ASSERT_EQ(reader.ExitCode(), 0) << reader.Errors();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61575)}) << "the read went through";

    // The window as it opens, what has the focus in it, and its bar as it
    // moves: each by the window's title.
    const std::string title = "Read Inverter function parameter";
    std::map<std::string, int> heardOf;
    for (const HeardLine& line : Lines(heard, {"activate", "focus", "value", "known"}, title)) {
        EXPECT_EQ(line.name, title) << Said(line);
        ++heardOf[line.kind + " of a " + line.role];
    }
    EXPECT_GE(heardOf["activate of a dialog"], 1);
    EXPECT_GE(heardOf["focus of a panel"], 1);
    EXPECT_GE(heardOf["value of a progress bar"], 14) << "a step a group";
    EXPECT_GE(heardOf["known of a progress bar"], 1);
}

TEST_F(RunningReaderTest, TheRecordersBandIsReadWholeAfterOneCurveMoved)
{
    StartWithProject();
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";
    auto* graph = new CGraphDlg(&Frame(), Frame().Session(), {1}, 0x11004B2);
    CGraphRecorder& recorder = graph->Recorder();
    const char* curves[] = {"Set Frequency", "Output Frequency", "Output Voltage", "Output Current"};
    for (int c = 0; c < 4; ++c)
        recorder.SetChannel(c, curves[c], "100.00", "0.00");
    recorder.ApplyScaleRule();
    for (int i = 0; i < 100; ++i) {
        GraphSample sample;
        sample.clock = 48211.9 + i * 0.1;
        sample.plotted.fill(200.0);
        recorder.AppendSamples(sample);
    }
    graph->Show();
    ASSERT_TRUE(PumpUntil([&] { return graph->IsActive(); }, 5000));
    graph->Band()->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return FocusIn(graph->Band()); }, 3000));
    reader.Pump(1500);
    // One curve's recorded figures move on their own: told within a second.
    recorder.m_Channels[1].recordedMax = 45.0;
    recorder.m_Channels[1].recordedMin = 12.5;
    graph->Band()->Refresh();
    reader.Pump(2000);
    ASSERT_TRUE(reader.Recall());
    const std::string drawn = CGraphDlg::BandText(recorder);
    graph->Destroy();
    const std::vector<HeardLine> heard = reader.Finish();
    ASSERT_EQ(reader.ExitCode(), 0) << reader.Errors();

    ASSERT_NE(drawn.find("Output Frequency Max:45.00 Min:12.50"), std::string::npos) << drawn;
    std::string lastTold;
    std::string known;
    for (const HeardLine& line : heard) {
        if (line.window != "Graph" || line.name != "Maximum and minimum")
            continue;
        if (line.kind == "description")
            lastTold = line.description;
        else if (line.kind == "known")
            known = line.description;
    }
    EXPECT_EQ(lastTold, drawn) << "the change is told with every curve";
    EXPECT_EQ(known, drawn) << "the band read again gives every curve";
}

TEST_F(RunningReaderTest, ArrowKeysOnTheStatusMonitorsTabsKeepTheFocusThereAndTellTheNewTab)
{
    StartConnected();
    RunningReader reader;
    if (!ReaderRuns(reader))
        GTEST_SKIP() << "no accessibility bus";
    struct Step {
        int key;
        int page;
        bool focusOnTabs;
    };
    std::vector<Step> steps;
    int clickedPage = -1;
    bool focusInClickedPage = false;
    int nextPage = -1;
    bool focusInNextPage = false;
    bool ran = false;
    // Monitor > Status runs the window modal to the main window: the keys
    // come while its loop runs.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ran = true;
        CMonitorStatusDlg* status = ShownTopLevel<CMonitorStatusDlg>();
        ASSERT_NE(status, nullptr);
        wxNotebook* tabs = status->GetTabs();
        ASSERT_TRUE(PumpUntil([&] { return status->IsActive(); }, 5000));
        tabs->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == tabs; }, 3000));
        reader.Pump(500);
        for (int key : {WXK_RIGHT, WXK_LEFT, WXK_RIGHT}) {
            Key(key);
            PumpUntil([&] { return wxWindow::FindFocus() != tabs; }, 300);
            steps.push_back({key, tabs->GetSelection(), wxWindow::FindFocus() == tabs});
            reader.Pump(500);
        }
        // A click on the other tab from a button: that page takes the focus,
        // as the window has always done for a click.
        wxWindow* start = status->FindWindow(CMonitorStatusDlg::IDC_START);
        start->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == start; }, 3000));
        GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(tabs->GetHandle()), status->GetStatusPage()->GetHandle());
        GtkAllocation place;
        gtk_widget_get_allocation(label, &place);
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(label, tabs->GetHandle(), place.width / 2, place.height / 2, &x, &y);
        wxUIActionSimulator mouse;
        mouse.MouseMove(tabs->GetScreenPosition() + wxPoint(x, y));
        Pump(100);
        mouse.MouseClick();
        // wx does not see GTK's focus on a drop list's button: GTK is asked.
        const auto focusIn = [&](wxWindow* page) {
            GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(status->GetHandle()));
            return focus && gtk_widget_is_ancestor(focus, page->GetHandle());
        };
        PumpUntil([&] { return tabs->GetSelection() == 0 && focusIn(status->GetStatusPage()); }, 3000);
        clickedPage = tabs->GetSelection();
        focusInClickedPage = focusIn(status->GetStatusPage());
        // Ctrl+PageDown in the page: the next page, and the focus in it.
        Key(WXK_PAGEDOWN, wxMOD_CONTROL);
        PumpUntil([&] { return tabs->GetSelection() == 1 && focusIn(status->GetTerminalPage()); }, 3000);
        nextPage = tabs->GetSelection();
        focusInNextPage = focusIn(status->GetTerminalPage());
        Key(WXK_ESCAPE);
        if (status->IsShown())
            status->Close();
    });
    timer.StartOnce(300);
    Command(ID_MONITOR_STATUS);
    ASSERT_TRUE(ran);
    const std::vector<HeardLine> heard = reader.Finish();
    ASSERT_EQ(reader.ExitCode(), 0) << reader.Errors();

    const int pageAfter[] = {1, 0, 1};
    ASSERT_EQ(steps.size(), 3u);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].key == WXK_RIGHT ? "Right" : "Left");
        EXPECT_EQ(steps[k].page, pageAfter[k]) << "the key changes the page";
        EXPECT_TRUE(steps[k].focusOnTabs) << "the focus stays on the tabs";
    }
    EXPECT_EQ(clickedPage, 0) << "the click chose the Status page";
    EXPECT_TRUE(focusInClickedPage) << "the page clicked took the focus";
    EXPECT_EQ(nextPage, 1) << "Ctrl+PageDown chose the Terminal page";
    EXPECT_TRUE(focusInNextPage) << "the page reached by Ctrl+PageDown took the focus";
    // The reader is told of each tab the keys reach, by its name.
    std::vector<std::string> tabsTold;
    for (const HeardLine& line : Lines(heard, {"focus"}, "Monitor Status"))
        if (line.role == "page tab")
            tabsTold.push_back(Trimmed(line.name));
    std::cout << "tabs told:";
    for (const std::string& tab : tabsTold)
        std::cout << " '" << tab << "'";
    std::cout << std::endl;
    const std::vector<std::string> told = {"Status", "Terminal", "Status", "Terminal"};
    EXPECT_EQ(tabsTold, told);
}
