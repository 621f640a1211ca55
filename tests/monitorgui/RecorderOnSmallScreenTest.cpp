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
#include "tests/common/PointerInput.h"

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

// The view's scroll bar, where it is on the screen.
wxRect ScrollBarOnScreen(wxWindow* view)
{
    GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(view->GetHandle()));
    GtkWidget* top = gtk_widget_get_toplevel(bar);
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(bar, top, 0, 0, &x, &y);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    return {originX + x, originY + y, gtk_widget_get_allocated_width(bar), gtk_widget_get_allocated_height(bar)};
}

// The window manager has the window at the size the program gave it last,
// and the toolkit has taken in the window manager's notice of that size. Its
// notices of an earlier size may come in after a later size was given (they
// make the window that size again for a moment): only the last one says the
// size given, so all are in then.
bool SizedAsGiven(wxWindow* window)
{
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    return FramedWhereItWasPut(window) && gdk && gdk_window_get_width(gdk) == window->GetClientSize().x;
}

// The view laid out at its size as the toolkit last had it: its scroll bar
// as wide as it, a page of the scroll range as large.
bool LaidOut(wxScrolledWindow* view)
{
    int step = 0;
    view->GetScrollPixelsPerUnit(&step, nullptr);
    const int width = view->GetClientSize().x;
    return ScrollBarOnScreen(view).width == width && step > 0 && view->GetScrollThumb(wxHORIZONTAL) == width / step;
}

// The recorder given a width, as the window manager and the toolkit have it.
bool ResizedTo(CGraphDlg& window, wxScrolledWindow* view, int width)
{
    window.SetSize(width, window.GetSize().y);
    return PumpUntil([&] { return SizedAsGiven(&window) && LaidOut(view); }, 10000);
}

// The user drags the scroll bar's slider to one end, past the end of its
// trough; the view once it is there, else what went wrong.
::testing::AssertionResult ScrollByTheBar(wxScrolledWindow* view, bool toTheRight)
{
    const int range = view->GetScrollRange(wxHORIZONTAL);
    const int thumb = view->GetScrollThumb(wxHORIZONTAL);
    const int before = view->GetViewStart().x;
    const int end = toTheRight ? range - thumb : 0;
    const wxRect bar = ScrollBarOnScreen(view);
    const wxPoint slider(bar.x + bar.width * (2 * before + thumb) / (2 * std::max(range, 1)), bar.y + bar.height / 2);
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    const int to = std::clamp(toTheRight ? bar.GetRight() + 40 : bar.x - 40, screen.GetLeft(), screen.GetRight());
    MovePointerTo(slider);
    PressPointer();
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        MovePointerTo(wxPoint(slider.x + (to - slider.x) * step / kSteps, slider.y));
    ReleasePointer();
    if (PumpUntil([&] { return view->GetViewStart().x == end; }, 10000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the slider dragged from " << slider.x << "," << slider.y << " to " << to
                                         << " on the bar at " << Text(bar) << " took the view from " << before
                                         << " to " << view->GetViewStart().x << ", not " << end
                                         << "; window framed at " << Text(FrameOnScreen(wxGetTopLevelParent(view)));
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
// scroll bar took elsewhere, and after the window was wider for a moment.
TEST_F(RecorderOnSmallScreenOnDesktop, TheScrolledViewFollowsTheCursorOfTheKeys)
{
    if (!PointerInputAvailable())
        GTEST_SKIP() << "the display has no XTest";
    CGraphDlg* opened = Open();
    ASSERT_NE(opened, nullptr) << "Graph opened no recorder";
    CGraphDlg& window = *opened;
    CGraphCtrl* chart = window.Chart();
    auto* view = dynamic_cast<wxScrolledWindow*>(chart->GetParent());
    ASSERT_NE(view, nullptr);
    // Narrowed as the window manager has it: until then its notices of the
    // width it was placed at may still come in.
    ASSERT_TRUE(ResizedTo(window, view, std::max(window.GetMinSize().x, chart->GetMinSize().x / 2)))
        << "framed at " << Text(FrameOnScreen(&window)) << ", put at " << Text(window.GetScreenRect());
    ASSERT_LT(view->GetClientSize().x, view->GetVirtualSize().x - 100)
        << "the chart does not scroll: view " << view->GetClientSize().x << " of " << view->GetVirtualSize().x;
    window.Raise();
    chart->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == chart; })) << "the chart has not the focus";

    enum class Bar { Untouched, ToTheEnd, ToTheStart };
    const struct {
        const char* key;
        guint keyval;
        Bar scrollFirst; // the user's scroll bar before the key
    } steps[] = {
        {"End", GDK_KEY_End, Bar::Untouched},
        {"Home", GDK_KEY_Home, Bar::Untouched},
        {"Right after the view went to the end", GDK_KEY_Right, Bar::ToTheEnd},
        {"End", GDK_KEY_End, Bar::Untouched},
        {"Left after the view went to the start", GDK_KEY_Left, Bar::ToTheStart},
    };
    for (const auto& step : steps) {
        if (step.scrollFirst != Bar::Untouched) {
            ASSERT_TRUE(ScrollByTheBar(view, step.scrollFirst == Bar::ToTheEnd)) << step.key;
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

    // The window wider for a moment and narrow again, as when the window
    // manager's notice of an earlier, wider size comes in after the window
    // was narrowed: the view scrolled less far while wider, and shows the
    // cursor again once narrow.
    const int narrow = window.GetSize().x;
    ASSERT_TRUE(ResizedTo(window, view, narrow + view->GetVirtualSize().x - view->GetClientSize().x - 20));
    ASSERT_TRUE(ResizedTo(window, view, narrow));
    PumpUntil([&] { return ColumnInView(chart, chart->m_View.cursor.x); }, 1000);
    EXPECT_TRUE(ColumnInView(chart, chart->m_View.cursor.x))
        << "wider for a moment: cursor at " << chart->m_View.cursor.x << " shows at screen x "
        << chart->ClientToScreen(wxPoint(chart->m_View.cursor.x, 0)).x << ", view " << Text(view->GetScreenRect());
}
