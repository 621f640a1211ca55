/*
 * Checks the station dialogs, the write dialog's station list and the progress window against a
 * CDriveSession built on RecordingWindows. Dialogs run modally through a SetModalAnswer hook that
 * presses OK, so ShowModal returns without a user. Any message the dialogs show goes to
 * MessageRecorder, and the tests compare those texts with strings loaded from the same resources.
 * TearDown clears the hook so that one test's answer cannot reach a later test's ShowModal.
 */
#include "platform/resources/ResourceModule.h"
#include "session/DriveSession.h"
#include "view/ProgressDlg.h"
#include "view/ProgressWindowTransfer.h"
#include "view/ReadStationDlg.h"
#include "view/StationSelectDlg.h"
#include "shell/WriteDlg.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/RecordingWindows.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

class StationDialogsTest : public ::testing::Test {
protected:
    void TearDown() override { SetModalAnswer(nullptr); }
    // Sends the command event a real click would send straight to the control's handler. Radio
    // buttons get wxEVT_RADIOBUTTON because their handlers listen for that type. The id must name
    // a child of the dialog, since the window found is used without a null check.
    static void Click(wxWindow* dialog, int id)
    {
        wxWindow* button = dialog->FindWindow(id);
        wxCommandEvent click(button->IsKindOf(wxCLASSINFO(wxRadioButton)) ? wxEVT_RADIOBUTTON : wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // Runs the dialog modally, pressing OK (and returning what it returns).
    static int RunWithOK(wxDialog& dialog)
    {
        // The hook stands in for the modal loop. It presses OK and hands back whatever return code
        // the dialog's OK handling left, which ShowModal then returns.
        SetModalAnswer([](wxDialog* shown) {
            Click(shown, wxID_OK);
            return shown->GetReturnCode();
        });
        return dialog.ShowModal();
    }

    // m_windows is declared before m_session because the session is built with a reference to it,
    // and members are initialised in declaration order.
    RecordingWindows m_windows;
    CDriveSession m_session{m_windows};
    MessageRecorder m_messages;
};

} // namespace

// Stations {3, 17} appear in the combo as text, in order, with the first one preselected. The read
// dialog over the same session defaults to the first station, 3.
TEST_F(StationDialogsTest, ChoosersOfferConnectedStations)
{
    m_session.m_Stations = {3, 17};
    CStationSelectDlg select(nullptr, m_session);
    wxChoice* combo = wxDynamicCast(select.FindWindow(CStationSelectDlg::IDC_STATION), wxChoice);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(1), "17");
    EXPECT_EQ(combo->GetSelection(), 0);
    // The choice is taken from the combo only when the dialog is accepted, so before OK the dialog
    // reports -1.
    EXPECT_EQ(select.GetStation(), -1);
    combo->SetSelection(1);
    EXPECT_EQ(RunWithOK(select), wxID_OK);
    EXPECT_EQ(select.GetStation(), 17);

    CReadStationDlg read(nullptr, m_session);
    EXPECT_NE(read.FindWindow(CReadStationDlg::IDC_STATION), nullptr);
    EXPECT_EQ(RunWithOK(read), wxID_OK);
    EXPECT_EQ(read.GetStation(), 3);
}

// With no connected stations the combo is empty, OK is still accepted, and both dialogs report
// station 0.
TEST_F(StationDialogsTest, ChoosersWithoutStationsGiveZero)
{
    CStationSelectDlg select(nullptr, m_session);
    EXPECT_EQ(select.GetStationCombo()->GetCount(), 0u);
    EXPECT_EQ(RunWithOK(select), wxID_OK);
    EXPECT_EQ(select.GetStation(), 0);
    CReadStationDlg read(nullptr, m_session);
    EXPECT_EQ(RunWithOK(read), wxID_OK);
    EXPECT_EQ(read.GetStation(), 0);
}

// The edit starts from m_strStations and turns the accepted list into m_Stations. Choosing IDC_ALL
// disables the edit and yields {0}. Neither path shows a message.
TEST_F(StationDialogsTest, WriteDialogTakesConnectedStationsOrBroadcast)
{
    m_session.m_Stations = {1, 2, 5};
    m_session.m_strStations = "1,2";
    CWriteDlg dialog(nullptr, m_session);
    auto* edit = wxDynamicCast(dialog.FindWindow(CWriteDlg::IDC_STATIONS), wxTextCtrl);
    EXPECT_EQ(edit->GetValue(), "1,2");
    edit->AppendText("a"); // refused: the text stays
    EXPECT_EQ(edit->GetValue(), "1,2");
    edit->AppendText(",5");
    EXPECT_EQ(edit->GetValue(), "1,2,5");
    EXPECT_EQ(RunWithOK(dialog), wxID_OK);
    EXPECT_EQ(dialog.m_Stations, (std::vector<int>{1, 2, 5}));

    CWriteDlg all(nullptr, m_session);
    // SetValue raises no event, so Click has to follow it to run the dialog's radio handler.
    wxDynamicCast(all.FindWindow(CWriteDlg::IDC_ALL), wxRadioButton)->SetValue(true);
    Click(&all, CWriteDlg::IDC_ALL);
    EXPECT_FALSE(all.FindWindow(CWriteDlg::IDC_STATIONS)->IsEnabled());
    EXPECT_EQ(RunWithOK(all), wxID_OK);
    EXPECT_EQ(all.m_Stations, std::vector<int>{0});
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Each bad list (empty, a station that is not connected, a duplicate) must give exactly one
// message, and OK must not end the dialog.
TEST_F(StationDialogsTest, WriteDialogStaysOpenOnBadLists)
{
    m_session.m_Stations = {1};
    struct Case {
        const char* text;
        std::string message;
    } cases[] = {
        {"", LoadResString(61464)},
        {"4", FormatResString(61538, 4)},
        {"1,1", LoadResString(61467)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_messages.Clear();
        CWriteDlg dialog(nullptr, m_session);
        // ChangeValue sets the text without going through the character filter that refuses typed
        // input such as "a".
        wxDynamicCast(dialog.FindWindow(CWriteDlg::IDC_STATIONS), wxTextCtrl)->ChangeValue(c.text);
        Click(&dialog, wxID_OK);
        // The dialog is not shown modally here, so a return code still at 0 means the OK handler
        // did not end it.
        EXPECT_EQ(dialog.GetReturnCode(), 0); // still open
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(StationDialogsTest, ProgressWindowShowsHeading)
{
    CProgressDlg progress(nullptr);
    progress.m_strHeading = "Reading station 3";
    // The heading reaches the static text only through TransferDataToWindow. Constructing the
    // dialog does not show it.
    progress.TransferDataToWindow();
    auto* heading = wxDynamicCast(progress.FindWindow(CProgressDlg::IDC_HEADING), wxStaticText);
    EXPECT_EQ(heading->GetLabel(), "Reading station 3");
    EXPECT_NE(progress.FindWindow(CProgressDlg::IDC_PROGRESS), nullptr);
    EXPECT_NE(progress.FindWindow(CProgressDlg::IDC_GROUP_TEXT), nullptr);
    EXPECT_FALSE(progress.IsShown());
}

TEST_F(StationDialogsTest, ProgressWindowHiddenAtOnceComesUpOnTheNextTransfer)
{
    // A transfer that fails at its first request shows the progress window and
    // hides it before the display has mapped it; the display's map notice comes
    // afterwards.
    wxFrame frame(nullptr, wxID_ANY, "d390", wxPoint(50, 50), wxSize(600, 400));
    frame.Show();
    // Gives the event loop 200 ms so the frame is on screen before the dialog and the transfer are
    // built over it.
    PumpUntil(nullptr, 200);
    CProgressDlg dialog(&frame);
    CProgressWindowTransfer progress(&frame, &dialog);
    GtkWidget* widget = dialog.GetHandle();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Show and Hide come back to back with no event pumping between them, so the display's map
        // notice arrives only after the hide.
        progress.ShowWithHeading("Reading...");
        progress.Hide();
        PumpUntil(nullptr, 300);
        // Both wx's flag and GTK's mapped state must agree that the window is hidden, even after
        // the late map notice has been processed.
        EXPECT_FALSE(progress.IsShown()) << "hidden, and off the screen";
        EXPECT_FALSE(gtk_widget_get_mapped(widget));

        // The next transfer brings it up.
        if (!progress.IsShown())
            progress.ShowWithHeading("Reading...");
        // PumpUntil reports whether the predicate turned true within 2000 ms.
        EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(widget) != 0; }, 2000))
            << "the window is on the screen while the next transfer runs";
        progress.Hide();
        // Waiting for the unmap makes each round start with the window off the screen.
        PumpUntil([&] { return !gtk_widget_get_mapped(widget); }, 2000);
    }
}
