// The recorder on the screen a desktop gives it, registered at 1024x768 and
// 800x600 as well: the band under the chart shows every curve's name whole,
// a cursor moved by the keys on a chart scrolled sideways stays in view, and
// while it samples the view follows the newest samples until the user takes
// it elsewhere.

#include "monitor/GraphCtrl.h"
#include "monitor/GraphDlg.h"
#include "monitor/GraphQuantities.h"
#include "monitor/GraphRenderer.h"
#include "monitor/MonitorControlDlg.h"
#include "platform/layout/WorkArea.h"
#include "tests/common/PumpUntil.h"
#include "tests/monitorgui/LiveWindowFixture.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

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

// The window manager has the window at the width the program gave it last,
// and the toolkit has taken in the window manager's notice of that width.
// Its notices of an earlier width may come in after a later one was given,
// and make the window that width again for a moment, for wx as for the
// toolkit: only the last one says the width given, so all are in then.
bool SizedAsGiven(wxWindow* window, int width)
{
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    return window->GetSize().x == width && FramedWhereItWasPut(window) && gdk &&
           gdk_window_get_width(gdk) == window->GetClientSize().x;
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
    // Asked again while it has not taken: on a loaded machine a late notice
    // of the window manager for the size the window was placed at may come
    // after the request and stand as the window's size until it is asked
    // for once more (as a person drags the frame again).
    for (int attempt = 0; attempt < 5; ++attempt) {
        window.SetSize(width, window.GetSize().y);
        if (PumpUntil([&] { return SizedAsGiven(&window, width) && LaidOut(view); }, 3000))
            return true;
    }
    return false;
}

// The pointer on the scroll bar, off the chart, whose cursor it would place.
void PointerOffTheChart(wxWindow* view)
{
    const wxRect bar = ScrollBarOnScreen(view);
    MovePointerTo(wxPoint(bar.x + bar.width / 2, bar.y + bar.height / 2));
}

// The user drags the scroll bar's slider to one end, past the end of its
// trough; the view once it is there (at the end of the range it has then:
// a late notice of the window manager may still change its size), else
// what went wrong.
::testing::AssertionResult ScrollByTheBar(wxScrolledWindow* view, bool toTheRight)
{
    const int range = view->GetScrollRange(wxHORIZONTAL);
    const int thumb = view->GetScrollThumb(wxHORIZONTAL);
    const int before = view->GetViewStart().x;
    auto end = [&] {
        return toTheRight ? view->GetScrollRange(wxHORIZONTAL) - view->GetScrollThumb(wxHORIZONTAL) : 0;
    };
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
    if (PumpUntil([&] { return view->GetViewStart().x == end(); }, 10000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the slider dragged from " << slider.x << "," << slider.y << " to " << to
                                         << " on the bar at " << Text(bar) << " took the view from " << before
                                         << " to " << view->GetViewStart().x << ", not " << end()
                                         << "; window framed at " << Text(FrameOnScreen(wxGetTopLevelParent(view)));
}

// The column of the newest sample as the chart draws it: the end of the
// first curve; -1 before the first sample.
int NewestDrawnColumn(CGraphCtrl* chart)
{
    CGraphRecorder& recorder = chart->Recorder();
    if (recorder.Samples().empty())
        return -1;
    wxClientDC dc(chart);
    const GraphLayout layout = MeasureGraphLayout(dc, chart->GetClientSize(), recorder);
    const GraphPolylines& drawn = chart->m_View.curves.Update(layout.plot, recorder);
    return drawn[0].empty() ? -1 : drawn[0].back().x;
}

// Samples taken since the last start.
unsigned long long SamplesTaken(const CGraphRecorder& recorder)
{
    return recorder.DroppedSamples() + recorder.Samples().size();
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

// While it samples, the view of a chart scrolled sideways follows the newest
// samples (the first ones at the left, then along to the right end); the
// user's scroll bar, a cursor the keys move and one the mouse places keep the
// view where the user put it; a new Start follows again, and a scroll back to
// where the newest sample shows follows it again. The recorder samples the
// simulated drive on the machine's clock, as the window has it.
TEST_F(RecorderOnSmallScreenOnDesktop, WhileSamplingTheViewFollowsTheNewestSamplesUntilTheUserMovesIt)
{
    if (!PointerInputAvailable())
        GTEST_SKIP() << "the display has no XTest";
    m_drive->SetRegister(1, 0x2523, 2500);
    m_project.m_strGraphSource[0] = "Set Frequency";
    m_project.m_strGraphMax[0] = "50.00";
    CGraphDlg* opened = Open();
    ASSERT_NE(opened, nullptr) << "Graph opened no recorder";
    CGraphDlg& window = *opened;
    CGraphCtrl* chart = window.Chart();
    CGraphRecorder& recorder = window.Recorder();
    auto* view = dynamic_cast<wxScrolledWindow*>(chart->GetParent());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ResizedTo(window, view, std::max(window.GetMinSize().x, chart->GetMinSize().x / 2)))
        << "framed at " << Text(FrameOnScreen(&window)) << ", put at " << Text(window.GetScreenRect());
    window.Raise();
    chart->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == chart; })) << "the chart has not the focus";
    PointerOffTheChart(view);
    // A span of a second: within ten samples the newest reaches the plot's
    // right end, far beyond the unscrolled view.
    recorder.SetMsPerDivision(250);
    const int beyondTheView = view->GetClientSize().x + 40;

    auto newestShown = [&] {
        const int newest = NewestDrawnColumn(chart);
        return newest >= 0 && ColumnInView(chart, newest);
    };
    // The first column of the chart the view shows.
    auto shownFrom = [&] { return view->CalcUnscrolledPosition(wxPoint(0, 0)).x; };
    auto where = [&] {
        return "newest sample at " + std::to_string(NewestDrawnColumn(chart)) + ", view from " +
               std::to_string(shownFrom()) + " on " + std::to_string(view->GetClientSize().x) +
               " of " + std::to_string(view->GetVirtualSize().x) + ", " + std::to_string(SamplesTaken(recorder)) +
               " samples";
    };
    // A new recording, followed to the plot's right end, where the newest
    // sample stays once the run has lasted longer than the span.
    auto startFollowed = [&](const char* run) {
        window.Start();
        ASSERT_TRUE(PumpUntil([&] { return recorder.IsAxisScrolling() && NewestDrawnColumn(chart) > beyondTheView; },
                              15000))
            << run << ": " << where();
        EXPECT_TRUE(PumpUntil(newestShown, 2000)) << run << ": not followed, " << where();
    };
    // The view stays where the user put it while ten more samples come.
    auto staysPut = [&](const char* how) {
        const int start = view->GetViewStart().x;
        const unsigned long long from = SamplesTaken(recorder);
        ASSERT_TRUE(PumpUntil([&] { return SamplesTaken(recorder) >= from + 10; }, 15000)) << how << ": " << where();
        EXPECT_EQ(view->GetViewStart().x, start) << how << ": " << where();
        EXPECT_FALSE(newestShown()) << how << ": " << where();
    };

    {
        SCOPED_TRACE("the keys' cursor");
        startFollowed("first run");
        PutKeyInto(chart, GDK_KEY_Home);
        ASSERT_TRUE(PumpUntil([&] { return ColumnInView(chart, chart->m_View.cursor.x) && !newestShown(); }))
            << "Home: cursor at " << chart->m_View.cursor.x << ", " << where();
        staysPut("after Home");
        window.Stop();
    }
    {
        SCOPED_TRACE("the scroll bar");
        startFollowed("run after the keys' cursor");
        ASSERT_TRUE(ScrollByTheBar(view, false)) << where();
        staysPut("after the bar went to the start");
        // Back to the end, where the newest sample shows: followed again, also
        // where the span grows and the newest sample moves to the left.
        ASSERT_TRUE(ScrollByTheBar(view, true)) << where();
        ASSERT_TRUE(PumpUntil(newestShown)) << where();
        const int end = view->GetViewStart().x;
        recorder.SetMsPerDivision(1000);
        EXPECT_TRUE(PumpUntil([&] { return view->GetViewStart().x < end && newestShown(); }, 5000))
            << "after the bar went back to the end: " << where();
        window.Stop();
        recorder.SetMsPerDivision(250);
    }
    {
        SCOPED_TRACE("the mouse's cursor");
        // A span of four seconds: the view follows the first samples from
        // the left for a while, and the mouse places a cursor meanwhile.
        recorder.SetMsPerDivision(1000);
        window.Start();
        ASSERT_TRUE(PumpUntil([&] { return SamplesTaken(recorder) >= 1 && newestShown(); }, 15000)) << where();
        const wxRect shown = view->GetScreenRect();
        const wxPoint plotMiddle = chart->ClientToScreen(wxPoint(0, chart->GetClientSize().y / 2));
        const GraphPoint before = chart->m_View.cursor;
        // Moved by the toolkit's own simulator: the toolkit takes in a lone
        // motion made through XTest alone only with the next event.
        wxUIActionSimulator().MouseMove(wxPoint(shown.x + shown.width / 2, plotMiddle.y));
        ASSERT_TRUE(PumpUntil([&] { return chart->m_View.cursor != before; }))
            << "the mouse placed no cursor: still at " << chart->m_View.cursor.x << ", " << where();
        PointerOffTheChart(view);
        const int start = view->GetViewStart().x;
        const int shownTo = shownFrom() + view->GetClientSize().x;
        ASSERT_LT(NewestDrawnColumn(chart), shownTo - 60) << "the newest sample was at the view's edge already: " << where();
        ASSERT_TRUE(PumpUntil([&] { return NewestDrawnColumn(chart) > shownTo + 40; }, 15000)) << where();
        EXPECT_EQ(view->GetViewStart().x, start) << where();
        EXPECT_FALSE(newestShown()) << where();
        window.Stop();
    }
}
