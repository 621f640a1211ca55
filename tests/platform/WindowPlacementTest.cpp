// Placing a window inside the display's work area.

#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, AWindowIsMovedAndShrunkIntoTheWorkAreaButNotBelowItsMinimum)
{
    // The window inside a 1000-pixel display's work area.
    const PlaceRect area{0, 27, 1280, 1000};
    EXPECT_EQ(FitRectInside({193, 265, 193 + 894, 265 + 760}, area), (PlaceRect{193, 240, 193 + 894, 1000}));
    EXPECT_EQ(FitRectInside({-50, 0, 850, 1200}, area), (PlaceRect{0, 27, 900, 1000}));
    EXPECT_EQ(FitRectInside({-50, 0, 850, 1200}, area, 0, 1100), (PlaceRect{0, 27, 900, 1127}));
}

namespace {

PlaceRect At(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

} // namespace

TEST(WindowPlacement, APairStandsSideBySideInsideTheWorkArea)
{
    // Frames as a window manager draws them: the control window 378 x 325,
    // the status monitor 731 x 597, the recorder 896 x 755 (it may narrow
    // to 600).
    const PlaceRect control = At(0, 0, 378, 325);
    const PlaceRect status = At(0, 0, 731, 597);
    const PlaceRect recorder = At(0, 0, 896, 755);
    const auto moved = [](PlaceRect rect, int left, int top) { return At(left, top, rect.Width(), rect.Height()); };
    const PlaceRect screen1280 = At(0, 0, 1280, 1024);
    const PlaceRect screen1600 = At(0, 0, 1600, 1000);
    const struct {
        const char* why;
        PlaceRect left;
        PlaceRect right;
        PlaceRect area;
        PairSide whole;
        int rightMinWidth;
        PlacePair expected;
    } cases[] = {
        {"room beside: the opener stays, the other takes its right edge and top",
         moved(control, 100, 80), status, screen1280, PairSide::Left, 0,
         {moved(control, 100, 80), moved(status, 478, 80)}},
        {"the pair fills the width exactly: nothing moves",
         moved(control, 171, 10), status, screen1280, PairSide::Left, 0,
         {moved(control, 171, 10), moved(status, 549, 10)}},
        {"control window at the right edge of 1280: the pair moves left, the control window with it",
         moved(control, 902, 10), status, screen1280, PairSide::Left, 0,
         {moved(control, 171, 10), moved(status, 549, 10)}},
        {"control window at the right edge of 1600 x 1000",
         moved(control, 1222, 300), status, screen1600, PairSide::Left, 0,
         {moved(control, 491, 300), moved(status, 869, 300)}},
        {"near the bottom: the pair moves up until the taller one is inside",
         moved(control, 100, 900), status, screen1600, PairSide::Left, 0,
         {moved(control, 100, 403), moved(status, 478, 403)}},
        {"status monitor at the right edge opens the control window: the monitor moves left",
         moved(status, 869, 100), control, screen1600, PairSide::Right, 0,
         {moved(status, 491, 100), moved(control, 1222, 100)}},
        {"a work area that starts right of a panel and below a bar",
         moved(control, 0, 0), status, At(64, 27, 1216, 997), PairSide::Left, 0,
         {moved(control, 64, 27), moved(status, 442, 27)}},
        {"the recorder beside the control window on 1280",
         moved(control, 800, 100), recorder, screen1280, PairSide::Left, 600,
         {moved(control, 6, 100), moved(recorder, 384, 100)}},
        {"a screen too narrow for both: the recorder narrows, down to its minimum",
         moved(control, 500, 0), recorder, At(0, 0, 1024, 768), PairSide::Left, 600,
         {moved(control, 0, 0), At(378, 0, 646, 755)}},
        {"narrower still: the control window stays whole, the recorder leaves at the right",
         moved(control, 500, 0), recorder, At(0, 0, 800, 768), PairSide::Left, 600,
         {moved(control, 0, 0), At(378, 0, 600, 755)}},
        {"a window that cannot narrow keeps its width and leaves at the right",
         moved(control, 500, 0), status, At(0, 0, 1024, 768), PairSide::Left, 0,
         {moved(control, 0, 0), moved(status, 378, 0)}},
        {"too narrow, the control window on the right: it stays whole over the monitor",
         moved(status, 300, 0), control, At(0, 0, 1024, 768), PairSide::Right, 0,
         {moved(status, 0, 0), moved(control, 646, 0)}},
        {"a work area lower than the taller window: the tops at the area's top",
         moved(control, 10, 200), status, At(0, 0, 1280, 500), PairSide::Left, 0,
         {moved(control, 10, 0), moved(status, 388, 0)}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.why);
        const PlacePair placed =
            PlaceSideBySide(entry.left, entry.right, entry.area, entry.whole, entry.rightMinWidth);
        EXPECT_EQ(placed.left, entry.expected.left);
        EXPECT_EQ(placed.right, entry.expected.right);
    }
}
