// The windows that the program places by coordinates (beside another
// window, over the project view) stay whole inside the display's work area
// when the place asked for would leave it, and take that place where it
// fits: measured on the frames as the window manager put them on the screen.

#include "monitor/GraphDlg.h"
#include "monitor/KeyPadDlg.h"
#include "monitor/LiveDriveInfo.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/FrameOnScreen.h"
#include "tests/monitorgui/LiveWindowFixture.h"
#include "view/ProgressDlg.h"
#include "view/ProgressWindowTransfer.h"

#include <wx/display.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

class PlacedWindowsOnScreenTest : public LiveWindowFixture {
protected:
    static wxRect Area(wxWindow* window)
    {
        const int display = wxDisplay::GetFromWindow(window);
        return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    }
    static void Settle() { PumpUntil(nullptr, 150); }
    static void Press(wxWindow* window, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->ProcessWindowEvent(click);
        Settle();
    }
};

// Where a window goes from: its anchor (the window it is placed beside or
// over) at the far right and bottom of the work area, or near its top-left.
enum class Anchor { FarCorner, NearCorner };

} // namespace

TEST_F(PlacedWindowsOnScreenTest, WindowsPlacedByCoordinatesStayInsideTheWorkArea)
{
    // Each case opens its anchor at the anchor place, then the window it
    // places, and says where the program asks for it (the anchor's right
    // edge, or a third in and a fifth up over the view), from the anchor's
    // frame as it then lies on the screen.
    struct Placed {
        wxWindow* window = nullptr;
        wxWindow* anchor = nullptr;
        std::function<wxPoint(const wxRect& anchor)> asked;
    };
    const auto rightEdge = [](const wxRect& anchor) { return wxPoint(anchor.GetRight() + 1, anchor.GetTop()); };
    const auto anchorAt = [](wxWindow* anchor, Anchor where) {
        anchor->Show();
        // Its size is the frame's only once the window manager has framed it.
        PumpUntil([&] { return FramedWhereItWasPut(anchor); }, 30000);
        Settle();
        const wxRect area = Area(anchor);
        const wxSize size = FrameOnScreen(anchor).GetSize();
        if (where == Anchor::FarCorner)
            anchor->Move(area.GetRight() + 1 - size.x, area.GetBottom() + 1 - size.y);
        else
            anchor->Move(area.x + 10, area.y + 10);
        Settle();
    };
    const struct {
        const char* name;
        std::function<Placed(Anchor, std::vector<wxWindow*>&)> open;
    } cases[] = {
        {"status monitor from the control window's Show Status",
         [&](Anchor where, std::vector<wxWindow*>& made) {
             auto* control = new CMonitorControlDlg(nullptr, m_state, 0, &m_project);
             made.push_back(control);
             anchorAt(control, where);
             Press(control, CMonitorControlDlg::IDC_SHOW_STATUS);
             return Placed{control->GetStatusWindow(), control, rightEdge};
         }},
        {"control window from the status monitor's Show Control",
         [&](Anchor where, std::vector<wxWindow*>& made) {
             auto* status = new CMonitorStatusDlg(nullptr, m_state, 0, &m_project);
             made.push_back(status);
             anchorAt(status, where);
             Press(status, CMonitorStatusDlg::IDC_SHOW_CONTROL);
             return Placed{status->GetControlWindow(), status, rightEdge};
         }},
        {"graph window from the control window's Graph",
         [&](Anchor where, std::vector<wxWindow*>& made) {
             auto* control = new CMonitorControlDlg(nullptr, m_state, 0, &m_project);
             made.push_back(control);
             anchorAt(control, where);
             Press(control, CMonitorControlDlg::IDC_GRAPH);
             return Placed{control->GetGraphWindow(), control, rightEdge};
         }},
        {"keypad over the main window",
         [&](Anchor where, std::vector<wxWindow*>& made) {
             auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(200, 150));
             made.push_back(frame);
             anchorAt(frame, where);
             auto* pad = new CKeyPadDlg(frame, m_state, LiveDriveInfoOf(m_state, &m_project));
             pad->Show();
             Settle();
             return Placed{pad, nullptr, nullptr};
         }},
        {"control window over the main window",
         [&](Anchor where, std::vector<wxWindow*>& made) {
             auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(200, 150));
             made.push_back(frame);
             anchorAt(frame, where);
             auto* control = new CMonitorControlDlg(frame, m_state, 0, &m_project);
             control->Show();
             Settle();
             return Placed{control, nullptr, nullptr};
         }},
        {"progress window over the project view",
         [&](Anchor where, std::vector<wxWindow*>& made) {
             auto* view = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(360, 240));
             made.push_back(view);
             anchorAt(view, where);
             auto* dialog = new CProgressDlg(view);
             CProgressWindowTransfer progress(view, dialog);
             progress.ShowWithHeading("Read Inverter function parameter...,");
             Settle();
             return Placed{dialog, view, [](const wxRect& over) {
                               return wxPoint(over.GetLeft() + over.GetWidth() / 3,
                                              over.GetBottom() - over.GetHeight() / 5);
                           }};
         }},
    };
    for (const auto& entry : cases)
        for (Anchor where : {Anchor::FarCorner, Anchor::NearCorner}) {
            SCOPED_TRACE(std::string(entry.name) + (where == Anchor::FarCorner ? ", far corner" : ", near corner"));
            if (!m_state.m_pComm)
                StartDrive();
            std::vector<wxWindow*> made;
            const Placed placed = entry.open(where, made);
            ASSERT_NE(placed.window, nullptr);
            ASSERT_TRUE(placed.window->IsShown());
            const wxRect area = Area(placed.window);
            // Once the window manager has carried out the last places given.
            for (wxWindow* window : {placed.window, placed.anchor})
                if (window)
                    PumpUntil([&] { return FramedWhereItWasPut(window); }, 30000);
            Settle();
            const wxRect rect = FrameOnScreen(placed.window);
            EXPECT_TRUE(area.Contains(rect)) << Text(rect) << " leaves the work area " << Text(area);
            // Where the place asked for fits, the window takes it.
            if (placed.asked) {
                const wxPoint asked = placed.asked(FrameOnScreen(placed.anchor));
                if (area.Contains(wxRect(asked, rect.GetSize()))) {
                    EXPECT_EQ(rect.GetPosition(), asked);
                }
            }
            // Live windows stop polling before the link goes.
            for (auto it = made.rbegin(); it != made.rend(); ++it)
                (*it)->Destroy();
            Settle();
            CloseLink();
        }
}

// The recorder opened alone (Graph Watch) comes up in the middle of the work
// area, measured by its frame as the window manager drew it, not by a guess
// of that frame: where the work area holds it whole it keeps the size it was
// made with, else it is as large as the work area, its title bar on the
// screen.
TEST_F(PlacedWindowsOnScreenTest, TheRecorderOpenedAloneIsAsLargeAsTheWorkAreaAllows)
{
    auto* main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
    main->Show();
    Settle();
    auto* graph = new CGraphDlg(main, m_state, m_state.m_Stations, m_project.m_nModelCode, &m_project);
    const wxSize made = graph->GetClientSize();
    graph->Show();
    PumpUntil([&] { return FramedWhereItWasPut(graph); }, 30000);
    Settle();
    const wxRect area = Area(graph);
    const wxRect frame = FrameOnScreen(graph);
    std::printf("recorder alone %s in %s\n", Text(frame).c_str(), Text(area).c_str());
    EXPECT_TRUE(area.Contains(frame)) << Text(frame);
    const wxSize room = frame.GetSize() - graph->GetClientSize();
    if (made.y + room.y <= area.height) {
        EXPECT_EQ(graph->GetClientSize().y, made.y);
    } else {
        EXPECT_EQ(frame.height, area.height);
    }
    // Centred, where it is not as large as the area.
    EXPECT_LE(std::abs(frame.x + frame.width / 2 - (area.x + area.width / 2)), 1);
    if (frame.height < area.height) {
        EXPECT_LE(std::abs(frame.y + frame.height / 2 - (area.y + area.height / 2)), 1);
    }
    graph->Destroy();
    main->Destroy();
    Settle();
}
