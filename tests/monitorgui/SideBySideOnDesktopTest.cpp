// The windows that the control window and the status monitor open stand
// beside them on a desktop: measured on the window manager's frames, the two
// lie side by side, apart, and whole on the screen, wherever the opener was.

#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/ModalWindow.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"
#include "tests/monitorgui/LiveWindowFixture.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// The window's frame as the X server has it: the window manager's
// decorations included, where they are now (not where they were asked to go).
wxRect FrameOnScreen(wxWindow* window)
{
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (!gdk || !gtk_widget_get_mapped(window->GetHandle()))
        return {};
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    return {frame.x, frame.y, frame.width, frame.height};
}

std::string Text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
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
            PumpUntil([&] { return opener->IsShownOnScreen() && FrameOnScreen(opener).width > 0; }, 30000);
            const wxRect area = wxDisplay(0u).GetClientArea();
            const wxRect before = FrameOnScreen(opener);
            const wxPoint target = start == Start::FarCorner
                                       ? wxPoint(area.GetRight() + 1 - before.width, area.GetBottom() + 1 - before.height)
                                       : wxPoint(area.x + 10, area.y + 10);
            opener->Move(target);
            // Until the window manager has carried the move out: before that,
            // the frame and the window both still stand where they were.
            PumpUntil([&] { return FrameOnScreen(opener).GetPosition() == target; }, 30000);
            PumpUntil([&] { return FrameOnScreen(opener).GetPosition() == opener->GetScreenPosition(); }, 30000);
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
                return other && other->IsShownOnScreen() &&
                       FrameOnScreen(other) == other->GetScreenRect() &&
                       FrameOnScreen(opener) == opener->GetScreenRect();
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
