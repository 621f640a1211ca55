// The application with a project: New, Save, Close, the recent list, the
// command line, the hand-over file, the tree and the list.

#include "controls/CJTreeCtrl.h"
#include "document/D390DocData.h"
#include "document/ModelSelectDlg.h"
#include "editor/GroupPagePanel.h"
#include "editor/ParamGroupDlg.h"
#include "monitor/GraphDlg.h"
#include "platform/windows/FileChooser.h"
#include "platform/resources/ResourceModule.h"
#include "res/CommandIds.h"
#include "session/DriveSession.h"
#include "session/RecentFileList.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrameLayout.h"
#include "tests/common/FileBytes.h"
#include "tests/common/HostileFiles.h"
#include "tests/shellgui/AppFixture.h"
#include "view/D390View.h"
#include "view/ParamListModel.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/choice.h>
#include <wx/dnd.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlainModel = "D390-2P2-Hxx";    // code 0x4B2: groups 00 to 13
constexpr const char* kExtendedModel = "D390-1P2-SHxx"; // code 0x110044E: also group 14

// Builds a button event carrying the given id and sends it through the handler of the dialog's
// child window with that id, so the dialog's own OK or Cancel handling runs as after a real click,
// without any window being shown. The dialog must hold a child with that id.
void Click(wxWindow* dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// Adds answerers for the program's dialogs to the fixture, plus counters and a record of
// file-dialog requests that the tests read back after each command.
class AppProjectTest : public AppFixture {
protected:
    // Answers the dialogs of the program: the model choice picks m_model and
    // the base frequency m_freqIndex, the file dialogs take m_path (or are cancelled when it is empty), the
    // editor runs m_editor.
    void SetUp() override
    {
        // The base fixture is set up before the hooks are installed, so the hooks are in place for
        // every dialog the program raises after that.
        AppFixture::SetUp();
        // Every file-dialog request is counted and recorded before it is answered, cancelled ones
        // included. Each request must offer the *.zrv filter. An empty m_path answers Cancel; any
        // other value is returned as the chosen path.
        SetFileChooser([this](const FileChoice& choice, std::string& path) {
            ++m_fileDialogs;
            m_choices.push_back(choice);
            EXPECT_NE(choice.filter.find("*.zrv"), std::string::npos);
            if (m_path.empty())
                return false;
            path = m_path;
            return true;
        });
        SetModalAnswer([this](wxDialog* dialog) {
            if (auto* models = dynamic_cast<CModelSelectDlg*>(dialog)) {
                ++m_modelDialogs;
                auto* combo = wxDynamicCast(models->FindWindow(CModelSelectDlg::IDC_MODEL), wxChoice);
                // SetStringSelection fails when the model's name is not in the list, and the
                // message names the model that was asked for.
                EXPECT_TRUE(combo->SetStringSelection(m_model)) << m_model;
                wxDynamicCast(models->FindWindow(CModelSelectDlg::IDC_FREQUENCY), wxChoice)->SetSelection(m_freqIndex);
                Click(models, wxID_OK);
                // The return code is whatever the OK handler set, so a dialog that rejects its
                // input reports that here.
                return models->GetReturnCode();
            }
            if (auto* editor = dynamic_cast<CParamGroupDlg*>(dialog)) {
                // With no editor callback set, each editor that opens is cancelled unanswered, so
                // a command that opens one changes nothing.
                if (!m_editor)
                    return int(wxID_CANCEL);
                m_editor(*editor);
                return editor->GetReturnCode();
            }
            // Any other modal dialog fails the test and is answered Cancel, so the program can
            // carry on and later checks still run.
            ADD_FAILURE() << "unexpected modal dialog: " << dialog->GetTitle().utf8_string();
            return int(wxID_CANCEL);
        });
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        // The chooser lambda captures this, so the hook is cleared before the fixture object goes
        // away.
        SetFileChooser(nullptr);
    }

    std::vector<wxDocument*> Documents()
    {
        // Copied into a std::vector so that tests can index, count and compare the document
        // pointers.
        wxDocVector documents = m_app->m_pDocManager->GetDocumentsVector();
        return std::vector<wxDocument*>(documents.begin(), documents.end());
    }
    // Both helpers return null when no project view is active, for example after Close.
    CD390View* View() { return Frame().GetActiveProjectView(); }
    CD390DocData* Doc() { return View() ? View()->GetDocData() : nullptr; }

    void NewProject(const std::string& model)
    {
        // m_model is set before the command because the modal answerer reads it when the model
        // dialog appears during New.
        m_model = model;
        Command(ID_FILE_NEW);
        // One document afterwards: New replaces an open project rather than adding a second one.
        ASSERT_EQ(Documents().size(), 1u);
        ASSERT_NE(Doc(), nullptr);
    }

    // A project of the plain model saved at path, with 00-01's set value changed.
    std::string SaveProject(const std::string& name, const std::string& value)
    {
        // Starts with New, so an unmodified open project is replaced without a question, while a
        // modified one would raise the save question first.
        NewProject(kPlainModel);
        ParamRec* param = Doc()->FindParam(0, 1);
        EXPECT_NE(param, nullptr);
        if (param)
            param->m_strValue = value;
        // Marks the document modified, as an edit through the editor would.
        Documents()[0]->Modify(true);
        // A new project has no path yet, so Save opens the file dialog and the chooser hook
        // answers with m_path. m_path stays set after this helper returns, so later file dialogs
        // in the same test get it too unless it is cleared.
        m_path = m_home + name;
        Command(ID_FILE_SAVE);
        EXPECT_TRUE(fs::exists(m_path));
        return m_path;
    }

    std::string ListText(int row, int column) { return View()->GetListModel()->GetItemText(row, column).utf8_string(); }

    // Walks the tree from the root in GetNextItem order and returns the first item whose text
    // matches, or null when none does.
    CCJTreeCtrl::Item* FindTreeItem(const wxString& text)
    {
        CCJTreeCtrl* tree = Frame().m_wndTree;
        for (CCJTreeCtrl::Item* item = tree->GetRootItem(); item; item = tree->GetNextItem(item))
            if (tree->GetItemText(item) == text)
                return item;
        return nullptr;
    }

    // A choice in the tree, as a click makes it.
    void ChooseTreeItem(const wxString& text)
    {
        Frame().m_wndTree->SelectItem(FindTreeItem(text));
        // The handler is called directly after the selection, so the list is filtered again before
        // the caller's next check.
        Frame().OnTreeSelect();
    }

    std::string m_model = kPlainModel;
    // Index into the base-frequency choice of the model dialog.
    int m_freqIndex = 0;
    std::string m_path;
    std::function<void(CParamGroupDlg&)> m_editor;
    // Counts model dialogs answered; a test resets it to see whether a command got as far as
    // asking for a model.
    int m_modelDialogs = 0;
    int m_fileDialogs = 0;
    // Each file-dialog request in order, with its title, folder and filter.
    std::vector<FileChoice> m_choices;
};

} // namespace

TEST_F(AppProjectTest, NewSaveCloseAndReopenFromTheRecentList)
{
    ASSERT_TRUE(Start());
    m_freqIndex = 1; // 60.00
    NewProject(kPlainModel);
    EXPECT_EQ(Doc()->m_nModelCode, 0x4B2);
    EXPECT_EQ(Doc()->m_strModelName, kPlainModel);
    EXPECT_EQ(Doc()->m_nFreqIndex, 1) << "the project takes the base frequency chosen for it";
    EXPECT_EQ(Frame().GetActiveProjectFrame()->GetTitle(), "New Project");
    EXPECT_GT(View()->GetListModel()->GetRowCount(), 15);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{});
    // Clears the modified flag so that the New inside SaveProject replaces this project without a
    // save question, which would otherwise appear in m_messages.
    Documents()[0]->Modify(false);

    std::string path = SaveProject("first.zrv", "12.34");
    EXPECT_FALSE(Documents()[0]->IsModified());
    EXPECT_EQ(Doc()->m_strProjectPath, path);
    // Entry 0 of the recent list is the newest one, so the saved path goes to the front.
    EXPECT_EQ(m_app->m_pRecentFileList->GetEntry(0), path);

    // Closing a saved, unmodified project raises no question; an answer would be needed otherwise.
    Command(ID_FILE_CLOSE); // saved: no question
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 0u);
    EXPECT_EQ(Frame().GetActiveProject(), nullptr) << "no project path is left behind";
    // With no project the file-name pane shows only its label.
    EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(kPaneFileName), "File name:");

    // The first recent-list command opens entry 0, the project just saved.
    Command(ID_FILE_MRU_FILE1);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "12.34");
    EXPECT_EQ(Doc()->m_strProjectPath, path);
    EXPECT_EQ(Doc()->m_nModelCode, 0x4B2);
    EXPECT_EQ(Doc()->m_nFreqIndex, 1);
    EXPECT_GT(Frame().m_wndTree->GetCount(), 0u);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{});

    // The recent list outlives the run, in the profile under the temporary home.
    Stop();
    // Restarting reads the recent list back from the configuration file written on Stop.
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->m_pRecentFileList->GetEntry(0), path);
    // m_home ends with a slash, so the configuration path is built by plain string concatenation.
    EXPECT_TRUE(fs::exists(m_home + "config/d390/d390.conf"));
}

TEST_F(AppProjectTest, ARecentProjectThatNoLongerOpensLeavesTheList)
{
    ASSERT_TRUE(Start());
    std::string path = SaveProject("gone.zrv", "1.00");
    Command(ID_FILE_CLOSE);
    // With the file gone, opening it from the recent list must fail.
    fs::remove(path);
    // Cleared so that only messages raised by the failed open are checked.
    m_messages.Clear();
    Command(ID_FILE_MRU_FILE1);
    EXPECT_TRUE(Documents().empty());
    // The failed entry is removed, leaving the list empty because it was the only entry.
    EXPECT_EQ(m_app->m_pRecentFileList->GetCount(), 0);
    EXPECT_FALSE(m_messages.Texts().empty()) << "the failed open is reported";
}

TEST_F(AppProjectTest, StartsWithTheProjectOfTheCommandLine)
{
    ASSERT_TRUE(Start());
    std::string path = SaveProject("started.zrv", "7.50");
    Stop();
    // The argument carries a suffix after the project path, and the project at the path itself
    // still opens.
    ASSERT_TRUE(Start({"d390", path + "/dde"}));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Doc()->m_strProjectPath, path);
    EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "7.50");
    EXPECT_GT(Frame().m_wndTree->GetCount(), 0u);
}

TEST_F(AppProjectTest, HandOverJobOneOpensTheProjectAndTheFileGoes)
{
    ASSERT_TRUE(Start());
    std::string path = SaveProject("handed.zrv", "3.00");
    Stop();
    std::string handOver = m_home + "curfile.ini";
    // The hand-over file holds the job number on its first line and the project path on its
    // second; job 1 opens that project.
    std::ofstream(handOver) << "1\n" << path << "\n";
    ASSERT_TRUE(Start());
    // The program removes the hand-over file as it starts, so the job is not carried out again on
    // the next start.
    EXPECT_FALSE(fs::exists(handOver));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "3.00");
}

TEST_F(AppProjectTest, TreeHasGroupFourteenOnlyForExtendedModels)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 16u); // project, parameter, groups 00 to 13
    // The tree label loaded from the resources is absent for the plain model and present for the
    // extended model below.
    EXPECT_EQ(FindTreeItem(wxString::FromUTF8(LoadResString(61641))), nullptr);
    EXPECT_TRUE(IsEnabled(ID_GROUP_13));
    EXPECT_FALSE(IsEnabled(ID_GROUP_14));

    NewProject(kExtendedModel); // replaces the unmodified project without a question
    EXPECT_EQ(Doc()->m_nModelCode, 0x110044E);
    // One tree item more than for the plain model: 17 against 16.
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 17u);
    EXPECT_NE(FindTreeItem(wxString::FromUTF8(LoadResString(61641))), nullptr);
    EXPECT_TRUE(IsEnabled(ID_GROUP_14));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{});
}

TEST_F(AppProjectTest, ReadAndGroupCommandsNeedAProjectWindowEvenWhenConnected)
{
    ASSERT_TRUE(Start());
    // Connected in the session's eyes only: nothing is sent.
    Frame().Session().m_bConnected = 1;
    // The casts to int let the braced list hold command ids of any enum type.
    for (int id : {int(ID_READ), int(ID_WRITE), int(ID_GROUP_00), int(ID_GROUP_13)})
        EXPECT_FALSE(IsEnabled(id)) << id;
    EXPECT_TRUE(IsEnabled(ID_KEYPAD)) << "the live windows need no project";
    NewProject(kPlainModel);
    for (int id : {int(ID_READ), int(ID_WRITE), int(ID_GROUP_00), int(ID_GROUP_13)})
        EXPECT_TRUE(IsEnabled(id)) << id;
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(Documents().empty());
    for (int id : {int(ID_READ), int(ID_WRITE), int(ID_GROUP_00), int(ID_GROUP_13)})
        EXPECT_FALSE(IsEnabled(id)) << id;
    // Reset so the rest of the run does not treat the session as connected.
    Frame().Session().m_bConnected = 0;
}

TEST_F(AppProjectTest, ProjectFileDialogsHaveATitleAndOpenInDocumentsOrTheProjectsFolder)
{
    ASSERT_TRUE(Start());
    // The folder must exist before SaveProject can write into it.
    fs::create_directories(m_home + "projects");
    std::string path = SaveProject("projects/first.zrv", "5.00");
    ASSERT_EQ(m_choices.size(), 1u);
    EXPECT_EQ(m_choices[0].title, LoadResString(61928));
    EXPECT_TRUE(m_choices[0].folder.empty()) << "a new project has no folder yet";
    // With no folder in the request, StartFolderOf gives the folder the dialog would open in,
    // which must not be the working directory.
    const std::string documents = StartFolderOf(m_choices[0]);
    EXPECT_NE(documents, fs::current_path().string());
    // rfind with a start position of 0 is a starts-with test. m_home without its trailing slash
    // must begin the path; for a home of /tmp/h/ the folder must begin with /tmp/h.
    EXPECT_EQ(documents.rfind(m_home.substr(0, m_home.size() - 1), 0), 0u) << documents << " is in the user's home";

    // An empty m_path makes the chooser answer Cancel, so Open only records its request.
    m_path.clear(); // cancelled
    Command(ID_FILE_OPEN);
    ASSERT_EQ(m_choices.size(), 2u);
    EXPECT_EQ(m_choices[1].title, LoadResString(61929));
    // Open starts in the folder of the last saved project, and that folder is also where the
    // dialog opens.
    EXPECT_EQ(fs::path(m_choices[1].folder), fs::path(m_home + "projects"));
    EXPECT_EQ(StartFolderOf(m_choices[1]), m_choices[1].folder);
}

TEST_F(AppProjectTest, TabAndMainTitleFollowTheProjectName)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    auto* child = Frame().GetActiveProjectFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTitle().utf8_string(), LoadResString(61458));
    // The main title is "D390 - " followed by the project's caption.
    EXPECT_EQ(Frame().GetTitle().utf8_string(), "D390 - " + LoadResString(61458));
    m_path = m_home + "named.zrv";
    Command(ID_FILE_SAVE);
    ASSERT_TRUE(fs::exists(m_path));
    // After the first save, both titles show the file name without its folder.
    EXPECT_EQ(child->GetTitle(), "named.zrv");
    EXPECT_EQ(Frame().GetTitle(), "D390 - named.zrv");
    Command(ID_FILE_CLOSE);
    // With no project the main title is the bare program name.
    EXPECT_EQ(Frame().GetTitle(), "D390");
}

TEST_F(AppProjectTest, ListKeepsItsColumnWidthsAndScrollsSideways)
{
    ASSERT_TRUE(Start());
    // Leaving the maximized state lets the 900 by 700 size take effect.
    Frame().Maximize(false);
    Frame().SetSize(900, 700);
    NewProject(kPlainModel);
    wxDataViewCtrl* list = View()->GetList();
    // Repeated yields let the resize and layout events reach the list before the widths are
    // measured.
    for (int round = 0; round < 20; ++round)
        wxYield();
    // Columns 1 to 3 keep widths of 660, 80 and 80, which sum to 820 pixels.
    EXPECT_EQ(list->GetColumn(1)->GetWidth(), 660);
    EXPECT_EQ(list->GetColumn(2)->GetWidth(), 80);
    EXPECT_EQ(list->GetColumn(3)->GetWidth(), 80);
    // The later scroll checks only mean something when the client area is narrower than the 820
    // pixels of those columns.
    ASSERT_LT(list->GetClientSize().x, 820) << "the columns do not fit in a 900-pixel window with the tree";
    // The list's native handle is treated as a GtkScrolledWindow, so its horizontal adjustment and
    // scrollbar policy can be read.
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(list->GetHandle());
    GtkAdjustment* sideways = gtk_scrolled_window_get_hadjustment(scrolled);
    // The horizontal adjustment's upper bound is the scrollable width; at 820 or more, every
    // column can be scrolled into view.
    EXPECT_GE(gtk_adjustment_get_upper(sideways), 820.0) << "the whole width can be scrolled to";
    GtkPolicyType horizontal, vertical;
    gtk_scrolled_window_get_policy(scrolled, &horizontal, &vertical);
    // Neither NEVER nor EXTERNAL, so GTK may show a horizontal scrollbar (AUTOMATIC or ALWAYS).
    EXPECT_NE(horizontal, GTK_POLICY_NEVER);
    EXPECT_NE(horizontal, GTK_POLICY_EXTERNAL);
}

TEST_F(AppProjectTest, ProjectCommandsOfTheToolbarAreOffWithoutAProject)
{
    ASSERT_TRUE(Start());
    // Commands that need an open project; each is checked off before New and on after it.
    const int projectCommands[] = {ID_FILE_SAVE, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_COMPARE, ID_CONNECT};
    for (int id : projectCommands)
        EXPECT_FALSE(IsEnabled(id)) << id;
    EXPECT_TRUE(IsEnabled(ID_FILE_NEW));
    EXPECT_TRUE(IsEnabled(ID_FILE_OPEN));
    NewProject(kPlainModel);
    for (int id : projectCommands)
        EXPECT_TRUE(IsEnabled(id)) << id;
    // Connected: Connect stays on, its dialog holds the only Disconnect.
    Frame().Session().m_bConnected = 1;
    EXPECT_TRUE(IsEnabled(ID_CONNECT));
    Frame().Session().m_bConnected = 0;
}

TEST_F(AppProjectTest, TreeClickListsOneGroupWithItsHeading)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    CD390DocData& doc = *Doc();
    // The full list's row count, used to check that choosing the parameter root brings all rows
    // back.
    int allRows = View()->GetListModel()->GetRowCount();

    ChooseTreeItem(wxString::FromUTF8(LoadResString(61626))); // group 02
    EXPECT_EQ(View()->m_nSelGroup, 2);
    int defined = 0;
    // Counts the positions of group 02 that are marked as defined; each gets one row. With 10
    // defined, the filtered list has 11 rows, heading included.
    for (int item = 0; item < kItemCount; ++item)
        defined += doc.m_Defined[2][item] ? 1 : 0;
    ASSERT_EQ(View()->GetListModel()->GetRowCount(), 1 + defined);
    // Headings are indented by two spaces and parameter labels by four, and row 1 is the first
    // parameter of the group.
    EXPECT_EQ(ListText(0, 1), "  " + doc.m_Groups[2].m_strName);
    EXPECT_TRUE(View()->GetListModel()->IsHeadingRow(0));
    EXPECT_EQ(ListText(1, 1), "    " + doc.m_Groups[2].m_Params[0].m_strLabel);

    ChooseTreeItem(wxString::FromUTF8(LoadResString(61459))); // "Parameter"
    // A selected group of -1 means no group filter, so every group is listed again.
    EXPECT_EQ(View()->m_nSelGroup, -1);
    EXPECT_EQ(View()->GetListModel()->GetRowCount(), allRows);
}

TEST_F(AppProjectTest, ListColoursChangedValuesAndHeadings)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    CD390DocData& doc = *Doc();
    CParamListModel& model = *View()->GetListModel();
    doc.m_Changed[0][1] = 1; // the second shown parameter of group 00: row 2
    wxDataViewItemAttr attr;
    EXPECT_TRUE(model.GetAttrByRow(2, CParamListModel::kColumnValue, attr));
    // A changed value gets a green background (0, 0xF0, 0) in the value column.
    EXPECT_EQ(attr.GetBackgroundColour(), wxColour(0, 0xF0, 0));
    wxDataViewItemAttr unchanged;
    // No attribute is returned for an unchanged row, so it keeps the list's default look.
    EXPECT_FALSE(model.GetAttrByRow(1, CParamListModel::kColumnValue, unchanged));
    wxDataViewItemAttr name;
    // Only the value column marks a change; the name column of the same row is left plain.
    EXPECT_FALSE(model.GetAttrByRow(2, CParamListModel::kColumnName, name));
    wxDataViewItemAttr heading;
    EXPECT_TRUE(model.GetAttrByRow(0, CParamListModel::kColumnName, heading));
    // Heading rows get red text in the name column.
    EXPECT_EQ(heading.GetColour(), wxColour(0xFF, 0, 0));
    // IsParamChangedByRow maps a list row to its parameter; a heading row counts as unchanged.
    EXPECT_EQ(Frame().IsParamChangedByRow(2), 1);
    EXPECT_EQ(Frame().IsParamChangedByRow(0), 0);

    // One group shown: its heading is row 0 again, and the marks follow.
    doc.m_Changed[3][0] = 1;
    // With only group 03 listed, row 0 is its heading and row 1 is item 0, so the mark set on
    // m_Changed[3][0] moves to row 1.
    ChooseTreeItem(wxString::FromUTF8(LoadResString(61627))); // group 03
    ASSERT_EQ(View()->m_nSelGroup, 3);
    EXPECT_EQ(Frame().IsParamChangedByRow(0), 0);
    EXPECT_EQ(Frame().IsParamChangedByRow(1), 1);
    EXPECT_EQ(Frame().IsParamChangedByRow(2), 0);
    wxDataViewItemAttr first;
    EXPECT_TRUE(model.GetAttrByRow(1, CParamListModel::kColumnValue, first));
}

TEST_F(AppProjectTest, EditorOpensOnTheClickedRowAndStoresTheGroup)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    CD390DocData& doc = *Doc();
    int row = -1;
    int seen = -1;
    // The first parameter row under the third heading: group 02, position 0.
    std::vector<int> headings;
    // Records every heading row of the full list, so the row under the third heading can be found
    // without knowing how many rows each group has.
    for (int r = 0; r < View()->GetListModel()->GetRowCount(); ++r) {
        if (View()->GetListModel()->IsHeadingRow(r))
            headings.push_back(r);
    }
    ASSERT_GE(headings.size(), 3u);
    row = headings[2] + 1;
    m_editor = [&](CParamGroupDlg& editor) {
        // Encodes group and item as group*100+item, so the expected 200 means group 2, item 0.
        seen = editor.m_nGroup * 100 + editor.m_nItem;
        // An ASSERT inside the lambda only leaves the lambda; the test itself goes on.
        ASSERT_NE(editor.Notebook(), nullptr);
        auto* edit = wxDynamicCast(editor.PagePanel(0)->FindWindow(1034), wxTextCtrl); // 02-00
        ASSERT_NE(edit, nullptr);
        edit->SetValue("1.5");
        Click(&editor, wxID_OK);
    };
    View()->OpenEditorAtRow(row);
    EXPECT_EQ(seen, 200);
    // OK stores the text as entered, marks the parameter changed and marks the document modified.
    EXPECT_EQ(doc.m_Groups[2].m_Params[0].m_strValue, "1.5");
    EXPECT_EQ(doc.m_Changed[2][0], 1u);
    // The value column shows the stored value with a two-space indent.
    EXPECT_EQ(ListText(row, 3), "  1.5");
    EXPECT_TRUE(Documents()[0]->IsModified());

    // A heading row and row 0 open nothing.
    m_editor = [](CParamGroupDlg&) { ADD_FAILURE() << "the editor must not open"; };
    View()->OpenEditorAtRow(headings[2]);
    View()->OpenEditorAtRow(0);
    // The row count is one past the last row, so it must also open nothing.
    View()->OpenEditorAtRow(View()->GetListModel()->GetRowCount());
}

TEST_F(AppProjectTest, CancelledSaveKeepsTheOpenProject)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    wxDocument* first = Documents()[0];
    first->Modify(true);

    // New: Yes to the save question, then Cancel in the file dialog.
    m_messages.Answer(IDYES);
    m_path.clear();
    m_modelDialogs = 0;
    Command(ID_FILE_NEW);
    // No model dialog was shown, so the cancelled save stopped New before it replaced anything.
    EXPECT_EQ(m_modelDialogs, 0);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0], first);
    // The plain model's 16 tree items are still there.
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 16u);

    // Close: Cancel in the question keeps project and tree.
    m_messages.Answer(IDCANCEL);
    // Cancel in the save question leaves both the document and the tree in place.
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 16u);

    // Close: No closes without saving.
    m_messages.Answer(IDNO);
    // No discards the edit and closes, emptying the tree.
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 0u);
}

TEST_F(AppProjectTest, AFailedSaveKeepsTheOpenProjectForNewOpenAndRecent)
{
    ASSERT_TRUE(Start());
    const std::string other = SaveProject("other.zrv", "1.00");
    Command(ID_FILE_CLOSE);
    const std::string own = SaveProject("own.zrv", "2.00");
    wxDocument* open = Documents()[0];
    // The project's own file cannot be written: a folder stands in its place.
    fs::remove(own);
    fs::create_directory(own);
    // The list holds own.zrv as entry 0 and other.zrv as entry 1; the ID_FILE_MRU_FILE1 + 1 case
    // below opens entry 1.
    ASSERT_EQ(m_app->m_pRecentFileList->GetCount(), 2);
    ASSERT_EQ(m_app->m_pRecentFileList->GetEntry(1), other);

    struct Case {
        int command;
        const char* why;
    };
    const Case cases[] = {
        {ID_FILE_OPEN, "Open"},
        {ID_FILE_MRU_FILE1 + 1, "a recent project"},
        {ID_FILE_NEW, "New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Marked modified again in each round, so every command raises the save question.
        open->Modify(true);
        m_messages.Clear();
        m_messages.Answer(IDYES);
        // A failed save forgets the path: the next save asks for one, and
        // the user picks the same unwritable place.
        m_path = own;
        m_modelDialogs = 0;
        Command(c.command);
        ASSERT_EQ(Documents().size(), 1u);
        // The same document object survives the command, so nothing was replaced or reopened.
        ASSERT_EQ(Documents()[0], open);
        EXPECT_TRUE(open->IsModified());
        ASSERT_NE(Doc(), nullptr);
        EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "2.00");
        EXPECT_EQ(Frame().m_wndTree->GetCount(), 16u);
        EXPECT_EQ(m_modelDialogs, 0);
        // At least two messages: the save question and the report that the save failed.
        EXPECT_GE(m_messages.Texts().size(), 2u) << "the question and the failure are shown";
        // The recent entry of the project not opened stays.
        ASSERT_EQ(m_app->m_pRecentFileList->GetCount(), 2);
        EXPECT_EQ(m_app->m_pRecentFileList->GetEntry(1), other);
    }
    open->Modify(false);
}

TEST_F(AppProjectTest, EveryRecentEntryOpensItsProject)
{
    ASSERT_TRUE(Start());
    std::vector<std::string> paths;
    // Eight projects, each saved and then closed; only after a close does the next New need no
    // question.
    for (int i = 1; i <= 8; ++i) {
        paths.push_back(SaveProject("p" + std::to_string(i) + ".zrv", std::to_string(i) + ".00"));
        Command(ID_FILE_CLOSE);
    }
    ASSERT_EQ(m_app->m_pRecentFileList->GetCount(), 8);
    // Newest first: the sixth entry is the third project saved.
    EXPECT_EQ(m_app->m_pRecentFileList->GetEntry(5), paths[2]);
    // The sixth recent command (base + 5) opens entry 5.
    Command(ID_FILE_MRU_FILE1 + 5);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "3.00");
    // Opening a project moves its entry to the front of the list.
    EXPECT_EQ(m_app->m_pRecentFileList->GetEntry(0), paths[2]);
    // The last entry too, replacing the open project.
    Command(ID_FILE_MRU_FILE1 + 7);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "1.00");
}

TEST_F(AppProjectTest, GroupCommandsOpenTheEditorOnTheirGroup)
{
    ASSERT_TRUE(Start());
    NewProject(kExtendedModel);
    std::vector<std::pair<int, int>> opened; // group, item
    m_editor = [&](CParamGroupDlg& editor) {
        // Each editor that opens records its group and item, then is cancelled both by the Cancel
        // handler and by an explicit return code.
        opened.push_back({editor.m_nGroup, editor.m_nItem});
        Click(&editor, wxID_CANCEL);
        editor.SetReturnCode(wxID_CANCEL);
    };
    // kGroupCommands is indexed by group number, so command i must open the editor on group i.
    for (int group = 0; group < 15; ++group)
        Command(kGroupCommands[group]);
    ASSERT_EQ(opened.size(), 15u);
    for (int group = 0; group < 15; ++group) {
        EXPECT_EQ(opened[static_cast<std::size_t>(group)].first, group);
        // An item of -1 means the editor was opened on the group as a whole rather than on a list
        // row.
        EXPECT_EQ(opened[static_cast<std::size_t>(group)].second, -1);
    }
    EXPECT_FALSE(Documents()[0]->IsModified()) << "a cancelled editor stores nothing";
}

TEST_F(AppProjectTest, AnEditStoredOnAnyRoadIntoTheEditorIsAskedAboutOnClose)
{
    ASSERT_TRUE(Start());
    // The menu's group command, and the list's activation (double click or
    // Enter on a row), each followed by OK on a changed value.
    const std::function<void()> roads[] = {
        [this] { Command(kGroupCommands[0]); },
        [this] {
            wxDataViewCtrl* list = View()->GetList();
            // An activation on row 1 of the full list is what a double click or Enter on that row
            // sends.
            wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, list, View()->GetListModel()->GetItem(1));
            list->ProcessWindowEvent(activated);
        },
    };
    for (const auto& road : roads) {
        NewProject(kPlainModel);
        ASSERT_FALSE(Documents()[0]->IsModified());
        m_editor = [](CParamGroupDlg& editor) {
            ASSERT_NE(editor.Notebook(), nullptr);
            auto* direction = wxDynamicCast(editor.PagePanel(0)->FindWindow(1025), wxChoice); // 00-01
            ASSERT_NE(direction, nullptr);
            // The second entry of the choice is picked, and the value column then shows "  1".
            direction->SetSelection(1);
            Click(&editor, wxID_OK);
        };
        road();
        EXPECT_EQ(View()->GetListModel()->GetItemText(1, CParamListModel::kColumnValue), "  1");
        EXPECT_TRUE(Documents()[0]->IsModified());
        // Close asks before the edit is dropped; Cancel keeps it.
        m_messages.Answer(IDCANCEL);
        Command(ID_FILE_CLOSE);
        // Exactly one message was shown: the save question, loaded from the resources.
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61536)});
        ASSERT_EQ(Documents().size(), 1u);
        m_messages.Clear();
        // Clearing the flag lets the second Close go through without a question, ready for the
        // next road.
        Documents()[0]->Modify(false);
        Command(ID_FILE_CLOSE);
        ASSERT_TRUE(Documents().empty());
    }
}

TEST_F(AppProjectTest, MonitorCommandsRunTheirWindowsWithTheConnectedStations)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    Frame().Session().m_bConnected = 1;
    // Two connected stations, so each station choice must list two entries with "9" second.
    Frame().Session().m_Stations = {3, 9};
    EXPECT_TRUE(IsEnabled(ID_KEYPAD));
    EXPECT_TRUE(IsEnabled(ID_MONITOR_STATUS));
    // The live windows run modal to the main frame (not ShowModal); the frame
    // is disabled while they are open and they are gone afterwards.
    const struct {
        int command;
        int windowId;
        int stationId;
    } cases[] = {{ID_KEYPAD, 146, 1074}, {ID_MONITOR_CONTROL, 171, 1477}, {ID_MONITOR_STATUS, 189, 1025}};
    for (const auto& c : cases) {
        bool seen = false;
        // CallAfter runs once the window's modal run is pumping events, so the checks happen while
        // the window is open, and Close ends that run.
        Frame().CallAfter([&] {
            wxWindow* window = wxWindow::FindWindowById(c.windowId);
            ASSERT_NE(window, nullptr) << c.command;
            seen = true;
            EXPECT_FALSE(Frame().IsEnabled());
            auto* stations = dynamic_cast<wxChoice*>(window->FindWindow(c.stationId));
            EXPECT_NE(stations, nullptr) << c.command;
            if (stations) {
                EXPECT_EQ(stations->GetCount(), 2u);
                EXPECT_EQ(stations->GetString(1), "9");
            }
            window->Close();
        });
        // Returns only after the window has closed, so the checks below see the frame enabled
        // again and the window gone.
        Command(c.command);
        // seen shows that the deferred check ran, which it could only do while the window existed.
        EXPECT_TRUE(seen) << c.command;
        EXPECT_TRUE(Frame().IsEnabled());
        EXPECT_EQ(wxWindow::FindWindowById(c.windowId), nullptr) << c.command;
    }
    Frame().Session().m_bConnected = 0;
}

TEST_F(AppProjectTest, GraphWatchRunsTheRecorderModalToTheFrameWithTheConnectedStations)
{
    ASSERT_TRUE(Start());
    NewProject(kExtendedModel);
    Frame().Session().m_bConnected = 1;
    Frame().Session().m_Stations = {3, 9};
    ASSERT_TRUE(IsEnabled(ID_GRAPH_WATCH));
    bool seen = false;
    wxTheApp->CallAfter([&]() {
        // Searches the top-level windows for the recorder dialog, since no fixed window id is used
        // here.
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* graph = dynamic_cast<CGraphDlg*>(window)) {
                seen = graph->IsShown();
                EXPECT_FALSE(Frame().IsEnabled()) << "the main frame waits while the recorder runs";
                // The recorder starts on the first of the connected stations, 3.
                EXPECT_EQ(graph->Recorder().m_nStation, 3);
                graph->Close();
            }
        }
    });
    Command(ID_GRAPH_WATCH);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Frame().IsEnabled());
    Frame().Session().m_bConnected = 0;
}

TEST_F(AppProjectTest, ClosingTheProjectWindowEmptiesTheTreeOnlyOnceItClosed)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    Documents()[0]->Modify(true);
    CChildFrame* child = Frame().GetActiveProjectFrame();
    ASSERT_NE(child, nullptr);

    m_messages.Answer(IDCANCEL);
    // Close goes through the save question; Cancel keeps the document, and the tree keeps its 16
    // items.
    child->Close();
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 16u);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61536)});

    m_messages.Answer(IDNO);
    child->Close();
    // After the No answer, the pending events are processed before checking, since the document
    // and tree are expected gone only once the window has closed.
    m_app->ProcessPendingEvents();
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 0u);
}

TEST_F(AppProjectTest, AProjectThatFailsToOpenLeavesTheOpenOneWithItsTree)
{
    ASSERT_TRUE(Start());
    std::string good = SaveProject("good.zrv", "4.00");
    std::string damaged = m_home + "damaged.zrv";
    // A two-byte file that cannot be read as a project.
    std::ofstream(damaged, std::ios::binary) << "\x0d\x00"; // ends inside the version field
    m_path = damaged;
    m_messages.Clear();
    Command(ID_FILE_OPEN);
    EXPECT_FALSE(m_messages.Texts().empty()) << "the failed open is reported";
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "4.00");
    // The open project keeps its path, its value and its tree after the failed open.
    EXPECT_EQ(Doc()->m_strProjectPath, good);
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 16u);
}

TEST_F(AppProjectTest, CaptionAfterPreviewIsTheFileNameOrNewProject)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    wxWindow* child = View()->GetFrame();
    // The caption is overwritten as print preview does; OnUpdateFrameTitle must restore it.
    child->SetLabel("Print Preview");
    View()->OnUpdateFrameTitle();
    EXPECT_EQ(child->GetLabel(), "New Project");
    SaveProject("titled.zrv", "1.00");
    // The frame is fetched again after the save before its caption is checked.
    child = View()->GetFrame();
    child->SetLabel("Print Preview");
    View()->OnUpdateFrameTitle();
    EXPECT_EQ(child->GetLabel(), "titled.zrv");
}

TEST_F(AppProjectTest, CommandsFromTheProjectWindowsMenuReachTheFrameAndTheApplication)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    CChildFrame* child = Frame().GetActiveProjectFrame();
    ASSERT_NE(child->GetMenuBar(), nullptr);
    int editors = 0;
    m_editor = [&](CParamGroupDlg& editor) {
        ++editors;
        editor.SetReturnCode(wxID_CANCEL);
    };
    // Menu events sent from the project window: the group command must reach the editor, and New
    // must reach the application.
    for (int id : {int(ID_GROUP_00), int(ID_FILE_NEW)}) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(child);
        child->ProcessWindowEvent(event);
    }
    EXPECT_EQ(editors, 1);
    // Two model dialogs: the one from NewProject and the one from the menu's New.
    EXPECT_EQ(m_modelDialogs, 2) << "New from the project window's menu";
}

TEST_F(AppProjectTest, AProjectPathThatDoesNotOpenEndsTheStart)
{
    // Start returns false when the project named on the command line cannot be opened.
    EXPECT_FALSE(Start({"d390", m_home + "missing.zrv"}));
    EXPECT_FALSE(m_messages.Texts().empty()) << "the failed open is reported";
}

TEST_F(AppProjectTest, ClosingTheMainWindowAsksForAModifiedProject)
{
    ASSERT_TRUE(Start());
    NewProject(kPlainModel);
    Documents()[0]->Modify(true);
    m_messages.Answer(IDCANCEL);
    // Close returns false when Cancel in the save question vetoes it.
    EXPECT_FALSE(Frame().Close());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61536)});
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_FALSE(Frame().IsBeingDeleted());
}

TEST_F(AppProjectTest, AProjectFileDroppedOnTheWindowOpens)
{
    ASSERT_TRUE(Start());
    std::string path = SaveProject("dropped.zrv", "6.00");
    // A project is already open, so the dropped file must replace it.
    NewProject(kPlainModel);
    auto* target = dynamic_cast<wxFileDropTarget*>(Frame().GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString files;
    files.Add(wxString::FromUTF8(path));
    // The drop position has no bearing on the result; the call reports that the drop was taken.
    EXPECT_TRUE(target->OnDropFiles(10, 10, files));
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "6.00");
    EXPECT_EQ(Doc()->m_strProjectPath, path);
}

TEST_F(AppProjectTest, OpeningWhatIsNoProjectFileKeepsTheOpenProjectUnsavedEditsAndAll)
{
    ASSERT_TRUE(Start());
    const std::string saved = SaveProject("kept.zrv", "3.25");
    wxDocument* open = Documents()[0];
    Doc()->FindParam(0, 1)->m_strValue = "unsaved";
    open->Modify(true);
    // Each kind is put at the same path in turn, and opening it must leave the modified project
    // untouched.
    for (Hostile kind : {Hostile::Fifo, Hostile::LinkToDevZero, Hostile::LargeTail}) {
        SCOPED_TRACE(HostileName(kind));
        m_path = m_home + "named.zrv";
        // MakeHostile builds that kind at m_path from the saved project's bytes.
        ASSERT_TRUE(MakeHostile(kind, m_path, ReadFileBytes(saved)));
        FifoRescue rescue(m_path);
        m_messages.Clear();
        // No to the save question, so the modified project stays unsaved while the open is tried.
        m_messages.Answer(IDNO); // the open project is not saved first
        Command(ID_FILE_OPEN);
        EXPECT_FALSE(rescue.Rescued()) << "the open waited for a writer";
        ASSERT_EQ(Documents().size(), 1u);
        EXPECT_EQ(Documents()[0], open);
        EXPECT_TRUE(open->IsModified());
        EXPECT_EQ(Doc()->FindParam(0, 1)->m_strValue, "unsaved");
        EXPECT_EQ(Doc()->m_strProjectPath, saved);
        // The failed path does not take the front of the recent list.
        EXPECT_EQ(m_app->m_pRecentFileList->GetEntry(0), saved);
        ASSERT_EQ(m_messages.Texts().size(), 2u);
        // The second message, after the save question, starts with the path followed by " was not
        // read: it is ".
        EXPECT_EQ(m_messages.Texts()[1].rfind(m_path + " was not read: it is ", 0), 0u) << m_messages.Texts()[1];
        // Removed before the next kind is created at the same path.
        RemoveHostile(m_path);
    }
}
