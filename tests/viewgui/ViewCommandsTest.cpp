// The menu commands reach the project view's handlers: a project of our own
// small table in the running application, exported, imported, previewed and
// titled through the main frame's commands.

#include "controls/CJTreeCtrl.h"
#include "document/D390DocData.h"
#include "platform/windows/FileChooser.h"
#include "platform/resources/ResourceModule.h"
#include "platform/workbook/Workbook.h"
#include "res/CommandIds.h"
#include "session/DriveSession.h"
#include "tests/view/ExchangeTestSupport.h"
#include "tests/shellgui/AppFixture.h"
#include "view/D390View.h"
#include "view/ExchangeCommands.h"
#include "view/ExportFormatDlg.h"
#include "view/ParamListModel.h"
#include "view/PrintTitleDlg.h"

#include <wx/log.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

// Each test starts the running application and fills a fresh temporary folder with the plain
// model's definition file, an empty IntialParam.DAT and the exchange workbook template. It then
// creates a project through the application's own document template, with the file chooser
// answering every question with m_answer.
class ViewCommandsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Log output goes to standard error while the test runs; TearDown puts the previous target
        // back only after the fixture's own teardown has run.
        m_previousLog = wxLog::SetActiveTarget(&m_log);
        ASSERT_TRUE(Start());
        m_folder = MakeTempFolder();
        // These files are written before the document exists, because OnNewDocument below builds
        // the project from whatever m_strProgramFolder holds.
        WriteFileBytes(m_folder + "PARAM.DAT", PlainDefinitionFile());
        WriteFileBytes(m_folder + "IntialParam.DAT", "");
        CWorkbook templ;
        CParamExchange::MakeTemplate(templ);
        std::string error;
        ASSERT_TRUE(templ.Save(m_folder + "D390 Parameter.xlsx", error)) << error;
        // A new project of the application's own template, without the
        // model choice of File New, reading our own program folder.
        ASSERT_NE(m_app->m_pDocTemplate, nullptr);
        // The document is created with its view but not yet initialised, so the folder, model name
        // and model code can be set before the test calls OnNewDocument itself.
        wxDocument* doc = m_app->m_pDocTemplate->CreateDocument(wxEmptyString, wxDOC_NEW);
        ASSERT_NE(doc, nullptr);
        m_doc = dynamic_cast<CD390DocData*>(doc);
        ASSERT_NE(m_doc, nullptr);
        m_doc->m_strProgramFolder = m_folder;
        m_doc->m_strModelName = "D390-1P2-Hxx";
        m_doc->m_nModelCode = kPlainModel;
        ASSERT_TRUE(doc->OnNewDocument());
        // An empty group list here would mean PARAM.DAT was not read, and every later step would
        // index m_Groups[0] on nothing.
        ASSERT_FALSE(m_doc->m_Groups.empty());
        m_view = dynamic_cast<CD390View*>(doc->GetFirstView());
        ASSERT_NE(m_view, nullptr);
        // The view is made the active one so that the commands sent through the main frame are
        // handled by this project's view; the exchange handlers must exist before any import or
        // export command is sent.
        m_view->Activate(true);
        ASSERT_NE(m_view->GetExchangeCommands(), nullptr);
        // Returning true reports a chosen file; each test sets m_answer before the command that
        // asks, so one chooser serves export and import alike.
        SetFileChooser([this](const FileChoice&, std::string& path) {
            path = m_answer;
            return true;
        });
        // Messages raised while setting up are dropped, so each test compares only the messages
        // its own commands produce.
        m_messages.Clear();
    }
    void TearDown() override
    {
        // The chooser is removed before the application is torn down, because its lambda captures
        // this fixture.
        SetFileChooser(nullptr);
        AppFixture::TearDown();
        wxLog::SetActiveTarget(m_previousLog);
    }

    std::string m_folder;
    CD390DocData* m_doc = nullptr; // the application's project document
    CD390View* m_view = nullptr;
    // The path the replaced file chooser hands back to the application.
    std::string m_answer;
    wxLogStderr m_log;
    // Log target active before SetUp, restored in TearDown.
    wxLog* m_previousLog = nullptr;
};

// Installs an answer for the next modal dialog: it selects the radio button of the wanted format,
// e.g. kCsv selects IDC_CSV, and transfers the data out so the dialog's stored choice matches
// before returning OK. A missing button fails the test and cancels the dialog.
void AnswerFormat(int format)
{
    SetModalAnswer([=](wxDialog* dialog) -> int {
        int id = format == CExportFormatDlg::kCsv ? CExportFormatDlg::IDC_CSV : CExportFormatDlg::IDC_EXCEL;
        auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(id));
        EXPECT_NE(radio, nullptr);
        if (!radio)
            return wxID_CANCEL;
        radio->SetValue(true);
        dialog->TransferDataFromWindow();
        return wxID_OK;
    });
}

} // namespace

TEST_F(ViewCommandsTest, ExportAndImportThroughTheMenuCommands)
{
    AnswerFormat(CExportFormatDlg::kWorkbook);
    m_answer = m_folder + "project.xlsx";
    // The workbook export must report exactly one message, the success text.
    Command(ID_EXPORT_PARAMS);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Export success."});

    AnswerFormat(CExportFormatDlg::kCsv);
    m_answer = m_folder + "project.csv";
    Command(ID_EXPORT_PARAMS);
    // The CSV export begins with the model line; "Model:D390-1P2-Hxx" is 18 characters, hence the
    // substring length.
    EXPECT_EQ(ReadFileBytes(m_answer).substr(0, 18), "Model:D390-1P2-Hxx");

    ASSERT_FALSE(m_doc->m_Groups.empty());
    // The first value is changed, the modified flag cleared and the list emptied, so the import
    // afterwards must restore 0.5 from the workbook, set the flag itself and rebuild the list from
    // scratch.
    m_doc->m_Groups[0].m_Params[0].m_strValue = "edited";
    m_doc->SetModifiedFlag(false);
    m_view->GetListModel()->DeleteAllItems();
    m_messages.Clear();
    m_answer = m_folder + "project.xlsx";
    Command(ID_IMPORT_PARAMS);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Import success."});
    EXPECT_EQ(m_doc->m_Groups[0].m_Params[0].m_strValue, "0.5");
    EXPECT_TRUE(m_doc->IsModified());
    // The list is rebuilt: 15 group headings and 45 parameters.
    EXPECT_EQ(m_view->GetListModel()->GetRowCount(), 60);
}

TEST_F(ViewCommandsTest, ImportOfAnotherModelRebuildsTheProjectTree)
{
    // The S-family definition file is written so that the import can switch the project to that
    // family and find its group 14.
    WriteFileBytes(m_folder + "PARAMS.DAT", SFamilyDefinitionFile());
    // The tree is first built for the plain model: the project, parameter and group entries 00 to
    // 13, 16 in all.
    Frame().InitProjectTree(m_doc->m_nModelCode);
    ASSERT_EQ(Frame().m_wndTree->GetCount(), 16u) << "project, parameter, groups 00 to 13";
    m_answer = m_folder + "other.csv";
    // A CSV of the other model: model line, heading line, date and time line, then one value; its
    // model line is what makes the import change the project's model code.
    WriteFileBytes(m_answer, "Model:D390-1P2-SHxx\r\nParameter Name,Set Value\r\nDate: x,Time: y\r\n00-00a,1");
    Command(ID_IMPORT_PARAMS);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Import success."});
    EXPECT_EQ(m_doc->m_nModelCode, kSFamilyModel);
    // The other family has group 14: the tree offers it.
    EXPECT_EQ(Frame().m_wndTree->GetCount(), 17u);
}

TEST_F(ViewCommandsTest, PrintTitleAndPreviewThroughTheMenuCommands)
{
    // TransferDataToWindow fills the dialog from the project first, so only the name field differs
    // when the data are taken back out.
    SetModalAnswer([](wxDialog* dialog) -> int {
        EXPECT_EQ(dialog->GetTitle(), "Print Title Set");
        dialog->TransferDataToWindow();
        static_cast<wxTextCtrl*>(dialog->FindWindow(CPrintTitleDlg::IDC_NAME))->SetValue("Operator");
        dialog->TransferDataFromWindow();
        return wxID_OK;
    });
    Command(ID_PRINT_TITLE);
    EXPECT_EQ(m_doc->m_strPrintName, "Operator");
    EXPECT_TRUE(m_doc->IsModified());

    // The preview opens as its own top-level window; it is found among wxTopLevelWindows, closed,
    // and idle processing is run so that its destruction completes before the message check.
    Command(ID_FILE_PRINT_PREVIEW);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(window))
            preview = frame;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Close(true));
    m_app->ProcessIdle();
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(ViewCommandsTest, OpeningAnotherProjectIsRefusedWhileAutoRefreshRuns)
{
    // A project the user could open, were the reader not filling this one.
    m_doc->FindParam(0, 0)->m_strValue = "stored";
    // The saved file holds "stored" while the project in memory holds "live", so any way that did
    // open the file would show in the parameter's value.
    ASSERT_TRUE(m_doc->SaveProjectFile(m_folder + "other.zrv"));
    m_doc->FindParam(0, 0)->m_strValue = "live";
    m_doc->SetModifiedFlag(false);
    // Counts calls to the file chooser; a refusal must come before any file is asked for.
    int asked = 0;
    SetFileChooser([&](const FileChoice&, std::string& path) {
        ++asked;
        path = m_folder + "other.zrv";
        return true;
    });
    // The refusal text is read from the application's resources so the comparison uses the
    // program's own message.
    const std::string refused = LoadResString(61576);
    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"File Open", [&] { Command(ID_FILE_OPEN); }},
        // Refused, not failed: the entry stays in the recent list.
        {"a recent project", [&] { EXPECT_TRUE(m_app->OpenRecentProject(m_folder + "other.zrv")); }},
        {"a dropped file", [&] { EXPECT_FALSE(m_app->OpenDroppedProject(m_folder + "other.zrv")); }},
    };
    for (const auto& way : ways) {
        m_messages.Clear();
        // Auto-refresh is set only around each attempt and cleared before the checks, so an ASSERT
        // that stops the loop leaves the session with it off.
        m_app->m_pSession->m_bAutoRefresh = 1;
        way.open();
        m_app->m_pSession->m_bAutoRefresh = 0;
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{refused}) << way.how;
        EXPECT_EQ(asked, 0) << way.how << ": no file is asked for";
        // Whatever the way, exactly one document stays open, it is this project, and its value is
        // still the live one.
        ASSERT_EQ(m_app->m_pDocManager->GetDocuments().GetCount(), 1u) << way.how;
        EXPECT_EQ(m_app->m_pDocManager->GetDocuments().GetFirst()->GetData(), dynamic_cast<wxDocument*>(m_doc))
            << way.how;
        EXPECT_EQ(m_doc->FindParam(0, 0)->m_strValue, "live") << way.how;
    }

    // Once auto-refresh is off the same command opens the file.
    m_messages.Clear();
    // With auto-refresh off the same command asks once for the file and replaces the project:
    // still one document, now with the saved path and the stored value.
    Command(ID_FILE_OPEN);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(m_app->m_pDocManager->GetDocuments().GetCount(), 1u);
    auto* opened = dynamic_cast<CD390DocData*>(
        static_cast<wxDocument*>(m_app->m_pDocManager->GetDocuments().GetFirst()->GetData()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->m_strProjectPath, m_folder + "other.zrv");
    EXPECT_EQ(opened->FindParam(0, 0)->m_strValue, "stored");
}
