// Boxes and dialogs modal to one window, answered later: a window's boxes
// come one after another, an answer runs as its window's work, and a window
// that hides or goes takes its boxes and dialogs with it, their answers
// dropped. Real toolkit boxes and dialogs, answered as their buttons answer.

#include "platform/windows/BoxOwnerCloseBox.h"
#include "platform/windows/MessageBox.h"
#include "platform/windows/WindowModal.h"
#include "platform/windows/WindowWork.h"
#include "platform/windows/WxMessageBox.h"
#include "tests/common/DesktopInput.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

namespace {

class WindowModalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWxMessageHandler();
        SetModalAnswer([](wxDialog*) { return static_cast<int>(wxID_NONE); });
        m_window = new wxFrame(nullptr, wxID_ANY, "live window", wxPoint(50, 50), wxSize(300, 200));
        CloseBoxWorksUnderBoxes(m_window);
        m_window->Show();
        PumpUntil([this] { return m_window->IsShownOnScreen(); }, 2000);
    }
    void TearDown() override
    {
        for (GtkWindow* box : ShownMessageBoxes())
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
        if (m_window)
            m_window->Destroy();
        PumpUntil(nullptr, 100);
        SetModalAnswer(nullptr);
        SetMessageHandler(nullptr);
    }

    std::vector<std::string> TextsUp()
    {
        std::vector<std::string> texts;
        for (GtkWindow* box : ShownMessageBoxes())
            texts.push_back(BoxText(box));
        return texts;
    }

    wxWeakRef<wxFrame> m_window;
};

class TextDialog : public wxDialog {
public:
    explicit TextDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "a dialog")
    {
        m_text = new wxTextCtrl(this, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_text, 0, wxALL, 10);
        sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL, 10);
        SetSizerAndFit(sizer);
    }
    wxTextCtrl* m_text;
};

void Press(wxDialog* dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->ProcessWindowEvent(click);
}

} // namespace

// A live window's message box does not wait, and its boxes come one by one,
// each once the one before it was answered; the answer runs as the window's
// work, so that a box it shows is the window's too.
TEST_F(WindowModalTest, ALiveWindowsBoxesComeOneAfterAnotherAndDoNotWait)
{
    std::vector<int> answers;
    bool secondRanAsTheWindows = false;
    {
        CMessageBoxOwner boxes(m_window);
        EXPECT_EQ(AfxMessageBox("first"), IDOK) << "a live window's box waited";
        ShowBoxModalTo(m_window, "second", MB_YESNO, [&](int answer) {
            answers.push_back(answer);
            secondRanAsTheWindows = CurrentWorkWindow() == m_window;
            AfxMessageBox("third");
        });
    }
    ASSERT_TRUE(PumpUntil([&] { return TextsUp() == std::vector<std::string>{ "first" }; }, 2000));
    gtk_dialog_response(GTK_DIALOG(ShownMessageBoxes().front()), GTK_RESPONSE_OK);
    ASSERT_TRUE(PumpUntil([&] { return TextsUp() == std::vector<std::string>{ "second" }; }, 2000));
    gtk_dialog_response(GTK_DIALOG(ShownMessageBoxes().front()), GTK_RESPONSE_NO);
    ASSERT_TRUE(PumpUntil([&] { return TextsUp() == std::vector<std::string>{ "third" }; }, 2000));
    EXPECT_EQ(answers, std::vector<int>{ IDNO });
    EXPECT_TRUE(secondRanAsTheWindows);
    // Its close box answers it as Esc would.
    gtk_dialog_response(GTK_DIALOG(ShownMessageBoxes().front()), GTK_RESPONSE_DELETE_EVENT);
    EXPECT_TRUE(PumpUntil([&] { return TextsUp().empty(); }, 2000));
}

// Whatever its buttons, a live window's box never waits: AfxMessageBox
// answers what Esc would at once, and AfxMessageBoxThen takes the answer
// once it is given. A box that says what a box of the same window up or
// waiting says is not asked again: a failure is told once. Yet every caller
// that asked it is answered when it is, in the order they asked, with the
// answer it was given.
TEST_F(WindowModalTest, ALiveWindowsBoxesNeverWaitAndTheSameBoxIsToldOnceAndAnswersEveryCaller)
{
    std::vector<int> answers;
    {
        CMessageBoxOwner boxes(m_window);
        EXPECT_EQ(AfxMessageBox("replace?", MB_YESNO), IDNO) << "a live window's question waited";
        AfxMessageBoxThen("failed", MB_OK, [&](int answer) { answers.push_back(answer); });
        AfxMessageBoxThen("failed", MB_OK, [&](int answer) { answers.push_back(100 + answer); });
        ShowBoxModalTo(m_window, "replace?", MB_YESNO, [&](int answer) { answers.push_back(200 + answer); });
        ShowBoxModalTo(m_window, "failed", MB_ICONERROR, [&](int answer) { answers.push_back(300 + answer); });
    }
    EXPECT_EQ(WindowModalsUp().size(), 3u) << "the same box was queued twice";
    EXPECT_TRUE(answers.empty()) << "an answer ran before its box was answered";
    const std::vector<std::string> order{ "replace?", "failed", "failed" };
    const int responses[] = { GTK_RESPONSE_YES, GTK_RESPONSE_OK, GTK_RESPONSE_OK };
    for (std::size_t k = 0; k < order.size(); ++k) {
        ASSERT_TRUE(PumpUntil([&] { return TextsUp() == std::vector<std::string>{ order[k] }; }, 2000)) << k;
        gtk_dialog_response(GTK_DIALOG(ShownMessageBoxes().front()), responses[k]);
    }
    EXPECT_TRUE(PumpUntil([&] { return TextsUp().empty() && WindowModalsUp().empty(); }, 2000));
    EXPECT_EQ(answers, (std::vector<int>{ 200 + IDYES, IDOK, 100 + IDOK, 300 + IDOK }));
}

// The window hides (its close) or goes: the box up and those waiting leave
// with it, and no answer runs, not even of a caller told by a box asked
// before.
TEST_F(WindowModalTest, AHiddenOrDestroyedWindowTakesItsBoxesAndTheirAnswers)
{
    for (bool destroy : { false, true }) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        if (!m_window) {
            m_window = new wxFrame(nullptr, wxID_ANY, "live window", wxPoint(50, 50), wxSize(300, 200));
            CloseBoxWorksUnderBoxes(m_window);
            m_window->Show();
        }
        int answered = 0;
        ShowBoxModalTo(m_window, "up", MB_OK, [&](int) { ++answered; });
        ShowBoxModalTo(m_window, "waiting", MB_OK, [&](int) { ++answered; });
        ShowBoxModalTo(m_window, "up", MB_OK, [&](int) { ++answered; });
        ShowBoxModalTo(m_window, "waiting", MB_OK, [&](int) { ++answered; });
        ASSERT_TRUE(PumpUntil([&] { return TextsUp() == std::vector<std::string>{ "up" }; }, 2000));
        if (destroy)
            m_window->Destroy();
        else
            m_window->Hide();
        EXPECT_TRUE(PumpUntil([&] { return TextsUp().empty() && WindowModalsUp().empty(); }, 2000));
        PumpUntil(nullptr, 100);
        EXPECT_EQ(answered, 0);
        if (!destroy)
            m_window->Destroy();
        PumpUntil(nullptr, 50);
    }
}

// Of the callers one box answers, those after a caller whose answer closed
// the window (hid it or destroyed it) are not answered: their window went.
TEST_F(WindowModalTest, AWindowClosedByOneCallersAnswerTakesTheLaterCallersAnswers)
{
    for (bool destroy : { false, true }) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        if (!m_window) {
            m_window = new wxFrame(nullptr, wxID_ANY, "live window", wxPoint(50, 50), wxSize(300, 200));
            CloseBoxWorksUnderBoxes(m_window);
            m_window->Show();
        }
        std::vector<std::string> ran;
        ShowBoxModalTo(m_window, "failed", MB_OK, [&](int) { ran.push_back("first"); });
        ShowBoxModalTo(m_window, "failed", MB_OK, [&, destroy](int) {
            ran.push_back("closing");
            if (destroy)
                m_window->Destroy();
            else
                m_window->Hide();
        });
        ShowBoxModalTo(m_window, "failed", MB_OK, [&](int) { ran.push_back("after"); });
        ASSERT_TRUE(PumpUntil([&] { return TextsUp() == std::vector<std::string>{ "failed" }; }, 2000));
        gtk_dialog_response(GTK_DIALOG(ShownMessageBoxes().front()), GTK_RESPONSE_OK);
        EXPECT_TRUE(PumpUntil([&] { return TextsUp().empty() && WindowModalsUp().empty(); }, 2000));
        EXPECT_EQ(ran, (std::vector<std::string>{ "first", "closing" }));
        if (!destroy)
            m_window->Destroy();
        PumpUntil([&] { return !m_window; }, 2000);
    }
}

// A dialog's answer is taken at its OK, with what it holds then; Cancel
// answers Cancel; and a dialog of a window that hides leaves unanswered.
TEST_F(WindowModalTest, ADialogIsAnsweredAtItsOkAndLeavesWithItsWindow)
{
    std::vector<std::string> taken;
    auto show = [&] {
        auto* dialog = new TWindowModal<TextDialog>(m_window);
        dialog->ShowThen([&taken, dialog](int answer) {
            taken.push_back(answer == wxID_OK ? dialog->m_text->GetValue().utf8_string() : "cancelled");
        });
        EXPECT_TRUE(dialog->IsShown());
        return wxWeakRef<wxDialog>(dialog);
    };
    wxWeakRef<wxDialog> first = show();
    static_cast<TextDialog*>(first.get())->m_text->ChangeValue("A");
    Press(first, wxID_OK);
    EXPECT_EQ(taken, std::vector<std::string>{ "A" }) << "the answer was not taken at OK";
    EXPECT_TRUE(PumpUntil([&] { return !first; }, 2000)) << "the dialog stayed";
    wxWeakRef<wxDialog> second = show();
    Press(second, wxID_CANCEL);
    EXPECT_EQ(taken, (std::vector<std::string>{ "A", "cancelled" }));
    wxWeakRef<wxDialog> third = show();
    m_window->Hide();
    EXPECT_TRUE(PumpUntil([&] { return !third; }, 2000));
    EXPECT_EQ(taken, (std::vector<std::string>{ "A", "cancelled" })) << "a dialog of a hidden window answered";
}
