// The pages of groups 08 to 10 as windows under Xvfb: the digit without a list,
// the explanation statics of the protection digits, range labels that follow
// the model, the filters of typed text and Enter.

#include "tests/editorgui/EditorWindowFixture.h"

#include <string>

namespace {

// Returns a static text's label as UTF-8, or "(none)" when the id is missing or is not a static
// text. This keeps an absent control apart from an empty label.
std::string StaticText(wxWindow* panel, int id)
{
    auto* text = wxDynamicCast(panel->FindWindow(id), wxStaticText);
    return text ? text->GetLabel().utf8_string() : std::string("(none)");
}

} // namespace

using Groups08To10WindowTest = EditorWindowFixture;

TEST_F(Groups08To10WindowTest, ProtectionDigitsExplainTheListChangedLast)
{
    MakeProject(0x1100000 + 1202);
    // 08-00 and 08-05 are digit strings, and each digit is shown by its own list.
    m_doc.FindParam(8, 0)->m_strValue = "10110";
    m_doc.FindParam(8, 5)->m_strValue = "00110";
    CParamGroupDlg& editor = Open(8);
    wxWindow* page = editor.PagePanel(0);
    // The first digit offers one option: no list is shown for it, none
    // takes the focus.
    wxWindow* single = page->FindWindow(1025);
    // The single-option digit either has no window or is both hidden and disabled. DigitLists(0)
    // still lists it first, as null or as that window.
    EXPECT_TRUE(!single || (!single->IsShown() && !single->IsEnabled()));
    EXPECT_EQ(editor.PagePanel(0)->DigitLists(0).front(), single);
    EXPECT_EQ(wxDynamicCast(page->FindWindow(1033), wxChoice)->GetSelection(), 1);
    EXPECT_EQ(wxDynamicCast(page->FindWindow(1038), wxChoice)->GetSelection(), 1);
    EXPECT_EQ(wxDynamicCast(page->FindWindow(1099), wxChoice)->GetSelection(), 0);
    EXPECT_EQ(page->FindWindow(1026), nullptr); // the extended page packs 08-05 instead
    // Both explanation statics start empty and are only filled once a list changes.
    EXPECT_EQ(StaticText(page, 1102), "");
    EXPECT_EQ(StaticText(page, 1103), "");
    EXPECT_EQ(StaticText(page, 1075), "350.0~390.0");

    // Each choice rewrites the explanation for the list changed last. 1033 and 1077 share 1102,
    // while 1099 and 1038 share 1103.
    Choose(page, 1033, 1);
    EXPECT_EQ(StaticText(page, 1102), "Disable Trip Prevention During Deceleration");
    Choose(page, 1077, 0);
    EXPECT_EQ(StaticText(page, 1102), "Enable Trip Prevention During Acceleration");
    Choose(page, 1099, 0);
    EXPECT_EQ(StaticText(page, 1103), "Disable Electronic Motor Overload Protection");
    Choose(page, 1038, 0);
    EXPECT_EQ(StaticText(page, 1103), "Standard Motor");

    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(editor.FindWindow(wxID_OK));
    editor.ProcessWindowEvent(ok);
    // The string for 08-00 ends up unchanged, so its change flag stays 0 even though its lists
    // were touched. 08-05 went from 00110 to 00010 and is flagged.
    EXPECT_EQ(m_doc.FindParam(8, 0)->m_strValue, "10110"); // 1033 back at 1, 1077 at 0
    EXPECT_EQ(m_doc.FindParam(8, 5)->m_strValue, "00010");
    EXPECT_EQ(m_doc.m_Changed[8][0], 0u);
    EXPECT_EQ(m_doc.m_Changed[8][5], 1u);
}

TEST_F(Groups08To10WindowTest, RangeLabelsAndFiltersFollowTheModel)
{
    struct Case {
        int code;
        const char* voltage;  // 08-04's range label
        const char* stations; // 09-08's
        // Each case is checked against the voltage range label of 08-04, the station range label
        // of 09-08, and what 10-05 keeps of the typed text.
        const char* typed;    // into 10-05 on the first page
        const char* kept;
    } cases[] = {
        {1205, "350.0~390.0", "1~20", "2.34", "2.3"},
        {0x1100000 + 1202, "350.0~390.0", "0~20", "2.34", "2.3"},
        {0x1110000 + 4015, "700.0~780.0", "0~20", "2.34", "2.34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MakeProject(c.code);
        Open(8);
        EXPECT_EQ(StaticText(m_editor->PagePanel(0), 1075), c.voltage);
        wxTextCtrl* voltage = Edit(0, 1037);
        voltage->SetValue("3");
        // The first character of the label picks a value just over the range, 391 or 781. It is
        // refused and 3 stays.
        voltage->SetValue(c.voltage[0] == '3' ? "391" : "781");
        EXPECT_EQ(voltage->GetValue(), "3");

        Open(9);
        EXPECT_EQ(StaticText(m_editor->PagePanel(0), 1075), c.stations);
        EXPECT_FALSE(Edit(0, 1034)->IsEnabled());
        EXPECT_FALSE(m_editor->PagePanel(0)->FindWindow(1029)->IsEnabled());
        wxTextCtrl* timeout = Edit(0, 1036);
        timeout->SetValue("2");
        timeout->SetValue("0");
        // 0 is kept only where the station range starts at 0. With 1~20, 0 is refused and 2 stays.
        EXPECT_EQ(timeout->GetValue(), c.stations[0] == '0' ? "0" : "2");

        Open(10);
        wxTextCtrl* integral = Edit(0, 1036);
        integral->SetValue("2.3");
        integral->SetValue(c.typed);
        // The first two models keep one decimal, so 2.34 is cut to 2.3. The third keeps 2.34.
        EXPECT_EQ(integral->GetValue(), c.kept);
        // The filters refuse silently, so no model shows a message.
        EXPECT_TRUE(m_messages.Texts().empty());
    }
}

TEST_F(Groups08To10WindowTest, EnterNeverClosesTheEditor)
{
    MakeProject(0x1100000 + 1202);
    CParamGroupDlg& editor = Open(10, 17);
    // Item 17 of group 10 opens on the second tab.
    EXPECT_EQ(editor.Notebook()->GetSelection(), 1);
    wxTextCtrl* edit = Edit(1, 1039); // 10-17
    edit->SetValue("12.5");
    TypeEnter(edit);
    PressKey(&editor, edit, WXK_RETURN);
    EXPECT_TRUE(editor.IsShown());
    EXPECT_NE(m_doc.FindParam(10, 17)->m_strValue, "12.50");
}
