// The windows that the control window and the status monitor open stand
// beside them on a desktop: measured on the window manager's frames, the two
// lie side by side, apart, and whole on the screen, wherever the opener was;
// on a screen too narrow for both at their full width, the one that gives
// way is narrower. Along the road a user takes from the control window, no
// window the program places there (the windows it opens, the recorder's
// dialogs and file choosers, a status monitor whose failure line comes)
// covers its STOP, Set or Cancel, the control window moves once at most, and
// a click on its buttons reaches the drive.

#include "monitor/GraphDlg.h"
#include "monitor/GraphSetDlg.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "monitor/SetTimeDlg.h"
#include "monitor/StatusTabDlg187.h"
#include "platform/windows/ModalWindow.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/FrameOnScreen.h"
#include "tests/common/TextRoom.h"
#include "tests/monitorgui/ControlWindowOnDesktop.h"
#include "tests/monitorgui/LiveWindowFixture.h"
#include "view/ExportFormatDlg.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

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
        opener->CallAfter([=, this] {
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
            // The room the control window makes is for the wider of the
            // windows it opens beside it.
            const int widest = MadeFrameWidths(opener, m_state, &m_project).Widest();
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
                measure(asked, FrameOnScreen(opener), FrameOnScreen(opened()), widest);
            opener->Close();
        });
        RunModalToMainFrame(opener, frame);
        PumpUntil(nullptr, 100);
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        PumpUntil(nullptr, 50);
    }

    // asked: the opener's frame as the button was pressed; widest: the frame
    // width of the widest window the control window opens beside it.
    std::function<void(const wxRect& asked, const wxRect& opener, const wxRect& opened, int widest)> m_measure;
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
        // The control window moves sideways only, and as the room for the
        // widest window it opens needs; the status monitor gives way to the
        // control window it opens.
        bool controlWindowOpens;
    } cases[] = {
        {"status monitor from Show Status",
         [&](Start start) {
             OpenBeside<CMonitorControlDlg>(CMonitorControlDlg::IDC_SHOW_STATUS, start,
                                            [](CMonitorControlDlg* control) { return control->GetStatusWindow(); });
         },
         true},
        {"recorder from Graph",
         [&](Start start) {
             OpenBeside<CMonitorControlDlg>(CMonitorControlDlg::IDC_GRAPH, start,
                                            [](CMonitorControlDlg* control) { return control->GetGraphWindow(); });
         },
         true},
        {"control window from Show Control",
         [&](Start start) {
             OpenBeside<CMonitorStatusDlg>(CMonitorStatusDlg::IDC_SHOW_CONTROL, start,
                                           [](CMonitorStatusDlg* status) { return status->GetControlWindow(); });
         },
         false},
    };
    for (const auto& entry : cases)
        for (Start start : {Start::FarCorner, Start::NearCorner}) {
            const std::string name =
                std::string(entry.name) + (start == Start::FarCorner ? ", opener at the far corner" : ", opener near the top left");
            SCOPED_TRACE(name);
            if (!m_state.m_pComm)
                StartDrive();
            bool measured = false;
            m_measure = [&](const wxRect& asked, const wxRect& opener, const wxRect& opened, int widest) {
                measured = true;
                std::printf("%s: opener %s, opened %s, widest %d\n", name.c_str(), Text(opener).c_str(),
                            Text(opened).c_str(), widest);
                EXPECT_TRUE(area.Contains(opener)) << Text(opener);
                EXPECT_TRUE(area.Contains(opened)) << Text(opened);
                EXPECT_FALSE(opener.Intersects(opened)) << Text(opener) << " and " << Text(opened);
                // Both fit beside each other on these screens: edge to edge,
                // on the side with the room.
                EXPECT_TRUE(opened.x == opener.GetRight() + 1 || opened.GetRight() + 1 == opener.x)
                    << Text(opener) << " and " << Text(opened);
                // Tops level, where the opened window is not too high for that.
                if (opener.y + opened.height <= area.GetBottom() + 1) {
                    EXPECT_EQ(opened.y, opener.y);
                } else {
                    EXPECT_EQ(opened.GetBottom(), area.GetBottom());
                }
                if (entry.controlWindowOpens) {
                    EXPECT_EQ(opener.y, asked.y);
                }
                // Where there was room, the opener stayed.
                const int room = entry.controlWindowOpens ? std::max(widest, opened.width) : opened.width;
                if (start == Start::NearCorner && asked.x + asked.width + room <= area.GetRight() + 1 &&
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

class ControlWindowRoadOnDesktop : public ControlWindowOnDesktop {};

} // namespace

TEST_F(ControlWindowRoadOnDesktop, NothingTheControlWindowOpensCoversItsStopSetOrCancel)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    RunControlWindow([&](CMonitorControlDlg* control) {
        const auto opened = [&](const char* step) {
            for (wxWindow* other : {static_cast<wxWindow*>(control->GetStatusWindow()), control->GetGraphWindow()})
                if (other && other->IsShown())
                    ExpectClear(control, SettledFrame(other),
                                std::string(step) + ": " + other->GetLabel().utf8_string());
        };
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS),
                                [&] { return control->GetStatusWindow() && control->GetStatusWindow()->IsShown(); }));
        opened("Show Status");
        CMonitorStatusDlg* status = control->GetStatusWindow();
        ASSERT_TRUE(ClickCentre(status->FindWindow(wxID_CANCEL), [&] { return !status->IsShown(); }));
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS),
                                [&] { return status->IsShown(); }));
        opened("Show Status again");
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_GRAPH),
                                [&] { return control->GetGraphWindow() && control->GetGraphWindow()->IsShown(); }));
        opened("Graph");
        // The recorder closed and opened again, the status monitor up.
        wxWindow* graph = control->GetGraphWindow();
        graph->Close();
        PumpUntil([&] { return !control->GetGraphWindow(); }, 10000);
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_GRAPH),
                                [&] { return control->GetGraphWindow() && control->GetGraphWindow()->IsShown(); }));
        opened("Graph again");
        // The buttons take the user's click under the windows opened.
        Mark();
        EXPECT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SET),
                                [&] { return Sent(Write(1, 0x2502, 5000)); }));
        EXPECT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_STOP),
                                [&] { return Sent(Write(1, 0x2501, 0)); }));
    });
}

// The recorder's dialogs and file choosers, each shown for real over the
// recorder that the control window opened, with the status monitor up,
// whichever of the two opened first.
TEST_F(ControlWindowRoadOnDesktop, TheRecordersDialogsAndChoosersLeaveStopSetAndCancelInView)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    for (const bool graphFirst : {false, true}) {
        SCOPED_TRACE(graphFirst ? "Graph, then Show Status" : "Show Status, then Graph");
        if (!m_state.m_pComm)
            StartDrive();
        RunControlWindow([&](CMonitorControlDlg* control) {
            const auto showStatus = [&] {
                return ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS),
                                   [&] { return control->GetStatusWindow() && control->GetStatusWindow()->IsShown(); });
            };
            if (!graphFirst) {
                ASSERT_TRUE(showStatus());
            }
            ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_GRAPH),
                                    [&] { return control->GetGraphWindow() && control->GetGraphWindow()->IsShown(); }));
            if (graphFirst) {
                ASSERT_TRUE(showStatus());
            }
            ExpectClear(control, SettledFrame(control->GetStatusWindow()), "status monitor");
            auto* graph = static_cast<CGraphDlg*>(control->GetGraphWindow());
            ExpectClear(control, SettledFrame(graph), "recorder");
            const struct {
                const char* name;
                void (CGraphDlg::*command)();
                std::function<bool(wxDialog*)> isIt;
            } dialogs[] = {
                {"Parameter Set", &CGraphDlg::Set,
                 [](wxDialog* d) { return dynamic_cast<CGraphSetDlg*>(d) != nullptr; }},
                {"Set Time", &CGraphDlg::DimTime, [](wxDialog* d) { return dynamic_cast<CSetTimeDlg*>(d) != nullptr; }},
                {"the export format", &CGraphDlg::Export,
                 [](wxDialog* d) { return dynamic_cast<CExportFormatDlg*>(d) != nullptr; }},
                {"Export's file chooser", &CGraphDlg::Export,
                 [](wxDialog* d) { return dynamic_cast<wxFileDialog*>(d) != nullptr; }},
                {"Import's file chooser", &CGraphDlg::Import,
                 [](wxDialog* d) { return dynamic_cast<wxFileDialog*>(d) != nullptr; }},
                {"Save(*.BMP)'s file chooser", &CGraphDlg::SaveBmp,
                 [](wxDialog* d) { return dynamic_cast<wxFileDialog*>(d) != nullptr; }},
            };
            for (const auto& dialog : dialogs) {
                bool measured = false;
                wxDialog* seen = nullptr;
                SetModalAnswer([&](wxDialog* shown) {
                    // A file chooser asks twice (its own ShowModal, then the
                    // dialog's).
                    if (shown == seen)
                        return static_cast<int>(wxID_NONE);
                    if (!dialog.isIt(shown)) {
                        // The export format on the way to the chooser.
                        return static_cast<int>(dynamic_cast<CExportFormatDlg*>(shown) ? wxID_OK : wxID_CANCEL);
                    }
                    seen = shown;
                    shown->CallAfter([&, shown] {
                        ExpectClear(control, SettledFrame(shown), dialog.name);
                        measured = true;
                        shown->EndModal(wxID_CANCEL);
                    });
                    return static_cast<int>(wxID_NONE); // shown for real
                });
                // The dialog is answered later: the command returns at once.
                (graph->*dialog.command)();
                PumpUntil([&] { return measured; }, 10000);
                SetModalAnswer(nullptr);
                EXPECT_TRUE(measured) << dialog.name;
            }
        });
        CloseLink();
    }
}

// A status monitor whose failure line comes (the drive fell silent) keeps
// its place and width: the line wraps.
TEST_F(ControlWindowRoadOnDesktop, AStatusMonitorSayingTheLinkFailedStaysOffStopSetAndCancel)
{
    if (!WindowManagerRunning())
        GTEST_SKIP() << "needs a window manager";
    RunControlWindow([&](CMonitorControlDlg* control) {
        ASSERT_TRUE(ClickCentre(control->FindWindow(CMonitorControlDlg::IDC_SHOW_STATUS),
                                [&] { return control->GetStatusWindow() && control->GetStatusWindow()->IsShown(); }));
        CMonitorStatusDlg* status = control->GetStatusWindow();
        const wxRect before = SettledFrame(status);
        ExpectClear(control, before, "status monitor");
        m_drive->SetSilent(1, true);
        wxCommandEvent start(wxEVT_BUTTON, CMonitorStatusDlg::IDC_START);
        status->ProcessWindowEvent(start);
        status->GetTerminalPage()->Poll();
        m_drive->SetSilent(1, false);
        ASSERT_TRUE(status->GetLinkFailedLine()->IsShown());
        const wxRect after = SettledFrame(status);
        ExpectClear(control, after, "status monitor saying the link failed");
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(CutText(status->GetLinkFailedLine()), "");
    });
}
