#pragma once
// The control window run as the main frame runs it, on a desktop: its
// buttons clicked with the mouse, the windows it opens measured on their
// frames as the window manager left them, checked to leave its STOP, Set and
// Cancel in view, and the control window's own moves counted.

#include "monitor/GraphWindowFactory.h"
#include "monitor/MonitorControlDlg.h"
#include "monitor/MonitorStatusDlg.h"
#include "platform/windows/ModalWindow.h"
#include "platform/layout/WorkArea.h"
#include "tests/common/FrameOnScreen.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/LateWindowManager.h"
#include "tests/common/PumpUntil.h"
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

// The frame widths of the status monitor and of the recorder as the control
// window makes them, before anything fitted them to a screen or a room, in a
// frame as wide as that of `framed` (on the screen).
struct MadeWidths {
    int status = 0;
    int graph = 0;
    int Widest() const { return std::max(status, graph); }
};

inline MadeWidths MadeFrameWidths(wxWindow* framed, CDriveSession& state, CD390DocData* project)
{
    const int sides = FrameOnScreen(framed).width - framed->GetClientSize().x;
    wxWindow* status = new CMonitorStatusDlg(framed, state, 0, project);
    wxWindow* graph = CreateGraphWindow(framed, state, project);
    const MadeWidths made{status->GetClientSize().x + sides, ComingUpClientSize(graph).x + sides};
    delete status;
    delete graph;
    return made;
}

class ControlWindowOnDesktop : public LiveWindowFixture {
protected:
    // Clicked with the mouse, as the user clicks; true once done() holds.
    static bool ClickCentre(wxWindow* button, const std::function<bool()>& done)
    {
        wxUIActionSimulator sim;
        // On a loaded machine a click may come before the window takes it:
        // it is given once more. The button is aimed at where it stands once
        // its window has stopped moving: the window opened by the click
        // before may still be making its room, and the control window moves
        // with it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            wxRect rect = button->GetScreenRect();
            PumpUntil([&] {
                const wxRect before = rect;
                PumpUntil(nullptr, 150);
                rect = button->GetScreenRect();
                return rect == before;
            }, 5000);
            sim.MouseMove(rect.GetPosition() + rect.GetSize() / 2);
            PumpUntil(nullptr, 100);
            sim.MouseClick();
            if (PumpUntil(done, 10000))
                return true;
        }
        return false;
    }
    // Waits until the window manager has framed the window and left it in
    // place: its frame as it then stands.
    static wxRect SettledFrame(wxWindow* window)
    {
        const auto framed = [&] {
            GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
            const wxRect frame = FrameOnScreen(window);
            return gdk && !frame.IsEmpty() &&
                   (!WindowManagerRunning() || frame.width > gdk_window_get_width(gdk) ||
                    frame.height > gdk_window_get_height(gdk));
        };
        if (!PumpUntil(framed, 30000)) {
            // What the window manager was doing, for the failure that follows.
            const pid_t manager = WindowManagerPid();
            GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
            std::printf("%s never framed: window manager %d in state %c; %s\n",
                        window->GetLabel().utf8_string().c_str(), static_cast<int>(manager),
                        manager > 0 ? ProcessState(manager) : '-', gdk ? WindowManagerMarks(gdk).c_str() : "no window");
        }
        // The program may still be putting it back where the window manager
        // left it elsewhere: the frame counts once it stands where put.
        PumpUntil([&] { return FramedWhereItWasPut(window); }, 10000);
        wxRect last = FrameOnScreen(window);
        for (int still = 0, looks = 0; still < 2 && looks < 100; ++looks) {
            PumpUntil(nullptr, 100);
            const wxRect now = FrameOnScreen(window);
            still = now == last ? still + 1 : 0;
            last = now;
        }
        return last;
    }
    bool Sent(const Bytes& request)
    {
        const std::vector<Bytes> sent = Requests();
        return std::find(sent.begin(), sent.end(), request) != sent.end();
    }
    // The control window run as the main frame runs it; walk() takes the
    // road once it stands framed in the middle of the work area, as it opens
    // over a main window that fills the screen.
    void RunControlWindow(const std::function<void(CMonitorControlDlg*)>& walk)
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        auto* control = new CMonitorControlDlg(frame, m_state, 0, &m_project);
        bool walked = false;
        control->CallAfter([&] {
            const wxRect area = wxDisplay(0u).GetClientArea();
            const wxSize size = SettledFrame(control).GetSize();
            control->Move(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
            m_places.clear();
            Note(SettledFrame(control));
            walk(control);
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
    // Where the control window stands after each step; it moves once at most.
    void Note(const wxRect& frame)
    {
        EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(frame)) << "control window at " << Text(frame);
        if (m_places.empty() || m_places.back() != frame.GetPosition())
            m_places.push_back(frame.GetPosition());
        EXPECT_LE(m_places.size(), 2u) << "the control window moved again, to " << Text(frame);
    }
    // A window the program placed, as the window manager left it: inside the
    // work area with its title bar, and off STOP, Set and Cancel.
    void ExpectClear(CMonitorControlDlg* control, const wxRect& placed, const std::string& what)
    {
        SCOPED_TRACE(what);
        std::printf("%s %s, control %s\n", what.c_str(), Text(placed).c_str(), Text(FrameOnScreen(control)).c_str());
        EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(placed)) << Text(placed);
        for (int id : {int(CMonitorControlDlg::IDC_STOP), int(CMonitorControlDlg::IDC_SET), int(wxID_CANCEL)}) {
            const wxRect button = control->FindWindow(id)->GetScreenRect();
            EXPECT_FALSE(placed.Intersects(button)) << "button " << id << " at " << Text(button) << " under "
                                                    << Text(placed);
        }
        Note(SettledFrame(control));
    }

    std::vector<wxPoint> m_places;
};

