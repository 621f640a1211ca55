// The editor's window under Xvfb: pages built from the tables, the filter on
// typed text, row buttons against the simulated drive, the keyboard, Enter
// and Esc.

#include "tests/editorgui/EditorWindowFixture.h"

#include "editor/GroupPagePanel.h"
#include "editor/ParamLabel.h"
#include "editor/SmallKeyboardDlg.h"
#include "link/ParamGroupIO.h"
#include "platform/a11y/Accessible.h"

#include <wx/button.h>

class EditorWindowTest : public EditorWindowFixture {
protected:
    static constexpr int kModel = 0x1100000 + 1202;

    void SetUp() override { MakeProject(kModel); }
};

// The row the user came from is red: a reader hears it with the row's control.
TEST_F(EditorWindowTest, TheRowFromTheListIsToldWithItsControl)
{
    // Item 22 of group 5 is the row the user came from, and the test expects it on the third tab
    // (index 2), so the marked row is looked for on page 2.
    CParamGroupDlg& editor = Open(5, 22);
    CGroupPagePanel* page = editor.PagePanel(2);
    int marked = 0;
    // Rows without a control are skipped because there is nothing for a reader to hear there.
    for (int r = 0; r < page->Model().RowCount(); ++r) {
        if (!page->Control(r))
            continue;
        // Comparing the description with IsMarked in both directions catches a marker on an
        // unmarked row as well as a missing one on the marked row.
        const bool told = GetAccessibleDescription(page->Control(r)).Contains("chosen in the parameter list");
        EXPECT_EQ(told, page->Label(r)->IsMarked()) << page->Label(r)->GetLabel();
        marked += told;
    }
    // Adding the bools counts the rows that carry the text, so exactly one row may be told.
    EXPECT_EQ(marked, 1);
}

TEST_F(EditorWindowTest, PagesAreBuiltFromTheTables)
{
    // Group 5 at item 22 is expected to give three tabs, the second titled with its parameter
    // range, and the third selected.
    CParamGroupDlg& editor = Open(5, 22);
    wxNotebook* tabs = editor.Notebook();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetId(), CParamGroupDlg::IDC_TAB);
    ASSERT_EQ(tabs->GetPageCount(), 3u);
    // The padding spaces are part of the expected title, so a change to how titles are padded
    // fails here.
    EXPECT_EQ(tabs->GetPageText(1), "    05-18 - 05-27    ");
    EXPECT_EQ(tabs->GetSelection(), 2);
    // The label with id 1017 starts with 05-30 and is marked, while its neighbour 1016 is not, so
    // only the item's row is red.
    auto* label = wxDynamicCast(editor.PagePanel(2)->FindWindow(1017), CParamLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsMarked());
    EXPECT_TRUE(label->GetLabel().StartsWith("05-30"));
    EXPECT_FALSE(wxDynamicCast(editor.PagePanel(2)->FindWindow(1016), CParamLabel)->IsMarked());
    EXPECT_FALSE(editor.FindWindow(CParamGroupDlg::IDC_TRANSMIT)->IsEnabled()); // no link at opening
    auto* list = wxDynamicCast(editor.PagePanel(0)->FindWindow(1025), wxChoice);
    ASSERT_NE(list, nullptr);
    // Entry 1 reads as the value number, a colon and its text, and the list's name must equal the
    // label of parameter 05-00 in the project.
    EXPECT_EQ(list->GetString(1), "1: special");
    EXPECT_EQ(list->GetName(), wxString::FromUTF8(m_doc.FindParam(5, 0)->m_strLabel));
    EXPECT_EQ(editor.PagePanel(0)->FindWindow(1006)->GetName(), "Write 05-01");
    // The edit starts from the value stored in the project.
    EXPECT_EQ(Edit(0, 1034)->GetValue(), wxString::FromUTF8(m_doc.FindParam(5, 1)->m_strValue));
}

TEST_F(EditorWindowTest, TypedTextPassesThroughTheFilterAndOkStores)
{
    // With no item given, group 6 opens on its first tab.
    CParamGroupDlg& editor = Open(6);
    wxTextCtrl* edit = Edit(0, 1034); // 06-01
    // SetValue runs through the filter. 599 passes, 599.01 is over the maximum of 599.00 and is
    // refused, so 599 stays. In 12.345 the third decimal is dropped, giving 12.34.
    edit->SetValue("599");
    edit->SetValue("599.01");
    EXPECT_EQ(edit->GetValue(), "599");
    edit->SetValue("12.345");
    EXPECT_EQ(edit->GetValue(), "12.34");
    // OK stores the edit's text as the parameter value, sets the change flag of 06-01, calls
    // groupStored once with 6 and marks the document modified.
    Click(&editor, wxID_OK);
    EXPECT_EQ(editor.GetReturnCode(), wxID_OK);
    EXPECT_EQ(m_doc.FindParam(6, 1)->m_strValue, "12.34");
    EXPECT_EQ(m_doc.m_Changed[6][1], 1u);
    EXPECT_EQ(m_stored, std::vector<int>{6});
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(EditorWindowTest, OkOnABadValueShowsItsPageWithTheEditFocused)
{
    // The over-range value is put into the project before Open because the filter would refuse it
    // if it were typed. OK must then reject it.
    m_doc.FindParam(6, 1)->m_strValue = "650.00";
    CParamGroupDlg& editor = Open(6);
    // The test moves to the third tab first, so it shows that OK switches back to the first tab,
    // where the bad edit is.
    editor.Notebook()->ChangeSelection(2);
    Click(&editor, wxID_OK);
    Yield();
    // Exactly one message is expected, and its text is loaded from the resources.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61460)});
    EXPECT_EQ(editor.Notebook()->GetSelection(), 0);
    // The editor stays open and the project keeps 650.00.
    EXPECT_TRUE(editor.IsShown());
    EXPECT_EQ(m_doc.FindParam(6, 1)->m_strValue, "650.00");
}

TEST_F(EditorWindowTest, RowButtonWritesThroughTheDrive)
{
    // Connect comes before Open here: unlike the test above, the transmit button is enabled when
    // the editor opens with a link.
    Connect(kModel);
    CParamGroupDlg& editor = Open(6);
    EXPECT_TRUE(editor.FindWindow(CParamGroupDlg::IDC_TRANSMIT)->IsEnabled());
    Edit(0, 1034)->SetValue("12.34");
    // The station chooser link pops station 1 from m_stations. If m_stations were empty it would
    // return -1.
    m_stations = {1};
    Click(editor.PagePanel(0), 1006);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61541)});
    // Register 0x0601 receives 1234, which is 12.34 with its two decimals sent as a whole number.
    EXPECT_EQ(m_drive->GetRegister(1, 0x0601), 1234);
}

TEST_F(EditorWindowTest, KeyboardTypesIntoTheLastFocusedEdit)
{
    CParamGroupDlg& editor = Open(6);
    wxTextCtrl* edit = Edit(0, 1034); // maximum 599.00
    edit->SetValue("12.5");
    edit->SetFocus();
    Yield();
    // The keyboard types into the edit that was passed to EditFocused, and the test sets it
    // directly.
    editor.EditFocused(edit);
    Click(&editor, CParamGroupDlg::IDC_KEYBOARD);
    CSmallKeyboardDlg* keyboard = editor.Keyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->GetTitle(), "Small Keyboard'");
    // The open keyboard is published through the keypad link, and its target is the edit set
    // above.
    EXPECT_EQ(m_pKeypad, keyboard);
    EXPECT_EQ(keyboard->m_pEdit, edit);
    // Characters 1 to 3 of 12.5 are "2.", and key 1046 (the 7) replaces them. 1 + 7 + 5 gives 175,
    // which is below 599, and the caret moves to just after the 7, at 2.
    edit->SetSelection(1, 3);
    keyboard->OnKey(1046); // 7
    EXPECT_EQ(edit->GetValue(), "175");
    long start = 0, end = 0;
    edit->GetSelection(&start, &end);
    EXPECT_EQ(start, 2);

    // A 3600.0 row: 3600.0 then any digit is refused, the caret stays.
    wxTextCtrl* time = Edit(0, 1041); // 06-16
    // With the caret at the end (6), one more digit would make 3600.0 longer, so the text and the
    // caret stay where they were.
    time->SetValue("3600.0");
    editor.EditFocused(time);
    time->SetSelection(6, 6);
    keyboard->OnKey(1047);
    EXPECT_EQ(time->GetValue(), "3600.0");
    time->GetSelection(&start, &end);
    EXPECT_EQ(start, 6);

    // A second press opens no second keyboard.
    Click(&editor, CParamGroupDlg::IDC_KEYBOARD);
    // The second click returns the same object, so no second keyboard was made.
    EXPECT_EQ(editor.Keyboard(), keyboard);
}

TEST_F(EditorWindowTest, EnterStoresNothingAndEscClosesOnlyTheKeyboard)
{
    CParamGroupDlg& editor = Open(6);
    wxTextCtrl* edit = Edit(0, 1034);
    // Enter is sent both as the edit's own event and through the window's key hook. Neither one
    // closes the editor or stores the formatted value.
    edit->SetValue("7");
    TypeEnter(edit);
    PressKey(&editor, edit, WXK_RETURN);
    EXPECT_TRUE(editor.IsShown());
    EXPECT_NE(m_doc.FindParam(6, 1)->m_strValue, "7.00");

    Click(&editor, CParamGroupDlg::IDC_KEYBOARD);
    CSmallKeyboardDlg* keyboard = editor.Keyboard();
    ASSERT_NE(keyboard, nullptr);
    // Esc goes through the keyboard's own hook, with the keyboard as its source. Only the keyboard
    // closes, and both the editor's pointer to it and the keypad link are cleared.
    PressKey(keyboard, keyboard, WXK_ESCAPE);
    EXPECT_EQ(editor.Keyboard(), nullptr);
    EXPECT_EQ(m_pKeypad, nullptr);
    EXPECT_TRUE(editor.IsShown());
    // After Esc a new keyboard can be opened again.
    Click(&editor, CParamGroupDlg::IDC_KEYBOARD);
    EXPECT_NE(editor.Keyboard(), nullptr);
}

TEST_F(EditorWindowTest, ClosingTheEditorLeavesNoKeyboardTarget)
{
    CParamGroupDlg& editor = Open(6);
    wxTextCtrl* edit = Edit(0, 1034);
    edit->SetFocus();
    editor.EditFocused(edit);
    Click(&editor, CParamGroupDlg::IDC_KEYBOARD);
    // Cancel with the keyboard open clears the current-edit link and the keypad link.
    Click(&editor, wxID_CANCEL);
    EXPECT_EQ(editor.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(m_pCurEdit, nullptr);
    EXPECT_EQ(m_pKeypad, nullptr);
    // The fixture's pointer is cleared here so that Open and TearDown do not destroy this editor a
    // second time. Yield lets the queued destruction run.
    m_editor->Destroy();
    m_editor = nullptr;
    Yield();

    // The next editor: its keyboard has no stale target; a key does nothing.
    CParamGroupDlg& next = Open(6);
    Click(&next, CParamGroupDlg::IDC_KEYBOARD);
    ASSERT_NE(next.Keyboard(), nullptr);
    EXPECT_EQ(next.Keyboard()->m_pEdit, nullptr);
    // With no target, a key must do nothing; the test only needs OnKey to return.
    next.Keyboard()->OnKey(1046);
}

TEST_F(EditorWindowTest, AGroupWithoutPagesOpensAsThePlainList)
{
    // Every group has its pages now; an editor handed no drive state is the
    // one left to open as the plain list.
    m_links.drive = nullptr;
    // With no drive state, group 8 opens without a notebook, and m_Fields holds the plain list's
    // edits.
    CParamGroupDlg& editor = Open(8, 0);
    EXPECT_EQ(editor.Notebook(), nullptr);
    ASSERT_FALSE(editor.m_Fields.empty());
    EXPECT_FALSE(editor.FindWindow(CParamGroupDlg::IDC_TRANSMIT)->IsEnabled());
    // ChangeValue sends no change event, but OK still reads the text and stores 9.99 into
    // parameter 0 of group 8.
    editor.m_Fields[0]->ChangeValue("9.99");
    Click(&editor, wxID_OK);
    EXPECT_EQ(m_doc.m_Groups[8].m_Params[0].m_strValue, "9.99");
    EXPECT_EQ(m_doc.m_Changed[8][0], 1u);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(EditorWindowTest, WhileACommandRunsTheEditorNeitherClosesNorStartsAnother)
{
    // What reaches the editor while its command is in the middle (here: while
    // the station chooser is up), each as its own event would come.
    struct Input {
        const char* what;
        std::function<void(CParamGroupDlg&)> arrive;
    };
    // The "nothing" input comes first, so its round records the frames sent without interference.
    const Input inputs[] = {
        {"nothing", [](CParamGroupDlg&) {}},
        {"Cancel", [](CParamGroupDlg& editor) { Click(&editor, wxID_CANCEL); }},
        {"OK", [](CParamGroupDlg& editor) { Click(&editor, wxID_OK); }},
        {"a close", [](CParamGroupDlg& editor) { editor.Close(); }},
        {"the row button", [](CParamGroupDlg& editor) { Click(editor.PagePanel(0), 1006); }},
        {"Transmit Group", [](CParamGroupDlg& editor) { Click(&editor, CParamGroupDlg::IDC_TRANSMIT); }},
    };
    struct Command {
        const char* what;
        std::function<void(CParamGroupDlg&)> start;
    };
    const Command commands[] = {
        {"row write", [](CParamGroupDlg& editor) { Click(editor.PagePanel(0), 1006); }},
        {"Transmit Group", [](CParamGroupDlg& editor) { Click(&editor, CParamGroupDlg::IDC_TRANSMIT); }},
    };
    Connect(kModel);
    const Input* input = nullptr;
    CParamGroupDlg* editor = nullptr;
    int chosen = 0;
    // The chooser fires the input only on its first call and always answers station 1. If the
    // input started a second command, chosen would reach 2.
    m_links.chooseStation = [&] {
        if (chosen++ == 0)
            input->arrive(*editor);
        return 1;
    };
    for (const Command& command : commands) {
        // undisturbed is reset for each command and filled by the first round. Every later round
        // must send the same requests, byte for byte.
        std::vector<SimFrame> undisturbed;
        for (const Input& each : inputs) {
            SCOPED_TRACE(std::string(command.what) + ", " + each.what);
            input = &each;
            chosen = 0;
            // Each round opens a fresh editor, and Open destroys the one before it.
            editor = &Open(6);
            Edit(0, 1034)->SetValue("12.34");
            // The frame log and the messages are cleared, so each round sees only its own traffic.
            m_drive->ClearFrameLog();
            m_messages.Clear();
            command.start(*editor);
            EXPECT_EQ(chosen, 1) << "one command, one station chooser";
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{LoadResString(61541)});
            EXPECT_EQ(m_drive->GetRegister(1, 0x0601), 1234);
            // Byte for byte what the command sends undisturbed, once.
            const std::vector<SimFrame> frames = m_drive->GetFrameLog();
            if (undisturbed.empty())
                undisturbed = frames;
            ASSERT_EQ(frames.size(), undisturbed.size());
            for (std::size_t k = 0; k < frames.size(); ++k)
                EXPECT_EQ(frames[k].request, undisturbed[k].request) << "frame " << k;
            EXPECT_TRUE(editor->IsShown()) << "still open";
            // m_stored is never cleared inside the loop, so it has to stay empty through every
            // round.
            EXPECT_TRUE(m_stored.empty()) << "nothing stored";

            // Once the command is over, the editor takes its buttons again.
            Click(editor, wxID_CANCEL);
            EXPECT_FALSE(editor->IsShown());
            EXPECT_EQ(editor->GetReturnCode(), wxID_CANCEL);
        }
    }
}
