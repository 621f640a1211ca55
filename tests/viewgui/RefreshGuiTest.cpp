// The program with a project connected to the simulated drive: AutoRefresh
// following the drive in the list, what it refuses, the main window's close;
// Compare's window, its saved text, its printout and its failure roads.

#include "tests/session/ConnectTestSupport.h"
#include "tests/shellgui/AppFixture.h"

#include "document/D390DocData.h"
#include "editor/ParamGroupDlg.h"
#include "platform/windows/FileChooser.h"
#include "platform/resources/ResourceModule.h"
#include "res/CommandIds.h"
#include "session/DriveSession.h"
#include "view/ProgressDlg.h"
#include "view/ReadStationDlg.h"
#include "view/StationSelectDlg.h"
#include "view/CompareCommand.h"
#include "view/CompareDlg.h"
#include "view/CompareModeDlg.h"
#include "view/ComparePrintout.h"
#include "view/D390View.h"
#include "view/ParamListModel.h"
#include "view/ViewAutoRefresh.h"

#include <wx/dcps.h>
#include <wx/dataview.h>
#include <wx/radiobut.h>

#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Passed to DriveConfig as the simulated drive's model; the value itself is not interpreted here.
constexpr int kDriveModel = 0x11004B5; // range A
// Resource string id loaded through LoadResString and compared with the single message each
// refused command must show while AutoRefresh runs.
constexpr unsigned IDS_AUTO_REFRESH_RUNS = 61576;

// Reads the whole file in binary mode, so "\r\n" line ends arrive exactly as written; a file that
// cannot be opened gives nothing to insert, and the result is an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Fixture on AppFixture that adds a simulated drive, answers every modal dialog through Answer,
// and pumps the window thread's loop itself. Tests drive the program through Command and then wait
// with RunUntil for timers and posted calls to take effect.
class RefreshGuiTest : public AppFixture {
protected:
    // The program started with a project connected to a drive on station 1.
    void StartConnected()
    {
        // Station 1 only; the fixture owns the drive and stops it last in TearDown.
        m_drive = StartDrive(DriveConfig({1}, kDriveModel, 1093));
        // Written before Start so the program reads its connection settings at startup; the second
        // line is the drive's pseudo-terminal, and binary mode keeps the bare "\n" separators.
        std::ofstream(m_home + "curfile.ini", std::ios::binary)
            << "2\n" + m_drive->GetPtyPath() + "\n19200\n802\n1\n0\n";
        ASSERT_TRUE(Start());
        ASSERT_EQ(Frame().Session().m_bConnected, 1);
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(Doc(), nullptr);
        // Drops the connect traffic so frame counts in the tests start at zero;
        // CancelledStationDialogLeavesAutoRefreshOff relies on exactly that.
        m_drive->ClearFrameLog();
        // From here on every modal dialog the program opens is answered by Answer instead of
        // waiting for a user.
        SetModalAnswer([this](wxDialog* dialog) { return Answer(dialog); });
    }

    // Connected, with 00-03 at 2 on the drive behind a slow line, and an
    // AutoRefresh cycle under way that takes well over a second.
    void StartSlowCycle()
    {
        ASSERT_NO_FATAL_FAILURE(StartConnected());
        ASSERT_TRUE(m_drive->SetRegister(1, 0x0003, 2));
        // Each reply from station 1 is delayed, so one cycle lasts long enough for a test to act
        // while it is still running.
        m_drive->SetReplyDelay(1, 40);
        Command(ID_AUTO_REFRESH);
        // Two frames on the line prove the first cycle has really begun before its state is
        // asserted.
        ASSERT_TRUE(RunUntil([&] { return m_drive->GetFrameCount() >= 2; }));
        ASSERT_TRUE(View()->GetAutoRefresh()->GetReader().IsCycleRunning());
    }

    // An event posted to the window thread: whether it was handled, and
    // whether the main frame took input then.
    struct Posted {
        bool handled = false;
        bool frameEnabled = true;
    };
    // CallAfter runs the lambda only on a later pass of the event loop, so posted.handled turning
    // true inside a command proves that command ran the loop. The lambda holds posted by
    // reference, so the caller's Posted must outlive that pass.
    void Post(Posted& posted)
    {
        wxTheApp->CallAfter([this, &posted] {
            posted.handled = true;
            posted.frameEnabled = Frame().IsEnabled();
        });
    }

    // Order matters: background transfers stop before any document closes, so no cycle reads into
    // a document being destroyed; the drive is stopped only after the program is gone.
    void TearDown() override
    {
        if (m_app && m_app->m_pMainFrame) {
            Frame().StopBackgroundTransfers();
            // These tests run the event loop: the frame must be gone for
            // real, before its document manager, or a later test's loop
            // would deliver its events.
            for (wxDocument* document : m_app->m_pDocManager->GetDocumentsVector())
                document->Modify(false);
            m_app->m_pDocManager->Clear(true);
            delete m_app->m_pMainFrame;
            m_app->m_pMainFrame = nullptr;
        }
        // Removes the test's file chooser hook so the next test starts without it.
        SetFileChooser(nullptr);
        AppFixture::TearDown();
        ResetCommSettings();
        if (m_drive)
            m_drive->Stop();
    }

    // The station dialogs take station 1 (or are cancelled); the mode dialog
    // takes m_mode (or is cancelled).
    int Answer(wxDialog* dialog)
    {
        // InitDialog fills the controls from the current state, so the enabled flags and m_nMode
        // recorded here are what the dialog offers by itself before the test picks anything.
        if (auto* modes = dynamic_cast<CCompareModeDlg*>(dialog)) {
            modes->InitDialog();
            m_modeOffers = {modes->FindWindow(CCompareModeDlg::IDC_DEFAULT_READ)->IsEnabled(),
                            modes->FindWindow(CCompareModeDlg::IDC_SET_READ)->IsEnabled()};
            modes->TransferDataFromWindow();
            m_modeAfterInit = modes->m_nMode;
            // A negative m_mode cancels the mode dialog.
            if (m_mode < 0)
                return wxID_CANCEL;
            // m_mode indexes this array, so the test's kCompare values are taken as 0, 1 and 2 in
            // this order.
            const int ids[3] = {CCompareModeDlg::IDC_DEFAULT_SET, CCompareModeDlg::IDC_DEFAULT_READ,
                                CCompareModeDlg::IDC_SET_READ};
            wxDynamicCast(modes->FindWindow(ids[m_mode]), wxRadioButton)->SetValue(true);
            // The second transfer stores the chosen radio button in m_nMode before OK is returned.
            modes->TransferDataFromWindow();
            return wxID_OK;
        }
        // The OK click goes through the button's own handler so the dialog validates and ends
        // itself; its return code, not a bare wxID_OK, is returned so a refused choice shows up.
        if (dynamic_cast<CStationSelectDlg*>(dialog) || dynamic_cast<CReadStationDlg*>(dialog)) {
            if (m_cancelStation)
                return wxID_CANCEL;
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
            return dialog->GetReturnCode();
        }
        // The editor is answered only when a test has set m_editor; that callback must press OK or
        // Cancel itself, or the return code means nothing.
        if (auto* editor = dynamic_cast<CParamGroupDlg*>(dialog); editor && m_editor) {
            m_editor(*editor);
            return editor->GetReturnCode();
        }
        // Any other modal dialog fails the test and is cancelled so the run goes on.
        ADD_FAILURE() << "unexpected modal dialog: " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
    }

    CD390View* View() { return Frame().GetActiveProjectView(); }
    // Null when no project view is active, so callers can assert on it.
    CD390DocData* Doc() { return View() ? View()->GetDocData() : nullptr; }

    // Runs the window thread's loop (timers, posted calls) until done; false
    // when it took more than 30 s.
    template <typename Done>
    bool RunUntil(Done done)
    {
        // The condition is checked before each pass, so one that already holds returns true
        // without running the loop at all.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Yield(true) tolerates being called inside another yield; ProcessPendingEvents then
            // delivers queued events such as CallAfter calls, and the 5 ms sleep keeps the wait
            // from spinning.
            wxTheApp->Yield(true);
            m_app->ProcessPendingEvents();
            wxMilliSleep(5);
        }
        return true;
    }

    // Asks the frame's update-UI handlers, as a menu would; an id that no handler checks reports
    // false.
    bool IsChecked(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(&Frame());
        Frame().ProcessWindowEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    }

    // The list's set-value text of parameter GG-NN (all groups shown).
    wxString ListValue(const std::string& code)
    {
        // The first row whose name contains the code wins; "?" stands for no such row and never
        // equals a value the tests wait for.
        CParamListModel* model = View()->GetListModel();
        for (int row = 0; row < model->GetRowCount(); ++row)
            if (model->GetItemText(row, CParamListModel::kColumnName).utf8_string().find(code) != std::string::npos)
                return model->GetItemText(row, CParamListModel::kColumnValue).Strip(wxString::both);
        return "?";
    }

    // The parameter must exist; FindParam's result is dereferenced without a check.
    ParamRec& Param(int group, int item) { return *Doc()->FindParam(group, item); }

    std::unique_ptr<CSimulatedDrive> m_drive;
    // Index for Answer's mode radio buttons, or negative to cancel the mode dialog.
    int m_mode = 0;
    bool m_cancelStation = false;
    // Two flags from the last mode dialog: whether default-against-read and set-against-read were
    // enabled.
    std::vector<bool> m_modeOffers;
    // Stays at -1 until a mode dialog has been shown.
    int m_modeAfterInit = -1;
    std::function<void(CParamGroupDlg&)> m_editor;
};

TEST_F(RefreshGuiTest, NoCycleRunsWhileTheEditorIsOpen)
{
    StartConnected();
    Command(ID_AUTO_REFRESH);
    ASSERT_TRUE(RunUntil([&] { return m_drive->GetFrameCount() > 0; }));
    // Register 0x0501 is parameter 05-01; the test later expects 4321 to appear as "43.21" once a
    // cycle reads it.
    ASSERT_TRUE(m_drive->SetRegister(1, 0x0501, 4321)); // 05-01 as a cycle would bring it in
    std::vector<std::string> before;
    bool edited = false;
    // Inside the editor: snapshot group 5, run the loop for 300 ms while counting frames, then
    // press OK.
    m_editor = [&](CParamGroupDlg& editor) {
        edited = true;
        for (const ParamRec& param : Doc()->m_Groups[5].m_Params)
            before.push_back(param.m_strValue);
        const std::size_t frames = m_drive->GetFrameCount();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        RunUntil([&] { return std::chrono::steady_clock::now() > end; });
        EXPECT_EQ(m_drive->GetFrameCount(), frames) << "no frame while the editor is open";
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(editor.FindWindow(wxID_OK));
        editor.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    };
    View()->OpenEditor(5, -1);
    ASSERT_TRUE(edited);
    std::vector<std::string> after;
    for (const ParamRec& param : Doc()->m_Groups[5].m_Params)
        after.push_back(param.m_strValue);
    // OK with nothing edited leaves group 5 as the editor found it, and no changed flags set: the
    // drive's 4321 was not taken in while the editor stood open.
    EXPECT_EQ(after, before);
    for (uint32_t flag : Doc()->m_Changed[5])
        EXPECT_EQ(flag, 0u);
    // Auto-refresh goes on once the editor has closed.
    EXPECT_TRUE(Frame().Session().m_bAutoRefresh);
    // Once the editor is closed, cycles resume and bring the drive's value in.
    ASSERT_TRUE(RunUntil([&] { return Param(5, 1).m_strValue == "43.21"; }));
    // Turns AutoRefresh back off before TearDown.
    Command(ID_AUTO_REFRESH);
}

TEST_F(RefreshGuiTest, AutoRefreshFollowsTheDriveInTheListUntilTurnedOff)
{
    StartConnected();
    ASSERT_TRUE(IsEnabled(ID_AUTO_REFRESH));
    EXPECT_FALSE(IsChecked(ID_AUTO_REFRESH));
    ASSERT_TRUE(m_drive->SetRegister(1, 0x0003, 2));
    // Makes sure the list does not already show 2, or the wait below would prove nothing.
    ASSERT_NE(ListValue("00-03"), "2");

    Command(ID_AUTO_REFRESH);
    EXPECT_TRUE(IsChecked(ID_AUTO_REFRESH));
    ASSERT_TRUE(RunUntil([&] { return ListValue("00-03") == "2"; })) << "the drive's value never reached the list";
    EXPECT_EQ(Param(0, 3).m_strValue, "2");

    // A second change arrives too, as cycles follow one another.
    ASSERT_TRUE(m_drive->SetRegister(1, 0x0003, 0));
    ASSERT_TRUE(RunUntil([&] { return ListValue("00-03") == "0"; }));

    Command(ID_AUTO_REFRESH);
    EXPECT_FALSE(IsChecked(ID_AUTO_REFRESH));
    EXPECT_FALSE(Frame().Session().IsAutoRefreshBusy());
    // After turning it off, 400 ms of running the loop must add no frame: no timer tick starts a
    // new cycle.
    const std::size_t frames = m_drive->GetFrameCount();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    RunUntil([&] { return std::chrono::steady_clock::now() > end; });
    EXPECT_EQ(m_drive->GetFrameCount(), frames) << "no frame after AutoRefresh was turned off";
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(RefreshGuiTest, TurningAutoRefreshOffMidCycleKeepsTheWindowThreadAnswering)
{
    ASSERT_NO_FATAL_FAILURE(StartSlowCycle());

    // Posted before the command: handled while the cycle ends, every window
    // disabled meanwhile.
    Posted posted;
    // Posted first, so the lambda can run only if the command itself runs the loop while it waits
    // for the cycle to end.
    Post(posted);
    Command(ID_AUTO_REFRESH);
    EXPECT_TRUE(posted.handled) << "the window thread handled events while the cycle ended";
    // The frame was disabled while the command waited, and is enabled again once it returns.
    EXPECT_FALSE(posted.frameEnabled);
    EXPECT_TRUE(Frame().IsEnabled());
    EXPECT_FALSE(Frame().Session().m_bAutoRefresh);
    EXPECT_FALSE(View()->GetAutoRefresh()->GetReader().IsCycleActive());
    // The cycle read to its end and was taken in.
    EXPECT_EQ(Param(0, 3).m_strValue, "2");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(RefreshGuiTest, ADriveFallingSilentGivesOneMessageAndAutoRefreshOff)
{
    StartConnected();
    const std::string before = Param(0, 3).m_strValue;
    ASSERT_TRUE(m_drive->SetRegister(1, 0x0003, 2));
    // With station 1 silent, the cycle fails, and AutoRefresh must switch itself off.
    m_drive->SetSilent(1, true);
    Command(ID_AUTO_REFRESH);
    ASSERT_TRUE(RunUntil([&] { return !Frame().Session().m_bAutoRefresh; }));
    // Later ticks begin nothing and show nothing more.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    RunUntil([&] { return std::chrono::steady_clock::now() > end; });
    // After 400 ms more of ticks, still exactly one message: later ticks do not start cycles or
    // repeat the report.
    EXPECT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_FALSE(IsChecked(ID_AUTO_REFRESH));
    // Nothing was read, so the value stays as it was before.
    EXPECT_EQ(Param(0, 3).m_strValue, before);
}

TEST_F(RefreshGuiTest, WhatWouldRaceTheReaderIsRefusedAndTheMainWindowStopsItFirst)
{
    StartConnected();
    Command(ID_AUTO_REFRESH);
    ASSERT_TRUE(Frame().Session().m_bAutoRefresh);
    const std::string refused = LoadResString(IDS_AUTO_REFRESH_RUNS);

    // Read, Write, Close and New would all touch the drive or the document under the reader; each
    // is refused with exactly the one resource message.
    for (int command : {ID_READ, ID_WRITE, ID_FILE_CLOSE, ID_FILE_NEW}) {
        m_messages.Clear();
        Command(command);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{refused}) << command;
    }
    // Set-against-read needs a drive read, so Compare is refused at that point rather than at the
    // mode dialog.
    m_mode = kCompareSetWithRead;
    m_messages.Clear();
    Command(ID_COMPARE);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{refused}) << "Compare's drive read";
    ASSERT_NE(View(), nullptr) << "the project window stays open";
    m_messages.Clear();
    View()->GetFrame()->Close();
    // Delivers anything the close has queued before the messages are checked; the project window
    // must survive.
    m_app->ProcessPendingEvents();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{refused}) << "the project window's own close";
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(Frame().Session().m_bAutoRefresh);

    // Closing the main window ends the reader before anything closes.
    Frame().StopBackgroundTransfers();
    EXPECT_FALSE(Frame().Session().m_bAutoRefresh);
    EXPECT_FALSE(Frame().Session().IsAutoRefreshBusy());
    const std::size_t frames = m_drive->GetFrameCount();
    // A plain sleep, not the loop, so no timer can start a cycle; an unchanged frame count shows
    // nothing else is still reading.
    wxMilliSleep(200);
    EXPECT_EQ(m_drive->GetFrameCount(), frames);
}

TEST_F(RefreshGuiTest, CancelledStationDialogLeavesAutoRefreshOff)
{
    StartConnected();
    // Cancelling the station dialog must leave AutoRefresh unchecked and idle.
    m_cancelStation = true;
    Command(ID_AUTO_REFRESH);
    EXPECT_FALSE(IsChecked(ID_AUTO_REFRESH));
    EXPECT_FALSE(Frame().Session().IsAutoRefreshBusy());
    wxMilliSleep(150);
    // Lets any posted work run; with the log cleared at startup, zero frames means nothing was
    // sent at all.
    m_app->ProcessPendingEvents();
    EXPECT_EQ(m_drive->GetFrameCount(), 0u);
}

TEST_F(RefreshGuiTest, CompareWindowListsSavesAndPrints)
{
    StartConnected();
    // 41 differences between factory defaults and set values.
    int changed = 0;
    // Only defined parameters are changed, to the factory default plus "x", stopping at 41, so
    // default against set yields exactly 41 rows. Group 0's first parameter is expected to be
    // among them.
    for (std::size_t g = 0; g < Doc()->m_Groups.size() && changed < 41; ++g)
        for (std::size_t i = 0; i < Doc()->m_Groups[g].m_Params.size() && changed < 41; ++i)
            if (Doc()->m_Defined[g][i]) {
                ParamRec& param = Doc()->m_Groups[g].m_Params[i];
                param.m_strValue = param.m_strFactory + "x";
                ++changed;
            }
    m_mode = kCompareDefaultWithSet;
    Command(ID_COMPARE);
    CCompareDlg* dialog = View()->GetCompareCommand()->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetList()->GetColumnCount(), 4u);
    EXPECT_EQ(dialog->GetList()->GetColumn(2)->GetTitle().utf8_string(), LoadResString(61447));
    EXPECT_EQ(dialog->GetList()->GetColumn(3)->GetTitle().utf8_string(), LoadResString(61557));
    ASSERT_EQ(dialog->GetCompareList().m_Rows.size(), 41u);
    const ParamRec& first = Doc()->m_Groups[0].m_Params[0];
    // The first column shows the label's first five characters.
    EXPECT_EQ(dialog->GetItemText(0, 0).utf8_string(), first.m_strLabel.substr(0, 5));
    EXPECT_EQ(dialog->GetItemText(0, 3).utf8_string(), first.m_strFactory + "x");

    // Save through the program's file chooser; a name without extension gets the filter's.
    const std::string path = m_home + "compare.txt";
    // The hook stands in for the save dialog: it checks save mode, the filter and the offered
    // name, then answers a path without an extension, which must come back as compare.txt.
    SetFileChooser([&](const FileChoice& choice, std::string& chosen) {
        EXPECT_TRUE(choice.save);
        EXPECT_EQ(choice.filter, "Text File(*.txt)|*.txt");
        EXPECT_EQ(chosen, LoadResString(61578)) << "the name offered";
        chosen = m_home + "compare";
        return true;
    });
    dialog->OnSave();
    const std::string text = FileBytes(path);
    // The saved text starts with group 0's name on its own CRLF-ended line, and each row is label,
    // factory value and set value separated by tabs.
    EXPECT_EQ(text.substr(0, Doc()->m_Groups[0].m_strName.size() + 2), Doc()->m_Groups[0].m_strName + "\r\n");
    EXPECT_NE(text.find(first.m_strLabel + "\t" + first.m_strFactory + "\t" + first.m_strFactory + "x\r\n"),
              std::string::npos);

    // Print through the PostScript printer context: 41 rows, two pages.
    const std::string ps = m_home + "compare.ps";
    // A PostScript DC writing to a file on A4 stands in for a printer, and the printout is given a
    // DC, page pixels, PPI and paper rect by hand, as the print framework would.
    wxPrintData data;
    data.SetFilename(ps);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetPaperId(wxPAPER_A4);
    wxPostScriptDC dc(data);
    ASSERT_TRUE(dc.IsOk());
    CComparePrintout printout(dialog->GetCompareList(), Frame().Session().m_CompareGroups);
    printout.SetDC(&dc);
    wxSize pixels = dc.GetSize();
    printout.SetPageSizePixels(pixels.x, pixels.y);
    printout.SetPPIPrinter(dc.GetPPI());
    // Screen PPI set equal to the printer's, so no screen-to-printer scaling changes the layout.
    printout.SetPPIScreen(dc.GetPPI());
    printout.SetPaperRectPixels(wxRect(pixels));
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    // Called after the page size is set, since the page count depends on it; 41 rows must need
    // exactly two A4 pages.
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(maxPage, 2);
    ASSERT_TRUE(dc.StartDoc("pdoc"));
    for (int page = 1; printout.HasPage(page); ++page) {
        dc.StartPage();
        ASSERT_TRUE(printout.OnPrintPage(page));
        dc.EndPage();
    }
    dc.EndDoc();
    const std::string output = FileBytes(ps);
    std::size_t pages = 0;
    // Each printed page starts with a "%%Page: " comment in the PostScript output, so counting
    // them counts pages.
    for (std::size_t at = output.find("%%Page: "); at != std::string::npos; at = output.find("%%Page: ", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u);
    // Text drawn into PostScript appears as parenthesised string literals, so the titles can be
    // found verbatim.
    for (const char* shown : {"(Parameter Setting List)", "(Page:1)", "(Page:2)"})
        EXPECT_NE(output.find(shown), std::string::npos) << shown;
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Compare's window in each mode, rows enough to scroll where set values
// differ: every heading
// is shown whole (its text in the heading's font, and all that the toolkit
// draws around it) and the four columns fit the list, nothing to scroll
// sideways; the name column has the list's width less 194 where that fits,
// else what the others leave. A wider window gives the name column the room.
TEST_F(RefreshGuiTest, CompareHeadingsAreWholeAndTheColumnsFitTheListInEveryMode)
{
    StartConnected();
    // Every defined parameter differs from its default, so set-based modes list enough rows to
    // scroll vertically.
    for (std::size_t g = 0; g < Doc()->m_Groups.size(); ++g)
        for (std::size_t i = 0; i < Doc()->m_Groups[g].m_Params.size(); ++i)
            if (Doc()->m_Defined[g][i]) {
                ParamRec& param = Doc()->m_Groups[g].m_Params[i];
                param.m_strValue = param.m_strFactory + "x";
            }
    CCompareDlg* dialog = nullptr;
    // What does not fit, as text; empty when everything does.
    const auto unfit = [&](const std::string& when) {
        wxDataViewCtrl* list = dialog->GetList();
        GtkTreeView* tree = GTK_TREE_VIEW(list->GtkGetTreeView());
        const int room = gtk_widget_get_allocated_width(GTK_WIDGET(tree));
        std::string faults;
        int total = 0;
        int others = 0;
        wxFont heading = list->GetFont();
        heading.SetWeight(wxFONTWEIGHT_BOLD); // wider than the rows' weight, whichever the theme draws
        for (unsigned c = 0; c < list->GetColumnCount(); ++c) {
            GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, static_cast<int>(c));
            const std::string title = gtk_tree_view_column_get_title(column);
            GtkWidget* button = gtk_tree_view_column_get_button(column);
            int minimum = 0;
            int natural = 0;
            gtk_widget_get_preferred_width(button, &minimum, &natural);
            const int shown = gtk_widget_get_allocated_width(button);
            const int text = list->GetTextExtent(wxString::FromUTF8(title)).x;
            int boldText = 0;
            dialog->GetTextExtent(wxString::FromUTF8(title), &boldText, nullptr, nullptr, nullptr, &heading);
            const int width = gtk_tree_view_column_get_width(column);
            if (shown < natural || width < std::max(text, boldText))
                faults += when + ": \"" + title + "\" is " + std::to_string(width) + " wide (button " +
                          std::to_string(shown) + "), needs " + std::to_string(natural) + " (text " +
                          std::to_string(std::max(text, boldText)) + "); ";
            total += width;
            // Column 1 is the name column, so it is left out of what the other columns take.
            if (c != 1)
                others += width;
        }
        GtkAdjustment* sideways = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(list->GetHandle()));
        // An upper bound beyond the page size means the list can scroll sideways.
        if (total > room || gtk_adjustment_get_upper(sideways) > gtk_adjustment_get_page_size(sideways))
            faults += when + ": columns " + std::to_string(total) + " wide in a room of " + std::to_string(room) +
                      "; ";
        const int name = gtk_tree_view_column_get_width(gtk_tree_view_get_column(tree, 1));
        const int expected = std::min(list->GetSize().x - 194, room - others);
        if (name != expected)
            faults += when + ": the name column is " + std::to_string(name) + " wide, not " +
                      std::to_string(expected) + "; ";
        return faults;
    };
    for (int mode : {kCompareDefaultWithSet, kCompareDefaultWithRead, kCompareSetWithRead}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        m_mode = mode;
        Command(ID_COMPARE);
        dialog = View()->GetCompareCommand()->GetDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->IsShown());
        // In default-against-read mode the drive holds the factory defaults, so few rows differ
        // and the row count is not checked.
        if (mode != kCompareDefaultWithRead) { // the drive holds the factory defaults
            ASSERT_GT(dialog->GetCompareList().m_Rows.size(), 40u);
        }
        const std::string when = "mode " + std::to_string(mode);
        // The result is ignored: this only waits until the dialog is on screen and its layout has
        // settled; the EXPECT below reports whatever still does not fit.
        RunUntil([&] { return dialog->IsShownOnScreen() && unfit(when).empty(); });
        EXPECT_EQ(unfit(when), "");
        if (mode == kCompareSetWithRead) {
            const int name = dialog->GetList()->GetColumn(1)->GetWidth();
            const wxSize size = dialog->GetSize();
            // 120 pixels wider: the name column must take the extra room, and everything must
            // still fit.
            dialog->SetSize(size.x + 120, size.y);
            RunUntil([&] { return dialog->GetList()->GetColumn(1)->GetWidth() > name && unfit("wider").empty(); });
            EXPECT_EQ(unfit("wider"), "");
            EXPECT_GT(dialog->GetList()->GetColumn(1)->GetWidth(), name);
        }
        // Hidden so the next mode's Command must show the dialog again.
        dialog->Hide();
    }
}

TEST_F(RefreshGuiTest, CancelOrAFailedReadLeaveAnOpenCompareWindowAsItWas)
{
    StartConnected();
    // One difference, so default against set gives at least one row.
    Param(0, 3).m_strValue = Param(0, 3).m_strFactory + "x";
    m_mode = kCompareDefaultWithSet;
    Command(ID_COMPARE);
    CCompareDlg* dialog = View()->GetCompareCommand()->GetDialog();
    ASSERT_NE(dialog, nullptr);
    const std::size_t rows = dialog->GetCompareList().m_Rows.size();
    ASSERT_GE(rows, 1u);
    // A copy of the session's compare groups, to check that a failed or cancelled attempt does not
    // replace them.
    const std::vector<GroupRec> store = Frame().Session().m_CompareGroups;
    auto unchanged = [&](const char* why) {
        EXPECT_TRUE(dialog->IsShown()) << why;
        EXPECT_EQ(dialog->m_nMode, kCompareDefaultWithSet) << why;
        EXPECT_EQ(dialog->GetCompareList().m_Rows.size(), rows) << why;
        EXPECT_EQ(dialog->GetList()->GetColumn(3)->GetTitle().utf8_string(), LoadResString(61557)) << why;
        EXPECT_EQ(Frame().Session().m_CompareGroups.size(), store.size()) << why;
    };

    // The drive's values differ from the project's, so a new comparison would change the rows.
    ASSERT_TRUE(m_drive->SetRegister(1, 0x0003, 2));
    m_mode = -1;
    Command(ID_COMPARE);
    unchanged("cancel in the mode dialog");

    m_mode = kCompareSetWithRead;
    m_cancelStation = true;
    Command(ID_COMPARE);
    unchanged("cancel in the station dialog");

    m_cancelStation = false;
    // A silent drive makes the read fail: one message, the progress dialog hidden, the window
    // untouched.
    m_drive->SetSilent(1, true);
    Command(ID_COMPARE);
    unchanged("the drive does not answer");
    EXPECT_EQ(m_messages.Texts().size(), 1u) << "the failed read is reported once";
    EXPECT_FALSE(Frame().m_pProgressDlg->IsShown());

    // With the drive back, set value against read value.
    m_messages.Clear();
    m_drive->SetSilent(1, false);
    Command(ID_COMPARE);
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(dialog->m_nMode, kCompareSetWithRead);
    // Column 3's title switches to the read-value resource string, and 00-03's read value is the
    // drive's 2.
    EXPECT_EQ(dialog->GetList()->GetColumn(3)->GetTitle().utf8_string(), LoadResString(61558));
    bool found = false;
    for (const CompareRow& row : dialog->GetCompareList().m_Rows)
        if (row.m_strCode == "00-03") {
            found = true;
            EXPECT_EQ(row.m_strB, "2");
        }
    EXPECT_TRUE(found);
}

TEST_F(RefreshGuiTest, WithoutALinkOnlyDefaultAgainstSetIsOffered)
{
    StartConnected();
    // Cancelling still lets Answer record what the mode dialog offered.
    m_mode = -1;
    Command(ID_COMPARE);
    EXPECT_EQ(m_modeOffers, (std::vector<bool>{true, true}));
    EXPECT_EQ(m_modeAfterInit, kCompareSetWithRead);

    // The flag is forced off only for this command and restored at once, so the rest of the test
    // and TearDown see a connection. Without one, both read-based modes are disabled and the
    // default falls back to default against set.
    Frame().Session().m_bConnected = 0;
    Command(ID_COMPARE);
    Frame().Session().m_bConnected = 1;
    EXPECT_EQ(m_modeOffers, (std::vector<bool>{false, false}));
    EXPECT_EQ(m_modeAfterInit, kCompareDefaultWithSet);
    // Both Compare commands were cancelled, so no compare window was ever made.
    EXPECT_EQ(View()->GetCompareCommand()->GetDialog(), nullptr);
}

} // namespace

TEST_F(RefreshGuiTest, OpeningTheEditorMidCycleKeepsTheWindowThreadAnswering)
{
    ASSERT_NO_FATAL_FAILURE(StartSlowCycle());

    // Posted before the editor is asked for: handled while the cycle ends,
    // the main frame taking no input meanwhile; the editor opens after it.
    Posted posted;
    // Posted before the editor is requested, so it runs only if OpenEditor runs the loop while it
    // waits for the cycle to end.
    Post(posted);
    bool handledAtOpening = false;
    bool cycleAtOpening = true;
    std::string valueAtOpening;
    // Records the state at the moment the editor opens, then cancels it.
    m_editor = [&](CParamGroupDlg& editor) {
        handledAtOpening = posted.handled;
        cycleAtOpening = View()->GetAutoRefresh()->GetReader().IsCycleActive();
        valueAtOpening = Param(0, 3).m_strValue;
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(editor.FindWindow(wxID_CANCEL));
        editor.FindWindow(wxID_CANCEL)->ProcessWindowEvent(cancel);
    };
    View()->OpenEditor(0, -1);
    EXPECT_TRUE(handledAtOpening) << "the window thread handled events while the cycle ended";
    EXPECT_FALSE(posted.frameEnabled);
    EXPECT_FALSE(cycleAtOpening);
    EXPECT_EQ(valueAtOpening, "2") << "the cycle read to its end and was taken in first";
    EXPECT_TRUE(Frame().IsEnabled());
    EXPECT_TRUE(m_messages.Texts().empty());
    // With no reply delay, the final toggle ends AutoRefresh without a slow cycle.
    m_drive->SetReplyDelay(1, 0);
    Command(ID_AUTO_REFRESH);
}
