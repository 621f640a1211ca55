// The extended list on the native data view: rows and columns by index,
// bounds, selection, alignment, its check-box, progress and drop-down
// columns on the data view's own renderers, and the selected row's look as
// the screen shows it.

#include "controls/XListCtrl.h"
#include "tests/common/ScreenPixels.h"
#include "tests/controlsgui/ControlsGuiSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// Each test gets a 600x400 frame holding a five-column list: a narrow text column, a name, then a
// check column, a progress column and a drop-down column offering "Low" and "High". It has three
// rows whose column 1 reads "row 0" to "row 2". The frame records every check-box and drop-down
// event it sees as a (row, column) pair, so a test can compare exactly which cells reported a
// change.
class XListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(40, 40), wxSize(600, 400));
        m_list = new CXListCtrl(m_frame, 1, 5);
        m_list->SetColumn(0, "", 40);
        m_list->SetColumn(1, "Name", 200);
        m_list->SetColumn(2, "On", 50, XListColumnKind::Check);
        m_list->SetColumn(3, "Done", 100, XListColumnKind::Progress);
        wxArrayString options;
        options.Add("Low");
        options.Add("High");
        m_list->SetColumn(4, "Level", 100, XListColumnKind::Combo, options);
        for (int row = 0; row < 3; ++row) {
            // InsertItem returns the index the row landed at; every test addresses rows 0 to 2 by
            // index, so SetUp stops if any insert lands elsewhere.
            ASSERT_EQ(m_list->InsertItem(row, wxString::Format("%d", row)), row);
            m_list->SetItemText(row, 1, wxString::Format("row %d", row));
        }
        // The handlers sit on the frame, not the list, so these events must travel up from the
        // list as command events. GetInt carries the row and GetExtraLong the column, as the pairs
        // compared in the tests show ({0, 2} after toggling row 0, column 2).
        m_frame->Bind(WM_XLISTCTRL_CHECKBOX_CLICKED, [this](wxCommandEvent& event) {
            m_checks.push_back({event.GetInt(), static_cast<int>(event.GetExtraLong())});
        });
        m_frame->Bind(WM_XLISTCTRL_COMBO_SELECTION, [this](wxCommandEvent& event) {
            m_combos.push_back({event.GetInt(), static_cast<int>(event.GetExtraLong())});
        });
        // The frame is shown and the queue pumped so that the data view is realized and its
        // columns have widths before a test asks for cell rectangles.
        m_frame->Show();
        Pump(200);
    }

    void TearDown() override
    {
        // Destroy defers the deletion of a top-level window to idle time; the short pump lets it
        // finish before the next test builds its own frame.
        m_frame->Destroy();
        Pump(50);
    }

    wxFrame* m_frame = nullptr;
    CXListCtrl* m_list = nullptr;
    std::vector<std::pair<int, int>> m_checks;
    std::vector<std::pair<int, int>> m_combos;
};

// Each case lies just outside rows 0 to 2 or columns 0 to 4. The control must refuse both the text
// write and the rectangle query, and must leave the caller's rectangle as it was; the preset (1,
// 2, 3, 4) would show a partial write. The in-range calls on row 1 at the end prove that the
// refusals are not blanket failures.
TEST_F(XListCtrlTest, RowsAndColumnsOutOfRangeChangeNothing)
{
    struct Case {
        int row;
        int column;
        const char* why;
    };
    const Case cases[] = {
        {-1, 1, "a negative row"}, {3, 1, "the row after the last"}, {0, -1, "a negative column"},
        {0, 5, "the column after the last"}, {100, 100, "both far outside"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(m_list->SetItemText(c.row, c.column, "changed")) << c.why;
        wxRect rect(1, 2, 3, 4);
        EXPECT_FALSE(m_list->GetSubItemRect(c.row, c.column, rect)) << c.why;
        EXPECT_EQ(rect, wxRect(1, 2, 3, 4)) << c.why;
    }
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(m_list->GetItemText(row, 1), wxString::Format("row %d", row));
    EXPECT_EQ(m_list->GetItemCount(), 3);
    // Insert positions below 0 or past the end of the list return -1 and add no row.
    EXPECT_EQ(m_list->InsertItem(-1, "x"), -1);
    EXPECT_EQ(m_list->InsertItem(5, "x"), -1);
    EXPECT_EQ(m_list->GetItemCount(), 3);

    EXPECT_TRUE(m_list->SetItemText(1, 1, "changed"));
    EXPECT_EQ(m_list->GetItemText(1, 1), "changed");
    wxRect cell;
    EXPECT_TRUE(m_list->GetSubItemRect(1, 1, cell));
    EXPECT_GT(cell.width, 0);
}

// Selection and column setup: clearing the selection gives -1, selecting row 2 gives 2, and the
// text alignment maps onto the data view's column alignment.
TEST_F(XListCtrlTest, SelectionAlignmentAndColumns)
{
    EXPECT_EQ(m_list->GetColumns(), 5);
    m_list->UnselectAll();
    EXPECT_EQ(m_list->GetCurSel(), -1);
    m_list->SelectItem(2);
    EXPECT_EQ(m_list->GetCurSel(), 2);
    // Asking for row 7 of three keeps the earlier selection rather than clearing it.
    m_list->SelectItem(7);
    EXPECT_EQ(m_list->GetCurSel(), 2) << "a row outside the list selects nothing";

    // LVCFMT_RIGHT becomes wxALIGN_RIGHT on column 0, and LVCFMT_CENTER becomes
    // wxALIGN_CENTER_HORIZONTAL.
    m_list->SetTextAlignment(LVCFMT_RIGHT);
    EXPECT_EQ(m_list->GetColumn(0)->GetAlignment(), wxALIGN_RIGHT);
    m_list->SetTextAlignment(3);
    EXPECT_EQ(m_list->GetTextAlignment(), LVCFMT_RIGHT) << "3 leaves the alignment as it was";
    m_list->SetTextAlignment(LVCFMT_CENTER);
    EXPECT_EQ(m_list->GetColumn(0)->GetAlignment(), wxALIGN_CENTER_HORIZONTAL);

    // None of the five columns can be resized by the user.
    for (unsigned column = 0; column < 5; ++column)
        EXPECT_FALSE(m_list->GetColumn(column)->IsResizeable());
}

// The check, progress and drop-down cells are reached through the model, by the same calls the
// data view's renderers make.
TEST_F(XListCtrlTest, CheckProgressAndDropDownCells)
{
    CXListModel& model = *m_list->GetListModel();
    // "bool" and "long" are the variant types that the data view's standard toggle and progress
    // renderers work with.
    EXPECT_EQ(model.GetColumnType(2), "bool");
    EXPECT_EQ(model.GetColumnType(3), "long");

    EXPECT_FALSE(model.IsEnabled(m_list->ItemOfRow(0), 2)) << "no check box until one is set";
    // SetCheckbox takes row, column and state. It only succeeds on a column declared as a check
    // column, and only then does the cell become enabled.
    EXPECT_TRUE(m_list->SetCheckbox(0, 2, 0));
    EXPECT_FALSE(m_list->SetCheckbox(0, 1, 0)) << "a text column has no check box";
    EXPECT_TRUE(model.IsEnabled(m_list->ItemOfRow(0), 2));
    // The renderer toggles through the model, as a click does.
    EXPECT_TRUE(model.ChangeValue(wxVariant(true), m_list->ItemOfRow(0), 2));
    // A single ChangeValue both updates what GetCheckbox reads and sends exactly one event, for
    // (row 0, column 2).
    EXPECT_EQ(m_list->GetCheckbox(0, 2), 1);
    EXPECT_EQ(m_checks, (std::vector<std::pair<int, int>>{{0, 2}}));

    // A progress value of 140 reaches the renderer as 100, so the bar never shows more than full.
    EXPECT_TRUE(m_list->SetProgress(1, 3, 140));
    wxVariant percent;
    model.GetValueByRow(percent, 1, 3);
    EXPECT_EQ(percent.GetLong(), 100);

    // The last argument is an index into the column's options: 1 picks "High" from {"Low",
    // "High"}, and that is what the model hands the renderer while the cell has no text of its
    // own.
    EXPECT_TRUE(m_list->SetComboBox(2, 4, 1));
    wxVariant shown;
    model.GetValueByRow(shown, 2, 4);
    EXPECT_EQ(shown.GetString(), "High") << "an empty drop-down shows its default option";
    // Choosing "Low" in the drop-down writes it as the cell's item text and raises one event for
    // (2, 4).
    EXPECT_TRUE(model.ChangeValue(wxVariant("Low"), m_list->ItemOfRow(2), 4));
    EXPECT_EQ(m_list->GetItemText(2, 4), "Low");
    EXPECT_EQ(m_combos, (std::vector<std::pair<int, int>>{{2, 4}}));

    // Disabling row 1 shuts its drop-down cell to input, and its text column gets an attribute
    // with the system's grey-text colour.
    m_list->SetEnabled(1, false);
    EXPECT_FALSE(model.IsEnabled(m_list->ItemOfRow(1), 4)) << "a disabled row takes no input";
    wxDataViewItemAttr grey;
    EXPECT_TRUE(model.GetAttrByRow(1, 1, grey));
    EXPECT_EQ(grey.GetColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));

    // Tooltips are kept per cell. A row outside the list is refused.
    EXPECT_TRUE(m_list->SetItemToolTipText(0, 1, "a tip"));
    EXPECT_EQ(m_list->GetItemToolTipText(0, 1), "a tip");
    EXPECT_FALSE(m_list->SetItemToolTipText(9, 1, "no row"));
}

// m_changedColumn names the column that is coloured green on rows for which m_isChangedByRow
// returns nonzero, and SetHeadingRow marks row 0 for bold red text. The loop checks the same
// attributes with nothing selected, with the heading selected and with the changed row selected.
// Row 2, which is neither changed nor a heading, gets no attribute at all, so GetAttrByRow returns
// false for it.
TEST_F(XListCtrlTest, ChangedColumnIsGreenAndHeadingsRedWhateverTheSelection)
{
    CXListModel& model = *m_list->GetListModel();
    model.m_changedColumn = 1;
    model.m_isChangedByRow = [](int row) { return row == 1 ? 1 : 0; };
    model.SetHeadingRow(0, true);
    for (int selected : {-1, 0, 1}) {
        if (selected < 0)
            m_list->UnselectAll();
        else
            m_list->SelectItem(selected);
        wxDataViewItemAttr changed;
        ASSERT_TRUE(model.GetAttrByRow(1, 1, changed));
        EXPECT_EQ(changed.GetBackgroundColour(), wxColour(0, 0xF0, 0)) << "selected row " << selected;
        wxDataViewItemAttr heading;
        ASSERT_TRUE(model.GetAttrByRow(0, 1, heading));
        EXPECT_EQ(heading.GetColour(), wxColour(0xFF, 0, 0)) << "selected row " << selected;
        EXPECT_TRUE(heading.GetBold());
        wxDataViewItemAttr plain;
        EXPECT_FALSE(model.GetAttrByRow(2, 1, plain));
    }
}

} // namespace

namespace {

// The image's origin is the window's top-left corner on screen, so coordinates within it are
// window-relative.
wxImage ScreenImageOf(wxWindow* window)
{
    return ScreenPixels(window->GetScreenRect());
}

wxColour At(const wxImage& image, const wxPoint& point)
{
    return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y), image.GetBlue(point.x, point.y));
}

// The parameter list's layout: column 0 hidden, then name, default and value.
class XListSelectedRowTest : public ::testing::Test {
protected:
    // A text control above the list in a vertical sizer gives the focus somewhere else to go, so
    // the selected row can be read both with and without focus. Column 0 is hidden at width 0. Row
    // 0 is a heading named "  Group"; rows 1 to 3 carry names and values; and m_isChangedByRow
    // marks rows 1 and 3 as changed.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(60, 60), wxSize(600, 300));
        wxPanel* panel = new wxPanel(m_frame);
        m_other = new wxTextCtrl(panel, wxID_ANY, "elsewhere");
        m_list = new CXListCtrl(panel, 1, 4);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_other, 0, wxEXPAND);
        sizer->Add(m_list, 1, wxEXPAND);
        panel->SetSizer(sizer);
        m_list->SetColumn(0, "", 0);
        m_list->GetColumn(0)->SetHidden(true);
        m_list->SetColumn(1, "Parameter Name", 300);
        m_list->SetColumn(2, "Default", 80);
        m_list->SetColumn(3, "Set Value", 80);
        CXListModel& model = *m_list->GetListModel();
        for (int row = 0; row < 4; ++row) {
            ASSERT_EQ(m_list->InsertItem(row, ""), row);
            m_list->SetItemText(row, 1, row == 0 ? "  Group" : "    Name");
            if (row > 0) {
                m_list->SetItemText(row, 2, "  1.00");
                m_list->SetItemText(row, 3, "  2.00");
            }
        }
        model.SetHeadingRow(0, true);
        model.m_isChangedByRow = [](int row) { return row == 1 || row == 3 ? 1 : 0; };
        m_frame->Show();
        m_frame->Raise();
        // The pointer is parked near the screen's corner, outside the frame placed at (60, 60), so
        // it cannot hover over a row while pixels are read.
        wxUIActionSimulator().MouseMove(wxPoint(2, 2));
        Pump(300);
    }

    void TearDown() override
    {
        m_frame->Destroy();
        Pump(50);
    }

    // Selects row (none for -1) with the focus on the list or elsewhere and
    // reads what the screen shows.
    wxImage Show(int row, bool focused)
    {
        // Focus is set before the selection so that the row is drawn with the look for that focus
        // state.
        if (focused)
            m_list->SetFocus();
        else
            m_other->SetFocus();
        if (row < 0)
            m_list->UnselectAll();
        else
            m_list->SelectItem(row);
        // Reading the screen needs the new look to have been painted, so the list is refreshed and
        // the queue pumped before the X server is read.
        m_list->Refresh();
        Pump(300);
        return ScreenImageOf(m_list);
    }

    // A cell's rectangle in the image of the list.
    wxRect Cell(int row, int column)
    {
        // GetSubItemRect answers in the client coordinates of the main window, the rows area below
        // the header. Converting to screen coordinates and subtracting the list's screen origin
        // gives the rectangle within ScreenImageOf's image, header offset included.
        wxRect cell;
        EXPECT_TRUE(m_list->GetSubItemRect(row, column, cell));
        const wxPoint origin = m_list->GetMainWindow()->ClientToScreen(cell.GetPosition()) -
                               m_list->GetScreenRect().GetPosition();
        return wxRect(origin, cell.GetSize());
    }

    // How many pixels of a rectangle of the image have the colour.
    static int Count(const wxImage& image, const wxRect& rect, const wxColour& colour)
    {
        // GetRight and GetBottom are inclusive (x + width - 1), hence the + 1 in the loop bounds;
        // a 3x2 rectangle visits 6 pixels.
        int count = 0;
        for (int y = rect.y; y < rect.GetBottom() + 1; ++y)
            for (int x = rect.x; x < rect.GetRight() + 1; ++x)
                count += At(image, wxPoint(x, y)) == colour;
        return count;
    }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_other = nullptr;
    CXListCtrl* m_list = nullptr;
};

// Pixels are compared for exact equality, so these must be the precise colours the list paints:
// green for changed values, blue for the selected row's frame, red for a heading's name.
const wxColour kGreen(0x00, 0xF0, 0x00);
const wxColour kFrameBlue(0x0A, 0x21, 0xC0);
const wxColour kHeadingRed(0xFF, 0x00, 0x00);

TEST_F(XListSelectedRowTest, ASelectedChangedRowShowsItsValueGreenInsideTheWhiteBodyAndTheBlueFrame)
{
    for (bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "the list has the focus" : "the focus is elsewhere");
        wxImage image = Show(1, focused);
        const wxRect name = Cell(1, 1), value = Cell(1, 3), below = Cell(2, 1);
        // The value's cell is green from just inside the frame to its end.
        const wxRect inside(value.x + 2, value.y + 2, value.width - 5, value.height - 4);
        // The value's text "  2.00" lies in the cell's left half; 8 extra pixels make sure all of
        // it is covered.
        const wxRect valueText(value.x, value.y, value.width / 2 + 8, value.height);
        EXPECT_GE(Count(image, inside, kGreen), inside.width * inside.height * 3 / 4);
        EXPECT_GT(Count(image, valueText, *wxBLACK), 0) << "the value and its mark stay readable";
        // The body is white around the black name, from the left edge of the row on.
        const wxRect nameEnd(name.GetRight() - 40, name.y + 2, 30, name.height - 4);
        EXPECT_EQ(Count(image, nameEnd, *wxWHITE), nameEnd.width * nameEnd.height);
        EXPECT_GT(Count(image, wxRect(name.x, name.y, 80, name.height), *wxBLACK), 0);
        // The frame: a blue line along the top and the bottom of the row,
        // and down its two ends.
        int top = -1, bottom = -1;
        // One column of pixels in the middle of the name cell is scanned from 4 above the cell to
        // 4 below it, keeping the first and last frame-blue pixel as the frame's top and bottom
        // lines.
        const int x = name.x + name.width / 2;
        for (int y = name.y - 4; y < name.GetBottom() + 5; ++y) {
            if (At(image, wxPoint(x, y)) == kFrameBlue) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        ASSERT_GE(top, 0) << "no frame across the row";
        // The top line must lie above the cell's third pixel row, and the bottom line must lie
        // between the cell's last-but-one pixel row and the next row's third, so the frame hugs
        // this row and no other.
        EXPECT_LT(top, name.y + 2);
        EXPECT_GE(bottom, name.GetBottom() - 1);
        EXPECT_LT(bottom, below.y + 2);
        const int rowHeight = bottom - top + 1;
        // The strip spans the name, default and value cells; it must hold at least as much blue as
        // the name and value widths together.
        EXPECT_GE(Count(image, wxRect(name.x, top, name.width + Cell(1, 2).width + value.width, 1), kFrameBlue),
                  name.width + value.width) << "the top line runs the row's length";
        // An 8-pixel-wide strip straddling the value cell's right edge must hold at least one row
        // height of blue pixels, the frame's vertical line at the row's end.
        EXPECT_GE(Count(image, wxRect(value.GetRight() - 3, top, 8, rowHeight), kFrameBlue), rowHeight)
            << "the frame closes at the row's right end";
        // The rows around keep their own look: the changed row below the
        // selection green, the plain one white.
        EXPECT_EQ(At(image, wxPoint(Cell(3, 3).GetRight() - 3, Cell(3, 3).y + Cell(3, 3).height / 2)), kGreen);
        // The probe sits 3 pixels inside the cell's right edge at mid-height, clear of the text at
        // the left; row 2 is not changed, so it stays white.
        EXPECT_EQ(At(image, wxPoint(Cell(2, 3).GetRight() - 3, Cell(2, 3).y + Cell(2, 3).height / 2)), *wxWHITE);
    }
}

// A plain row and a heading are each selected in turn, and then the selection is removed.
TEST_F(XListSelectedRowTest, ASelectedPlainRowIsWhiteAndAHeadingKeepsItsRedName)
{
    wxImage plain = Show(2, true);
    const wxRect value = Cell(2, 3);
    EXPECT_EQ(Count(plain, value, kGreen), 0);
    EXPECT_EQ(At(plain, wxPoint(value.GetRight() - 3, value.y + value.height / 2)), *wxWHITE);
    EXPECT_GT(Count(plain, Cell(2, 1), kFrameBlue), 0);

    wxImage heading = Show(0, true);
    EXPECT_GT(Count(heading, Cell(0, 1), kHeadingRed), 0) << "the group's name stays red";
    EXPECT_GT(Count(heading, Cell(0, 1), kFrameBlue), 0);
    EXPECT_EQ(At(heading, wxPoint(Cell(0, 3).GetRight() - 3, Cell(0, 3).y + Cell(0, 3).height / 2)), *wxWHITE);

    // No selection: no frame anywhere, the changed values green.
    wxImage none = Show(-1, true);
    // With nothing selected, no pixel anywhere in the list may be frame blue.
    EXPECT_EQ(Count(none, wxRect(wxPoint(0, 0), none.GetSize()), kFrameBlue), 0);
    EXPECT_EQ(At(none, wxPoint(Cell(1, 3).GetRight() - 3, Cell(1, 3).y + Cell(1, 3).height / 2)), kGreen);
}

} // namespace
