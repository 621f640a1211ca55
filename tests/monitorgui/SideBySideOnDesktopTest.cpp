// The windows that the control window and the status monitor open stand
// beside them on a desktop: measured on the window manager's frames, the two
// lie side by side, apart, and whole on the screen, wherever the opener was;
// on a screen too narrow for both at their full width, the one that gives
// way is narrower. Along the road a user takes from the control window, no
// window it opens covers its STOP, Set or Cancel, and a click on them
// reaches the drive.

#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/ModalWindow.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/FrameOnScreen.h"
#include "tests/monitorgui/LiveWindowFixture.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The window lies above `below` in the window manager's stacking order.
bool Above(wxWindow* window, wxWindow* below)
{
    GdkWindow* upper = gtk_widget_get_window(window->GetHandle());
    GdkWindow* lower = gtk_widget_get_window(below->GetHandle());
    GList* stack = gdk_screen_get_window_stack(gdk_screen_get_default());
    int upperAt = -1;
    int lowerAt = -1;
    int at = 0;
    for (GList* item = stack; item; item = item->next, ++at) {
        if (item->data == upper)
            upperAt = at;
        if (item->data == lower)
            lowerAt = at;
        g_object_unref(item->data);
    }
    g_list_free(stack);
    return upperAt > lowerAt;
}

// Where the opener stands when its button is pressed.
enum class Start { FarCorner, NearCorner };

class SideBySideOnDesktop : public LiveWindowFixture {
protected:
    // The opener is run as the main frame runs it, its button clicked with
    // the mouse; measure() runs once the window manager has put both frames
    // where they were sent.
    template <class Opener>
    void OpenBeside(int button, Start start, const std::function<wxWindow*(Opener*)>& openedOf)
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        auto* opener = new Opener(frame, m_state, 0, &m_project);
        const auto opened = [=] { return openedOf(opener); };
        const auto measure = m_measure;
        opener->CallAfter([=] {
            // Measured once the window manager has framed it: until then its
            // size is the bare window's, or even 1x1, and a far corner
            // reckoned from that sends it off the screen, its button with it.
            const bool framed = PumpUntil([&] { return opener->IsShownOnScreen() && FramedWhereItWasPut(opener); }, 30000);
            EXPECT_TRUE(framed) << "opener's frame " << Text(FrameOnScreen(opener)) << ", placed at "
                                << Text(opener->GetScreenRect());
            const wxRect area = wxDisplay(0u).GetClientArea();
            const wxRect before = FrameOnScreen(opener);
            const wxPoint target = start == Start::FarCorner
                                       ? wxPoint(area.GetRight() + 1 - before.width, area.GetBottom() + 1 - before.height)
                                       : wxPoint(area.x + 10, area.y + 10);
            opener->Move(target);
            // Until the window manager has carried the move out: before that,
            // the frame and the window both still stand where they were.
            const bool moved = framed && PumpUntil([&] {
                return FrameOnScreen(opener).GetPosition() == target && FramedWhereItWasPut(opener);
            }, 30000);
            EXPECT_TRUE(moved) << "opener's frame " << Text(FrameOnScreen(opener)) << ", sent to " << target.x << ","
                               << target.y;
            if (!moved) {
                opener->Close();
                return;
            }
            const wxRect asked = FrameOnScreen(opener);
            wxWindow* pressed = opener->FindWindow(button);
            wxUIActionSimulator sim;
            // This is about where the window opens, not about the click: on
            // a loaded machine a click may come before the button takes it,
            // and is given once more.
            for (int attempt = 0; attempt < 2 && !(opened() && opened()->IsShown()); ++attempt) {
                sim.MouseMove(pressed->GetScreenRect().GetPosition() + pressed->GetSize() / 2);
                PumpUntil(nullptr, 100);
                sim.MouseClick();
                PumpUntil([&] { return opened() && opened()->IsShown(); }, 10000);
            }
            // Both frames where they were sent, and staying there.
            const auto settled = [&] {
                wxWindow* other = opened();
                return other && other->IsShownOnScreen() && FramedWhereItWasPut(other) &&
                       FramedWhereItWasPut(opener);
            };
            PumpUntil(settled, 30000);
            PumpUntil(nullptr, 200);
            if (opened())
                measure(asked, FrameOnScreen(opener), FrameOnScreen(opened()));
            opener->Close();
        });
        RunModalToMainFrame(opener, frame);
        PumpUntil(nullptr, 100);
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        PumpUntil(nullptr, 50);
    }

    std::function<void(const wxRect&, const wxRect&, const wxRect&)> m_measure;
};

} // namespace

TEST_F(SideBySideOnDesktop, OpenedWindowsStandBesideTheirOpenerWholeOnTheScreen)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    const wxRect area = wxDisplay(0u).GetClientArea();
    std::printf("work area %s\n", Text(area).c_str());
    const struct {
        const char* name;
        std::function<void(Start)> open;
    } cases[] = {
        {"status monitor from Show Status",
         [&](Start start) {
             OpenBeside<CMonitorControlDlg>(CMonitorControlDlg::IDC_SHOW_STATUS, start,
                                            [](CMonitorControlDlg* control) { return control->GetStatusWindow(); });
         }},
        {"recorder from Graph",
         [&](Start start) {
             OpenBeside<CMonitorControlDlg>(CMonitorControlDlg::IDC_GRAPH, start,
                                            [](CMonitorControlDlg* control) { return control->GetGraphWindow(); });
         }},
        {"control window from Show Control",
         [&](Start start) {
             OpenBeside<CMonitorStatusDlg>(CMonitorStatusDlg::IDC_SHOW_CONTROL, start,
                                           [](CMonitorStatusDlg* status) { return status->GetControlWindow(); });
         }},
    };
    for (const auto& entry : cases)
        for (Start start : {Start::FarCorner, Start::NearCorner}) {
            const std::string name =
                std::string(entry.name) + (start == Start::FarCorner ? ", opener at the far corner" : ", opener near the top left");
            SCOPED_TRACE(name);
            if (!m_state.m_pComm)
                StartDrive();
            bool measured = false;
            m_measure = [&](const wxRect& asked, const wxRect& opener, const wxRect& opened) {
                measured = true;
                std::printf("%s: opener %s, opened %s\n", name.c_str(), Text(opener).c_str(), Text(opened).c_str());
                EXPECT_TRUE(area.Contains(opener)) << Text(opener);
                EXPECT_TRUE(area.Contains(opened)) << Text(opened);
                EXPECT_FALSE(opener.Intersects(opened)) << Text(opener) << " and " << Text(opened);
                // Both fit beside each other on these screens: edge to edge, tops level.
                EXPECT_EQ(opened.x, opener.GetRight() + 1);
                EXPECT_EQ(opened.y, opener.y);
                // Where there was room, the opener stayed.
                if (start == Start::NearCorner && asked.x + asked.width + opened.width <= area.GetRight() + 1 &&
                    asked.y + std::max(asked.height, opened.height) <= area.GetBottom() + 1) {
                    EXPECT_EQ(opener.GetPosition(), asked.GetPosition());
                }
            };
            entry.open(start);
            EXPECT_TRUE(measured);
            CloseLink();
        }
}

namespace {

class ControlWindowRoadOnDesktop : public SideBySideOnDesktop {
protected:
    // The frames of the windows the control window opened, where they lie
    // above it.
    std::vector<wxRect> FramesAbove(CMonitorControlDlg* control)
    {
        std::vector<wxRect> frames;
        for (wxWindow* other : {static_cast<wxWindow*>(control->GetStatusWindow()), control->GetGraphWindow()})
            if (other && other->IsShownOnScreen() && Above(other, control))
                frames.push_back(FrameOnScreen(other));
        return frames;
    }
    // Clicked with the mouse, as the user clicks; true once done() holds.
    static bool ClickCentre(wxWindow* button, const std::function<bool()>& done)
    {
        wxUIActionSimulator sim;
        const wxRect rect = button->GetScreenRect();
        // On a loaded machine a click may come before the window takes it:
        // it is given once more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            sim.MouseMove(rect.GetPosition() + rect.GetSize() / 2);
            PumpUntil(nullptr, 100);
            sim.MouseClick();
            if (PumpUntil(done, 10000))
                return true;
        }
        return false;
    }
    // Waits until the window manager has put the window where it was sent.
    static void Settled(wxWindow* window)
    {
        PumpUntil([&] { return window->IsShownOnScreen() && FramedWhereItWasPut(window); }, 30000);
        PumpUntil(nullptr, 200);
    }
    bool Sent(const Bytes& request)
    {
        const std::vector<Bytes> sent = Requests();
        return std::find(sent.begin(), sent.end(), request) != sent.end();
    }
};

} // namespace

TEST_F(ControlWindowRoadOnDesktop, NothingTheControlWindowOpensCoversItsStopSetOrCancel)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Where the screen is narrower than the smallest common one, STOP at least.
    std::vector<int> kept{CMonitorControlDlg::IDC_STOP};
    if (area.width >= 1024)
        kept.insert(kept.end(), {CMonitorControlDlg::IDC_SET, wxID_CANCEL});

    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    auto* control = new CMonitorControlDlg(frame, m_state, 0, &m_project);
    bool walked = false;
    control->CallAfter([&] {
        Settled(control);
        const auto uncovered = [&](const char* step) {
            SCOPED_TRACE(step);
            Settled(control);
            const wxRect mine = FrameOnScreen(control);
            std::printf("%s: control %s", step, Text(mine).c_str());
            EXPECT_TRUE(area.Contains(mine)) << Text(mine);
            for (wxWindow* other : {static_cast<wxWindow*>(control->GetStatusWindow()), control->GetGraphWindow()})
                if (other && other->IsShownOnScreen()) {
                    Settled(other);
                    const wxRect placed = FrameOnScreen(other);
                    std::printf(", %s %s", other->GetLabel().utf8_string().c_str(), Text(placed).c_str());
                    // Title bar and close box on the screen with the rest.
                    EXPECT_TRUE(area.Contains(placed)) << Text(placed);
                }
            std::printf("\n");
            for (int id : kept) {
                const wxRect button = control->FindWindow(id)->GetScreenRect();
                for (const wxRect& over : FramesAbove(control))
                    EXPECT_FALSE(over.Intersects(button)) << "button " << id << " at " << Text(button) << " under "
                                                          << Text(over);
            }
        };
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS),
                                [&] { return control->GetStatusWindow() && control->GetStatusWindow()->IsShown(); }));
        uncovered("Show Status");
        CMonitorStatusDlg* status = control->GetStatusWindow();
        ASSERT_TRUE(ClickCentre(status->FindWindow(wxID_CANCEL), [&] { return !status->IsShown(); }));
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS),
                                [&] { return status->IsShown(); }));
        uncovered("Show Status again");
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_GRAPH),
                                [&] { return control->GetGraphWindow() && control->GetGraphWindow()->IsShown(); }));
        uncovered("Graph");
        // The buttons take the user's click under the windows opened.
        Mark();
        if (area.width >= 1024) {
            EXPECT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SET),
                                    [&] { return Sent(Write(1, 0x2502, 5000)); }));
        }
        EXPECT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_STOP),
                                [&] { return Sent(Write(1, 0x2501, 0)); }));
        walked = true;
        control->Close();
    });
    RunModalToMainFrame(control, frame);
    PumpUntil(nullptr, 100);
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    PumpUntil(nullptr, 50);
    EXPECT_TRUE(walked);
}
