// File > Import through the project window: an import that was refused
// changed nothing, and so keeps the change marks of what the drive has not
// been sent; an import that was taken clears them.

#include "document/D390DocData.h"
#include "document/ModelSelectDlg.h"
#include "platform/windows/FileChooser.h"
#include "res/CommandIds.h"
#include "shell/ChildFrame.h"
#include "tests/common/FileBytes.h"
#include "tests/common/HostileFiles.h"
#include "tests/shellgui/AppFixture.h"
#include "view/D390View.h"
#include "view/ParamExchange.h"
#include "view/ParamListModel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>

#include <fstream>
#include <functional>

namespace {

// The exact colour the list gives a changed value's background; ShownChanged matches it channel
// for channel.
const wxColour kChangedGreen(0, 0xF0, 0);

class ImportMarksTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Every save is declined. An open is given m_path, and an empty m_path counts as the user
        // cancelling the chooser.
        SetFileChooser([this](const FileChoice& choice, std::string& path) {
            if (choice.save)
                return false;
            path = m_path;
            return !path.empty();
        });
        // Only the model chooser is answered: "D390-2P2-Hxx" is selected and its OK button is run
        // through its own handler, so the return code is whatever that handler set. Every other
        // dialog is cancelled.
        SetModalAnswer([](wxDialog* dialog) {
            auto* models = dynamic_cast<CModelSelectDlg*>(dialog);
            if (!models)
                return int(wxID_CANCEL);
            wxDynamicCast(models->FindWindow(CModelSelectDlg::IDC_MODEL), wxChoice)->SetStringSelection("D390-2P2-Hxx");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(models->FindWindow(wxID_OK));
            models->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
            return models->GetReturnCode();
        });
    }
    void TearDown() override
    {
        // The chooser installed in SetUp captures this fixture, so it is removed once the fixture
        // is torn down.
        AppFixture::TearDown();
        SetFileChooser(nullptr);
    }

    // Assumes a project view is active; the test checks GetActiveProjectView before anything calls
    // this.
    CD390View& View() { return *Frame().GetActiveProjectView(); }
    CD390DocData& Doc() { return *View().GetDocData(); }

    // Whether the list shows row's set value on the changed colour.
    bool ShownChanged(unsigned row)
    {
        wxDataViewItemAttr attr;
        // False when the model reports no attribute for the row, even if a colour would match.
        return View().GetListModel()->GetAttrByRow(row, CParamListModel::kColumnValue, attr)
               && attr.GetBackgroundColour() == kChangedGreen;
    }

    void Import(const std::string& path)
    {
        m_path = path;
        // Cleared first so that the count and order of messages reflect this import alone.
        m_messages.Clear();
        Command(ID_IMPORT_PARAMS);
    }

    std::string m_path;
};

} // namespace

TEST_F(ImportMarksTest, ARefusedImportKeepsTheMarksAndATakenOneClearsThem)
{
    ASSERT_TRUE(Start());
    Command(ID_FILE_NEW);
    ASSERT_NE(Frame().GetActiveProjectView(), nullptr);

    // A good file of this project, then an edit of 00-01 that the drive has
    // not been sent (row 2 of the list: the heading, 00-00, 00-01).
    const std::string good = m_home + "good.csv";
    // Exported before the edit, this file holds the values the import would restore.
    ASSERT_TRUE(CParamExchange(Frame().Session(), Doc()).ExportCsv(good));
    const std::string goodBytes = ReadFileBytes(good);
    Doc().FindParam(0, 1)->m_strValue = "7.5";
    // The value and its change flag are set together, then the list is refilled so the mark shows.
    Doc().m_Changed[0][1] = 1;
    View().FillParamList();
    ASSERT_TRUE(ShownChanged(2));

    struct Refused {
        const char* what;
        std::function<bool(const std::string&)> make;
    };
    const Refused refused[] = {
        {"a FIFO", [&](const std::string& path) { return MakeHostile(Hostile::Fifo, path, goodBytes); }},
        {"a device", [&](const std::string& path) { return MakeHostile(Hostile::LinkToDevZero, path, goodBytes); }},
        {"a file too large", [&](const std::string& path) { return MakeHostile(Hostile::LargeTail, path, goodBytes); }},
        {"a file with a bad line", [&](const std::string& path) {
             // Keeps the good content up to its final line break and appends a line "no line", so
             // only the last line is malformed.
             std::ofstream(path, std::ios::binary) << goodBytes.substr(0, goodBytes.rfind("\r\n")) << "\r\nno line\r\n";
             return true;
         }},
    };
    for (const Refused& file : refused) {
        SCOPED_TRACE(file.what);
        const std::string path = m_home + "named.csv";
        ASSERT_TRUE(file.make(path));
        FifoRescue rescue(path);
        Import(path);
        // Rescued() being true would mean opening the FIFO blocked until a writer came.
        EXPECT_FALSE(rescue.Rescued()) << "the import waited for a writer";
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_EQ(m_messages.Texts()[0].find("Import success."), std::string::npos);
        EXPECT_EQ(Doc().FindParam(0, 1)->m_strValue, "7.5");
        EXPECT_EQ(Doc().m_Changed[0][1], 1u);
        EXPECT_TRUE(ShownChanged(2));
        // Removed so the next case can create its own file at the same path.
        RemoveHostile(path);
    }

    // Accepted, the import replaces the edited value and clears both the flag and the colour.
    Import(good);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Import success."});
    EXPECT_NE(Doc().FindParam(0, 1)->m_strValue, "7.5");
    EXPECT_EQ(Doc().m_Changed[0][1], 0u);
    EXPECT_FALSE(ShownChanged(2));
}
