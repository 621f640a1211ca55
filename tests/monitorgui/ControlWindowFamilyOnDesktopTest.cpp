// The windows that the control window opens beside it, the status monitor
// and the recorder, share one room, made the first time either opens:
// whichever opens first, and whether the other follows, the control window
// stands in the same place (moved once at most), each window comes up in the
// same place at the same size, edge to edge with the control window and over
// no part of it. Measured on the frames as the window manager left them, on
// the screen the test runs on.

#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/windows/ModalWindow.h"
#include "tests/common/LateWindowManager.h"
#include "tests/monitorgui/ControlWindowOnDesktop.h"

#include <wx/display.h>
#include <wx/frame.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Button { ShowStatus, Graph };

// Where the windows stood once the last one opened.
struct FamilyPlaces {
    wxRect control;
    std::optional<wxRect> status;
    std::optional<wxRect> graph;
};

class ControlWindowFamilyOnDesktop : public ControlWindowOnDesktop {
protected:
    static wxWindow* Opened(CMonitorControlDlg* control, Button button)
    {
        return button == Button::ShowStatus ? static_cast<wxWindow*>(control->GetStatusWindow())
                                            : control->GetGraphWindow();
    }
    // Clicks the buttons in order; after each, every window opened so far
    // lies beside the control window, inside the work area.
    FamilyPlaces OpenInOrder(CMonitorControlDlg* control, const std::vector<Button>& order)
    {
        FamilyPlaces places;
        for (Button button : order) {
            const int id =
                button == Button::ShowStatus ? CMonitorControlDlg::IDC_SHOW_STATUS : CMonitorControlDlg::IDC_GRAPH;
            EXPECT_TRUE(ClickCentre(control->FindWindow(id), [&] {
                wxWindow* opened = Opened(control, button);
                return opened && opened->IsShown();
            }));
            for (Button shown : {Button::ShowStatus, Button::Graph}) {
                wxWindow* window = Opened(control, shown);
                if (!window || !window->IsShown())
                    continue;
                const wxRect frame = SettledFrame(window);
                ExpectBeside(control, frame, window->GetLabel().utf8_string());
                (shown == Button::ShowStatus ? places.status : places.graph) = frame;
            }
        }
        places.control = SettledFrame(control);
        return places;
    }
    // Inside the work area, over no part of the control window, edge to
    // edge with it.
    void ExpectBeside(CMonitorControlDlg* control, const wxRect& placed, const std::string& what)
    {
        ExpectClear(control, placed, what);
        const wxRect beside = SettledFrame(control);
        EXPECT_FALSE(placed.Intersects(beside)) << what << " at " << Text(placed) << " over the control window at "
                                                << Text(beside);
        EXPECT_TRUE(placed.GetRight() + 1 == beside.x || placed.x == beside.GetRight() + 1)
            << what << " at " << Text(placed) << ", control window at " << Text(beside);
    }
};

std::string Text(const std::optional<wxRect>& rect)
{
    return rect ? Text(*rect) : std::string("-");
}

} // namespace

TEST_F(ControlWindowFamilyOnDesktop, EveryOrderOfOpeningGivesTheSameRoom)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    const wxRect area = wxDisplay(0u).GetClientArea();
    const struct {
        const char* name;
        std::vector<Button> order;
    } orders[] = {
        {"Show Status", {Button::ShowStatus}},
        {"Graph", {Button::Graph}},
        {"Show Status then Graph", {Button::ShowStatus, Button::Graph}},
        {"Graph then Show Status", {Button::Graph, Button::ShowStatus}},
    };
    std::map<std::string, FamilyPlaces> seen;
    MadeWidths made;
    wxRect centred;
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        if (!m_state.m_pComm)
            StartDrive();
        RunControlWindow([&](CMonitorControlDlg* control) {
            centred = SettledFrame(control);
            made = MadeFrameWidths(control, m_state, &m_project);
            seen[order.name] = OpenInOrder(control, order.order);
        });
        const FamilyPlaces& places = seen[order.name];
        std::printf("%dx%d %s: control %s, status monitor %s, recorder %s\n", area.width, area.height, order.name,
                    Text(places.control).c_str(), Text(places.status).c_str(), Text(places.graph).c_str());
        CloseLink();
    }
    std::printf("%dx%d made: status monitor %d, recorder %d wide\n", area.width, area.height, made.status, made.graph);
    // The room is made for the wider of the two: the control window moves
    // as little as gives it that room, or where the screen is too narrow for
    // that, to its edge; each window is as wide as it was made, or as the
    // room there is.
    const FamilyPlaces& first = seen[orders[0].name];
    const wxRect& control = first.control;
    const int roomLeft = control.x - area.x;
    const int roomRight = area.GetRight() - control.GetRight();
    if (std::max(centred.x - area.x, area.GetRight() - centred.GetRight()) >= made.Widest()) {
        EXPECT_EQ(control, centred);
    } else if (control.width + made.Widest() <= area.width) {
        EXPECT_TRUE(roomLeft == made.Widest() || roomRight == made.Widest()) << Text(control);
    } else {
        EXPECT_TRUE(roomLeft == 0 || roomRight == 0) << Text(control);
    }
    const int room = std::max(roomLeft, roomRight);
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        const FamilyPlaces& places = seen[order.name];
        if (places.status) {
            EXPECT_EQ(places.status->width, std::min(made.status, room));
        }
        if (places.graph) {
            EXPECT_EQ(places.graph->width, std::min(made.graph, room));
        }
    }
    // The same layout whichever opened first, and whether the other came.
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        const FamilyPlaces& places = seen[order.name];
        EXPECT_EQ(places.control, first.control) << Text(places.control) << " against " << Text(first.control);
        for (const auto& other : orders) {
            const FamilyPlaces& also = seen[other.name];
            if (places.status && also.status) {
                EXPECT_EQ(*places.status, *also.status) << "status monitor, against " << other.name;
            }
            if (places.graph && also.graph) {
                EXPECT_EQ(*places.graph, *also.graph) << "recorder, against " << other.name;
            }
        }
    }
}

// The control window that the status monitor's Show Control opens beside it
// makes the room for its recorder the same way: it moves once at most, and
// the recorder lies over no part of it.
TEST_F(ControlWindowFamilyOnDesktop, TheControlWindowOfShowControlMakesRoomForItsRecorder)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    auto* status = new CMonitorStatusDlg(frame, m_state, 0, &m_project);
    bool walked = false;
    status->CallAfter([&] {
        const wxRect area = wxDisplay(0u).GetClientArea();
        const wxSize size = SettledFrame(status).GetSize();
        status->Move(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
        SettledFrame(status);
        ASSERT_TRUE(ClickCentre(status->FindWindow(CMonitorStatusDlg::IDC_SHOW_CONTROL),
                                [&] { return status->GetControlWindow() && status->GetControlWindow()->IsShown(); }));
        CMonitorControlDlg* control = status->GetControlWindow();
        m_places.clear();
        Note(SettledFrame(control));
        const FamilyPlaces places = OpenInOrder(control, {Button::Graph});
        std::printf("%dx%d Show Control then Graph: status monitor %s, control %s, recorder %s\n", area.width,
                    area.height, Text(SettledFrame(status)).c_str(), Text(places.control).c_str(),
                    Text(places.graph).c_str());
        walked = true;
        status->Close();
    });
    RunModalToMainFrame(status, frame);
    PumpUntil(nullptr, 100);
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    PumpUntil(nullptr, 50);
    EXPECT_TRUE(walked);
}

// On a busy machine the window manager's notices of a window that the
// control window opens may come late, after the program placed it: the
// window manager is stopped as each of them is shown and let go a moment
// later. Each still ends in its room, edge to edge with the control window,
// and STOP and Set take the pointer's clicks.
TEST_F(ControlWindowFamilyOnDesktop, EachWindowEndsInItsRoomWhenTheWindowManagerIsLate)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    if (WindowManagerPid() <= 0)
        GTEST_SKIP() << "the window manager does not say which process it is";
    RunControlWindow([&](CMonitorControlDlg* control) {
        const struct {
            const char* name;
            Button button;
            bool closeFirst;
            LateFrom from;
        } steps[] = {
            {"Show Status", Button::ShowStatus, false, LateFrom::Shown},
            {"Graph", Button::Graph, false, LateFrom::Shown},
            {"Graph again after its close", Button::Graph, true, LateFrom::Shown},
            {"Graph again, late in the middle", Button::Graph, true, LateFrom::FirstNotice},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.closeFirst) {
                Opened(control, step.button)->Close();
                PumpUntil([&] { return !Opened(control, step.button); }, 10000);
            }
            // The program places the window and hears nothing back for a
            // second.
            LateWindowManager late(step.from, std::chrono::seconds(1),
                                   [control](wxWindow* shown) { return shown->GetParent() == control; });
            const int id =
                step.button == Button::ShowStatus ? CMonitorControlDlg::IDC_SHOW_STATUS : CMonitorControlDlg::IDC_GRAPH;
            ASSERT_TRUE(ClickCentre(control->FindWindow(id), [&] {
                wxWindow* opened = Opened(control, step.button);
                return opened && opened->IsShown();
            }));
            EXPECT_TRUE(PumpUntil([&] { return late.HeldAndLetGo(); }, 30000));
            wxWindow* opened = Opened(control, step.button);
            ExpectBeside(control, SettledFrame(opened), step.name);
        }
        Mark();
        EXPECT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SET),
                                [&] { return Sent(Write(1, 0x2502, 5000)); }));
        EXPECT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_STOP),
                                [&] { return Sent(Write(1, 0x2501, 0)); }));
    });
}
