// The recorder on the screen a desktop gives it, registered at 1024x768 and
// 800x600 as well: the band under the chart shows every curve's name whole,
// and a cursor moved by the keys on a chart scrolled sideways stays in view.

#include "monitor/GraphCtrl.h"
#include "monitor/GraphDlg.h"
#include "monitor/GraphQuantities.h"
#include "monitor/GraphRenderer.h"
#include "monitor/MonitorControlDlg.h"
#include "platform/WorkArea.h"
#include "tests/common/PumpUntil.h"
#include "tests/monitorgui/LiveWindowFixture.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include <algorithm>

// Last: Xlib's macros would break the headers after them.
#include "tests/common/DesktopInput.h"
#include "tests/common/FrameOnScreen.h"

namespace {

// The recorder as the control window's Graph opens it beside the control
// window, on a main frame, connected to the simulated drive.
class RecorderOnSmallScreenOnDesktop : public LiveWindowFixture {
protected:
    void SetUp() override
    {
        if (!WindowManagerRunning())
            GTEST_SKIP() << "needs a window manager (with-openbox.sh)";
        LiveWindowFixture::SetUp();
        m_project.ResetGraphChannels();
    }
    void TearDown() override
    {
        if (m_control)
            m_control->Destroy();
        if (m_main)
            m_main->Destroy();
        PumpUntil(nullptr, 50);
        LiveWindowFixture::TearDown();
    }
    // Null where Graph opened none.
    CGraphDlg* Open()
    {
        m_main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(300, 200));
        m_main->Show();
        m_control = new CMonitorControlDlg(m_main, m_state, 0, &m_project);
        m_control->Show();
        EXPECT_TRUE(PumpUntil([&] { return FramedWhereItWasPut(m_control); }));
        wxCommandEvent graph(wxEVT_BUTTON, CMonitorControlDlg::IDC_GRAPH);
        graph.SetEventObject(m_control->FindWindow(CMonitorControlDlg::IDC_GRAPH));
        m_control->ProcessWindowEvent(graph);
        auto* recorder = dynamic_cast<CGraphDlg*>(m_control->GetGraphWindow());
        if (!recorder)
            return nullptr;
        EXPECT_TRUE(PumpUntil([&] { return FramedWhereItWasPut(recorder); }))
            << "placed at " << Text(recorder->GetScreenRect()) << ", framed at " << Text(FrameOnScreen(recorder));
        return recorder;
    }

    wxFrame* m_main = nullptr;
    CMonitorControlDlg* m_control = nullptr;
};

// The part of the scrolled view that shows a client column of the chart.
bool ColumnInView(CGraphCtrl* chart, int x)
{
    const wxRect view = chart->GetParent()->GetScreenRect();
    const int column = chart->ClientToScreen(wxPoint(x, 0)).x;
    return column >= view.GetLeft() && column <= view.GetRight();
}

} // namespace

// The longest names the lists offer, shown whole in the band, the window
// inside the work area as the window manager framed it.
TEST_F(RecorderOnSmallScreenOnDesktop, TheBandShowsTheLongestCurveNamesWhole)
{
    std::vector<std::string> names = GraphCurveListNames(m_project.m_nModelCode);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (int c = 0; c < kGraphChannels; ++c) {
        m_project.m_strGraphSource[c] = names[c];
        m_project.m_strGraphMax[c] = "100.00";
        m_project.m_strGraphMin[c] = "0.00";
    }
    CGraphDlg* opened = Open();
    ASSERT_NE(opened, nullptr) << "Graph opened no recorder";
    CGraphDlg& window = *opened;
    EXPECT_TRUE(WorkAreaOf(&window).Contains(FrameOnScreen(&window)))
        << Text(FrameOnScreen(&window)) << " outside " << Text(WorkAreaOf(&window));
    wxClientDC dc(window.Band());
    const wxRect band(wxPoint(0, 0), window.Band()->GetClientSize());
    for (int c = 0; c < kGraphChannels; ++c)
        EXPECT_EQ(GraphBandNameShown(dc, band, window.Recorder(), c).utf8_string(), names[c])
            << "band " << Text(band) << " on a screen of " << Text(WorkAreaOf(&window));
    // Where the screen has the room, the band is whole in view, unscrolled.
    if (WorkAreaOf(&window).width >= 1280) {
        EXPECT_GE(window.Band()->GetParent()->GetClientSize().x, band.width)
            << "the band scrolls on a screen of " << Text(WorkAreaOf(&window));
    }
}

// Narrowed below its chart the window scrolls the chart sideways; End, Home
// and the arrows keep the cursor they move in view, also from a view the
// scroll bar took elsewhere.
TEST_F(RecorderOnSmallScreenOnDesktop, TheScrolledViewFollowsTheCursorOfTheKeys)
{
    CGraphDlg* opened = Open();
    ASSERT_NE(opened, nullptr) << "Graph opened no recorder";
    CGraphDlg& window = *opened;
    CGraphCtrl* chart = window.Chart();
    auto* view = dynamic_cast<wxScrolledWindow*>(chart->GetParent());
    ASSERT_NE(view, nullptr);
    const wxSize narrow(std::max(window.GetMinSize().x, chart->GetMinSize().x / 2), window.GetSize().y);
    window.SetSize(narrow);
    ASSERT_TRUE(PumpUntil([&] { return view->GetClientSize().x < view->GetVirtualSize().x - 100; }))
        << "the chart does not scroll: view " << view->GetClientSize().x << " of " << view->GetVirtualSize().x;
    window.Raise();
    chart->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == chart; })) << "the chart has not the focus";

    const int far = view->GetVirtualSize().x; // beyond the last scroll position
    const struct {
        const char* key;
        guint keyval;
        int scrollFirst; // -1: as the last key left it
    } steps[] = {
        {"End", GDK_KEY_End, -1},
        {"Home", GDK_KEY_Home, -1},
        {"Right after the view went to the end", GDK_KEY_Right, far},
        {"End", GDK_KEY_End, -1},
        {"Left after the view went to the start", GDK_KEY_Left, 0},
    };
    for (const auto& step : steps) {
        if (step.scrollFirst >= 0) {
            view->Scroll(step.scrollFirst, -1);
            PumpUntil([&] { return !ColumnInView(chart, chart->m_View.cursor.x); }, 1000);
            ASSERT_FALSE(ColumnInView(chart, chart->m_View.cursor.x)) << step.key << ": the cursor was in view already";
        }
        const int before = chart->m_View.cursor.x;
        PutKeyInto(chart, step.keyval);
        PumpUntil([&] { return chart->m_View.cursor.x != before; }, 1000);
        // The toolkit moves the scrolled content on its next layout.
        PumpUntil([&] { return ColumnInView(chart, chart->m_View.cursor.x); }, 1000);
        EXPECT_TRUE(ColumnInView(chart, chart->m_View.cursor.x))
            << step.key << ": cursor at " << chart->m_View.cursor.x << " shows at screen x "
            << chart->ClientToScreen(wxPoint(chart->m_View.cursor.x, 0)).x << ", view "
            << Text(view->GetScreenRect());
    }
}
