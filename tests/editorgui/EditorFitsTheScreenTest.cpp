// The editor on a desktop's screen, whatever its size. For every group in
// every layout the models give it, opened as the main window opens it:
// - the frame as the window manager placed it lies inside the work area,
//   its title bar and close box on it;
// - Transmit Group, Small Keyboard, OK and Cancel stand in view below the
//   pages, whichever page is shown and however far it is scrolled;
// - every control of every page can be reached: it lies inside the area its
//   page scrolls over, and once the page is scrolled to it, it is shown whole
//   inside the page's view and on the screen;
// - Tab, as a keyboard user moves through a page, scrolls each control it
//   comes to into view.
// Where the screen has room for the editor as its pages want it (1280x1024),
// no page scrolls: the editor is as it always was.

#include "tests/editorgui/EditorWindowFixture.h"

#include "tests/common/DesktopInput.h"
#include "tests/common/FrameOnScreen.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::string DescribeControl(const wxWindow* control)
{
    return wxString(control->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(control->GetId()) +
           " \"" + control->GetName().utf8_string() + "\"";
}

// The part of a page that is on the screen: its client area, inside its
// scroll bars.
wxRect ViewOnScreen(wxWindow* page)
{
    return {page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize()};
}

// A control's rectangle in its page as the page lies unscrolled.
wxRect InPage(CGroupPagePanel* page, wxWindow* control)
{
    return {page->CalcUnscrolledPosition(control->GetPosition()), control->GetSize()};
}

// The scroll position (in steps) along one axis that shows from..from+length
// in a view of the given length, moving no further than needed.
int StepsToShow(int origin, int from, int length, int view, int step)
{
    if (step <= 0)
        return 0;
    if (from < origin)
        return from / step;
    if (from + length > origin + view)
        return std::min(from, from + length - view + step - 1) / step;
    return origin / step;
}

// Scrolls the page so that the control is in view, as far as the page can.
void ScrollTo(CGroupPagePanel* page, wxWindow* control)
{
    int stepX = 0;
    int stepY = 0;
    page->GetScrollPixelsPerUnit(&stepX, &stepY);
    const wxPoint origin = page->CalcUnscrolledPosition(wxPoint(0, 0));
    const wxRect rect = InPage(page, control);
    const wxSize view = page->GetClientSize();
    page->Scroll(StepsToShow(origin.x, rect.x, rect.width, view.x, stepX),
                 StepsToShow(origin.y, rect.y, rect.height, view.y, stepY));
}

// The control is shown whole: inside its page's view and the work area. A
// control larger than the view (a long explanation on a very small screen)
// is shown from its start, and the rest as the page scrolls on.
bool InView(CGroupPagePanel* page, wxWindow* control, const wxRect& area)
{
    const wxRect view = ViewOnScreen(page).Intersect(area);
    wxRect rect = control->GetScreenRect();
    if (rect.width > view.width)
        rect.width = std::max(1, view.GetRight() + 1 - rect.x);
    if (rect.height > view.height)
        rect.height = std::max(1, view.GetBottom() + 1 - rect.y);
    return view.Contains(rect);
}

// The page's control that holds GTK's focus in the editor (wx is not told
// of every focus inside a list); nullptr when the focus is not in the page.
wxWindow* FocusedControl(CParamGroupDlg& editor, CGroupPagePanel* page)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(editor.GetHandle()));
    if (!focus)
        return nullptr;
    for (wxWindow* control : page->GetChildren())
        if (GtkWidget* widget = control->GetHandle(); widget && (widget == focus || gtk_widget_is_ancestor(focus, widget)))
            return control;
    return nullptr;
}

class EditorFitsTheScreenOnDesktop : public EditorWindowFixture {
protected:
    void SetUp() override
    {
        if (!WindowManagerRunning())
            GTEST_SKIP() << "needs a window manager";
        m_area = wxDisplay(0u).GetClientArea();
        std::printf("work area %s\n", Text(m_area).c_str());
        // The editor runs as the main window runs it; its modal hook is let
        // through.
        SetModalAnswer([](wxDialog*) { return wxID_NONE; });
        m_main = new wxFrame(nullptr, wxID_ANY, "main", m_area.GetPosition(), wxSize(600, 400));
        wxTheApp->SetTopWindow(m_main);
        m_main->Show();
        PumpUntil([&] { return FramedWhereItWasPut(m_main); }, 10000);
        PumpUntil(nullptr, 300);
    }

    void TearDown() override
    {
        SetModalAnswer(nullptr);
        if (m_main) {
            wxTheApp->SetTopWindow(nullptr);
            m_main->Destroy();
            PumpUntil(nullptr, 50);
        }
        EditorWindowFixture::TearDown();
    }

    // Opens the editor on the group (on the parameter at nItem of the list)
    // from the main window, runs check once the window manager has placed it
    // and it holds the focus, then closes it.
    void OnEditor(int group, const std::function<void(CParamGroupDlg&)>& check, int nItem = -1)
    {
        m_main->CallAfter([this, check] {
            CParamGroupDlg* editor = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* found = dynamic_cast<CParamGroupDlg*>(window); found && found->IsShown())
                    editor = found;
            if (!editor) {
                ADD_FAILURE() << "no editor came up";
                return;
            }
            // Placed, drawn in the frame the window manager gave it, active,
            // and staying so.
            PumpUntil([&] { return editor->IsShownOnScreen() && FramedWhereItWasPut(editor) &&
                                   wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == editor; },
                      10000);
            PumpUntil(nullptr, 150);
            // The first editor a program shows learns the window manager's
            // frame only once on the screen, and may fit itself again then.
            PumpUntil([&] { return FramedWhereItWasPut(editor) &&
                                   m_area.Contains(FrameOnScreen(editor)); },
                      3000);
            EXPECT_TRUE(m_area.Contains(FrameOnScreen(editor)))
                << "the editor's frame " << Text(FrameOnScreen(editor)) << " leaves the work area";
            check(*editor);
            editor->Close();
        });
        OpenParamGroupEditor(m_main, m_links, group, nItem);
        PumpUntil(nullptr, 20);
    }

    // Every check of the page shown; what fails is added to failures.
    void CheckPage(CParamGroupDlg& editor, int p, const std::string& name, std::vector<std::string>& failures)
    {
        CGroupPagePanel* page = editor.PagePanel(p);
        const wxRect frame = FrameOnScreen(&editor);
        if (!m_area.Contains(frame))
            failures.push_back(name + ": the editor's frame " + Text(frame) + " leaves the work area");
        const wxRect client(editor.ClientToScreen(wxPoint(0, 0)), editor.GetClientSize());
        const wxRect view = ViewOnScreen(page);
        if (!client.Contains(view) || !m_area.Contains(view))
            failures.push_back(name + ": the page's view " + Text(view) + " leaves the editor " + Text(client));
        CheckButtons(editor, name, failures);

        // Where the screen has room for everything, nothing scrolls.
        const wxSize scrolled = page->GetVirtualSize();
        const wxSize shown = page->GetClientSize();
        if (m_area.width >= 1280 && m_area.height >= 1024 && (scrolled.x > shown.x || scrolled.y > shown.y))
            failures.push_back(name + ": the page scrolls over " + std::to_string(scrolled.x) + "x" +
                               std::to_string(scrolled.y) + " in a view of " + std::to_string(shown.x) + "x" +
                               std::to_string(shown.y));
        if (scrolled.x > shown.x || scrolled.y > shown.y)
            ++m_scrolledPages;

        // Each control inside the scrolled area, and whole once scrolled to.
        for (wxWindow* control : page->GetChildren()) {
            if (control->IsTopLevel() || !control->IsShown())
                continue;
            ++m_controls;
            const wxRect rect = InPage(page, control);
            if (!wxRect(wxPoint(0, 0), scrolled).Contains(rect))
                failures.push_back(name + ": " + DescribeControl(control) + " at " + Text(rect) +
                                   " lies outside the area its page scrolls over");
            ScrollTo(page, control);
            if (!PumpUntil([&] { return InView(page, control, m_area); }, 1000))
                failures.push_back(name + ": " + DescribeControl(control) + " is at " + Text(control->GetScreenRect()) +
                                   " once scrolled to, the page shows " + Text(ViewOnScreen(page)));
            CheckButtons(editor, name + " scrolled to " + DescribeControl(control), failures);
        }
        CheckTabs(editor, page, name, failures);
        page->Scroll(0, 0);
    }

    // The editor's own buttons: below the pages, in the editor, on the screen.
    void CheckButtons(CParamGroupDlg& editor, const std::string& name, std::vector<std::string>& failures)
    {
        const wxRect client(editor.ClientToScreen(wxPoint(0, 0)), editor.GetClientSize());
        const wxRect tabs = editor.Notebook()->GetScreenRect();
        int buttons = 0;
        for (wxWindow* child : editor.GetChildren()) {
            auto* button = dynamic_cast<wxButton*>(child);
            if (!button)
                continue;
            ++buttons;
            const wxRect rect = button->GetScreenRect();
            if (!client.Contains(rect) || !m_area.Contains(rect) || rect.Intersects(tabs))
                failures.push_back(name + ": the editor's button \"" + button->GetLabel().utf8_string() + "\" at " +
                                   Text(rect) + " is not in view below the pages " + Text(tabs));
        }
        if (buttons != 4)
            failures.push_back(name + ": the editor has " + std::to_string(buttons) + " buttons of its own");
    }

    // Tab through the page from its tab, as a keyboard user does, the page
    // scrolled to its far end first: each control the focus comes to is in
    // view, and every control that takes the focus is come to.
    void CheckTabs(CParamGroupDlg& editor, CGroupPagePanel* page, const std::string& name,
                   std::vector<std::string>& failures)
    {
        std::set<wxWindow*> expected;
        for (wxWindow* control : page->GetChildren())
            if (control->IsShown() && control->IsEnabled() && control->AcceptsFocusFromKeyboard())
                expected.insert(control);
        page->Scroll(page->GetVirtualSize().x, page->GetVirtualSize().y);
        editor.Notebook()->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == editor.Notebook(); }, 2000);
        std::set<wxWindow*> reached;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(editor.GetHandle()));
        for (int press = 0; press < 3 * static_cast<int>(expected.size()) + 4; ++press) {
            GtkWidget* before = focus;
            PutKeyInto(&editor, GDK_KEY_Tab);
            PumpUntil([&] { return gtk_window_get_focus(GTK_WINDOW(editor.GetHandle())) != before; }, 2000);
            focus = gtk_window_get_focus(GTK_WINDOW(editor.GetHandle()));
            wxWindow* control = FocusedControl(editor, page);
            if (!control) {
                if (!reached.empty())
                    break; // out of the page again: on the editor's buttons
                continue;
            }
            if (!PumpUntil([&] { return InView(page, control, m_area); }, 1000))
                failures.push_back(name + ": Tab to " + DescribeControl(control) + " leaves it at " +
                                   Text(control->GetScreenRect()) + ", the page shows " + Text(ViewOnScreen(page)));
            reached.insert(control);
        }
        for (wxWindow* control : expected)
            if (!reached.count(control))
                failures.push_back(name + ": Tab never comes to " + DescribeControl(control));
        m_tabbed += static_cast<int>(reached.size());
    }

    wxRect m_area;
    wxFrame* m_main = nullptr;
    int m_controls = 0;
    int m_tabbed = 0;
    int m_scrolledPages = 0;
};

} // namespace

TEST_F(EditorFitsTheScreenOnDesktop, EveryPageOfEveryGroupIsReachableInsideTheWorkArea)
{
    std::vector<std::string> unreached;
    const std::map<int, std::vector<int>> groupsOfModel = GroupsOfEachLayout(unreached);
    EXPECT_TRUE(unreached.empty()) << ::testing::PrintToString(unreached);
    std::vector<std::string> failures;
    int pages = 0;
    for (const auto& [code, groups] : groupsOfModel) {
        MakeProject(code);
        for (int group : groups)
            OnEditor(group, [&](CParamGroupDlg& editor) {
                wxNotebook* tabs = editor.Notebook();
                for (size_t p = 0; p < tabs->GetPageCount(); ++p) {
                    tabs->ChangeSelection(p);
                    PumpUntil([&] { return editor.PagePanel(static_cast<int>(p))->IsShownOnScreen(); }, 2000);
                    char name[64];
                    std::snprintf(name, sizeof name, "model %X group %02d page %zu", static_cast<unsigned>(code),
                                  group, p + 1);
                    ++pages;
                    CheckPage(editor, static_cast<int>(p), name, failures);
                }
                std::printf("model %X group %02d: frame %s\n", static_cast<unsigned>(code), group,
                            Text(FrameOnScreen(&editor)).c_str());
            });
    }
    std::string listed;
    for (const std::string& failure : failures)
        listed += failure + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed:\n" << listed;
    std::printf("checked %d pages (%d of them scroll) with %d controls, %d reached by Tab\n", pages, m_scrolledPages,
                m_controls, m_tabbed);
}

TEST_F(EditorFitsTheScreenOnDesktop, AnEditorOpenedOnARowShowsThatRowsInput)
{
    // Group 06 from its rows in the list: the first and last rows of its
    // first page, the last of its second, the last of its third.
    MakeProject(kModelFamilyS);
    const struct {
        int nItem;
        int page;
        int row;
    } cases[] = {{0, 0, 0}, {9, 0, 9}, {19, 1, 9}, {23, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "opened on list row " << c.nItem);
        OnEditor(
            6,
            [&](CParamGroupDlg& editor) {
                CGroupPagePanel* page = editor.PagePanel(c.page);
                EXPECT_EQ(editor.Notebook()->GetSelection(), c.page);
                wxWindow* input = page->Control(c.row);
                EXPECT_EQ(FocusedControl(editor, page), input);
                EXPECT_TRUE(PumpUntil([&] { return InView(page, input, m_area); }, 2000))
                    << DescribeControl(input) << " at " << Text(input->GetScreenRect()) << ", the page shows "
                    << Text(ViewOnScreen(page));
            },
            c.nItem);
    }
}

TEST_F(EditorFitsTheScreenOnDesktop, ALongOptionListFitsItsPageAndShowsEveryOptionWholeWhenOpen)
{
    // 06-00's options run to over a hundred characters. Where the screen has
    // no room for the list as wide as its longest option, it takes the room
    // its page has, shows the chosen option as far as that goes and whole in
    // its tip; open, it lists every option whole, on the screen. (On a
    // screen narrower than 1024 pixels, which the program is not made for,
    // the page scrolls to the list, and its longest options may be wider
    // than the screen.)
    if (m_area.width < 1024)
        GTEST_SKIP() << "a screen narrower than the longest option";
    MakeProject(kModelFamilyS);
    m_doc.FindParam(6, 0)->m_strValue = "3"; // the longest option
    OnEditor(6, [&](CParamGroupDlg& editor) {
        CGroupPagePanel* page = editor.PagePanel(0);
        auto* list = wxDynamicCast(page->FindWindow(1025), wxChoice);
        ASSERT_NE(list, nullptr);
        const int longest = list->GetBestSize().x;
        const wxRect view = ViewOnScreen(page);
        std::printf("06-00 list at %s, its longest option needs %d, the page shows %s\n",
                    Text(list->GetScreenRect()).c_str(), longest, Text(view).c_str());
        EXPECT_TRUE(view.Contains(list->GetScreenRect())) << Text(list->GetScreenRect());
        if (list->GetSize().x < longest) {
            EXPECT_EQ(list->GetToolTipText(), list->GetString(3));
        } else {
            EXPECT_EQ(list->GetToolTipText(), wxString());
        }
        if (m_area.width < longest + 400) {
            EXPECT_LT(list->GetSize().x, longest) << "a small screen narrows the list";
        }

        // Opened with the mouse, as a user opens it.
        wxUIActionSimulator mouse;
        mouse.MouseMove(list->GetScreenRect().GetPosition() + list->GetSize() / 2);
        PumpUntil(nullptr, 100);
        mouse.MouseClick();
        GtkWidget* combo = list->GetHandle();
        const auto shown = [&] {
            gboolean popped = FALSE;
            g_object_get(combo, "popup-shown", &popped, nullptr);
            return popped == TRUE;
        };
        ASSERT_TRUE(PumpUntil(shown, 5000));
        PumpUntil(nullptr, 300);
        GtkWidget* menu = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
            if (gtk_widget_get_mapped(GTK_WIDGET(item->data)) && child && GTK_IS_MENU(child))
                menu = child;
        }
        g_list_free(windows);
        ASSERT_NE(menu, nullptr) << "no open list";
        GdkRectangle popup{};
        gdk_window_get_frame_extents(gtk_widget_get_window(gtk_widget_get_toplevel(menu)), &popup);
        EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(wxRect(popup.x, popup.y, popup.width, popup.height)))
            << "the open list at " << Text(wxRect(popup.x, popup.y, popup.width, popup.height));
        GList* entries = gtk_container_get_children(GTK_CONTAINER(menu));
        int count = 0;
        for (GList* entry = entries; entry; entry = entry->next) {
            GtkWidget* text = gtk_bin_get_child(GTK_BIN(entry->data));
            if (!text)
                continue;
            ++count;
            GtkAllocation room{};
            gtk_widget_get_allocation(text, &room);
            GtkRequisition natural{};
            gtk_widget_get_preferred_size(text, nullptr, &natural);
            EXPECT_GE(room.width, natural.width) << "option " << count << " is cut in the open list";
        }
        g_list_free(entries);
        EXPECT_EQ(count, 7);
        gtk_combo_box_popdown(GTK_COMBO_BOX(combo));
        PumpUntil([&] { return !shown(); }, 2000);
    });
}
