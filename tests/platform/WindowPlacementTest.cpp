// Placing a window inside the display's work area.

#include "platform/layout/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(WindowPlacement, AWindowIsMovedAndShrunkIntoTheWorkAreaButNotBelowItsMinimum)
{
    // The window inside a 1000-pixel display's work area.
    const PlaceRect area{0, 27, 1280, 1000};
    // PlaceRect holds left, top, right and bottom; this window, 760 high, ends at 1025, so it is
    // moved up 25 to end at 1000 and keeps its size.
    EXPECT_EQ(FitRectInside({193, 265, 193 + 894, 265 + 760}, area), (PlaceRect{193, 240, 193 + 894, 1000}));
    // A window 900 by 1200 is moved right from -50 to 0, keeping its width, and cut to the 973
    // rows from 27 to 1000.
    EXPECT_EQ(FitRectInside({-50, 0, 850, 1200}, area), (PlaceRect{0, 27, 900, 1000}));
    // With a least height of 1100 the window keeps 1100 rows from the area's top and ends at 1127,
    // below the area: the minimum wins over the area.
    EXPECT_EQ(FitRectInside({-50, 0, 850, 1200}, area, 0, 1100), (PlaceRect{0, 27, 900, 1127}));
}

namespace {

// At takes a corner and a size and Moved keeps a rect's size at a new corner, so the expectations
// below read as corner plus size.
PlaceRect At(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

PlaceRect Moved(const PlaceRect& rect, int left, int top)
{
    return At(left, top, rect.Width(), rect.Height());
}

// Prints left,top WxH for failure messages.
std::string Text(const PlaceRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

// A window on the area's own edges still counts as inside.
bool Inside(const PlaceRect& window, const PlaceRect& area)
{
    return window.left >= area.left && window.top >= area.top && window.right <= area.right &&
           window.bottom <= area.bottom;
}

// Strict comparisons, so windows that only share an edge, as an edge-to-edge pair does, do not
// overlap.
bool Overlap(const PlaceRect& a, const PlaceRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Frames as the window manager draws them: the control window cannot be
// resized; the status monitor and the recorder can, down to their least
// sizes (their content scrolls).
const PlaceRect kControl = At(0, 0, 378, 325);
// A least size for each window that can shrink; the control window has none.
const PlaceRect kStatus = At(0, 0, 731, 601);
const PlaceSize kStatusLeast{407, 166};
const PlaceRect kRecorder = At(0, 0, 896, 755);
const PlaceSize kRecorderLeast{282, 489};

} // namespace

TEST(WindowPlacement, APairStandsSideBySideInsideTheWorkArea)
{
    const PlaceRect screen1024 = At(0, 0, 1024, 768);
    const PlaceRect screen1280 = At(0, 0, 1280, 1024);
    const PlaceRect screen1600 = At(0, 0, 1600, 1000);
    // left and right are the two windows as they stand, whole names the side whose size must not
    // change, and least is the least size of the other window, or an empty size where that one
    // cannot shrink.
    const struct {
        const char* why;
        PlaceRect left;
        PlaceRect right;
        PlaceRect area;
        PairSide whole;
        PlaceSize least;
        PlacePair expected;
    } cases[] = {
        {"room beside: the opener stays, the other takes its right edge and top",
         Moved(kControl, 100, 80), kStatus, screen1280, PairSide::Left, kStatusLeast,
         {Moved(kControl, 100, 80), Moved(kStatus, 478, 80)}},
        {"the pair fills the width exactly: nothing moves",
         Moved(kControl, 171, 10), kStatus, screen1280, PairSide::Left, kStatusLeast,
         {Moved(kControl, 171, 10), Moved(kStatus, 549, 10)}},
        {"control window at the right edge of 1280: the pair moves left, the control window with it",
         Moved(kControl, 902, 10), kStatus, screen1280, PairSide::Left, kStatusLeast,
         {Moved(kControl, 171, 10), Moved(kStatus, 549, 10)}},
        {"control window at the right edge of 1600 x 1000",
         Moved(kControl, 1222, 300), kStatus, screen1600, PairSide::Left, kStatusLeast,
         {Moved(kControl, 491, 300), Moved(kStatus, 869, 300)}},
        {"near the bottom: the pair moves up until the taller one is inside",
         Moved(kControl, 100, 900), kStatus, screen1600, PairSide::Left, kStatusLeast,
         {Moved(kControl, 100, 399), Moved(kStatus, 478, 399)}},
        {"status monitor at the right edge opens the control window: the monitor moves left",
         Moved(kStatus, 869, 100), kControl, screen1600, PairSide::Right, kStatusLeast,
         {Moved(kStatus, 491, 100), Moved(kControl, 1222, 100)}},
        {"a work area that starts right of a panel and below a bar",
         Moved(kControl, 0, 0), kStatus, At(64, 27, 1216, 997), PairSide::Left, kStatusLeast,
         {Moved(kControl, 64, 27), Moved(kStatus, 442, 27)}},
        {"the recorder beside the control window on 1280",
         Moved(kControl, 800, 100), kRecorder, screen1280, PairSide::Left, kRecorderLeast,
         {Moved(kControl, 6, 100), Moved(kRecorder, 384, 100)}},
        {"1024 x 768: the status monitor narrows beside the control window",
         Moved(kControl, 10, 10), kStatus, screen1024, PairSide::Left, kStatusLeast,
         {Moved(kControl, 0, 10), At(378, 10, 646, 601)}},
        {"1024 x 768: the recorder narrows and is lowered to the screen",
         Moved(kControl, 500, 0), kRecorder, screen1024, PairSide::Left, kRecorderLeast,
         {Moved(kControl, 0, 0), At(378, 0, 646, 755)}},
        {"1024 x 768: the status monitor opening the control window narrows under it",
         Moved(kStatus, 300, 0), kControl, screen1024, PairSide::Right, kStatusLeast,
         {At(0, 0, 646, 601), Moved(kControl, 646, 0)}},
        {"800 x 600: both narrow and lower to the screen",
         Moved(kControl, 10, 10), kStatus, At(0, 0, 800, 600), PairSide::Left, kStatusLeast,
         {Moved(kControl, 0, 0), At(378, 0, 422, 600)}},
        {"a window that cannot change size where the screen is too narrow: beneath the opener",
         Moved(kControl, 300, 40), kStatus, At(0, 0, 1024, 1024), PairSide::Left, PlaceSize{},
         {Moved(kControl, 300, 40), At(293, 365, 731, 601)}},
        {"too narrow beside, room beneath: narrower there as well where the area asks it",
         Moved(kControl, 0, 0), kRecorder, At(0, 0, 600, 1200), PairSide::Left, kRecorderLeast,
         {Moved(kControl, 0, 0), At(0, 325, 600, 755)}},
        {"beneath, lowered to the room under the opener, which moves up for it",
         Moved(kControl, 0, 300), kRecorder, At(0, 0, 640, 900), PairSide::Left, kRecorderLeast,
         {Moved(kControl, 0, 0), At(0, 325, 640, 575)}},
        {"no room beside nor beneath: at the bottom at its least height, the opener at the top",
         Moved(kControl, 50, 50), kRecorder, At(0, 0, 640, 600), PairSide::Left, kRecorderLeast,
         {Moved(kControl, 50, 0), At(0, 111, 640, 489)}},
        {"too narrow, the control window on the right: the monitor at its least width under it",
         Moved(kStatus, 0, 0), kControl, At(0, 0, 700, 600), PairSide::Right, kStatusLeast,
         {At(0, 0, 407, 600), Moved(kControl, 322, 0)}},
        {"a work area lower than the taller window: the tops at the area's top",
         Moved(kControl, 10, 200), kStatus, At(0, 0, 1280, 500), PairSide::Left, PlaceSize{},
         {Moved(kControl, 10, 0), Moved(kStatus, 388, 0)}},
    };
    // With the control window at 902 on 1280 the pair is 378 + 731 = 1109 wide, so it moves left
    // until it ends at 1280, the control window at 171 and the status monitor at 549; on 1024 the
    // monitor narrows to 1024 - 378 = 646, above its least 407.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.why);
        const PlacePair placed = PlaceSideBySide(entry.left, entry.right, entry.area, entry.whole, entry.least);
        // Where the monitor cannot shrink and 1109 is more than 1024 it goes under the opener, at
        // top 40 + 325 = 365 and right-aligned at 1024 - 731 = 293; near the bottom of 1000 the
        // pair rises to 1000 - 601 = 399.
        EXPECT_EQ(placed.left, entry.expected.left) << Text(placed.left);
        EXPECT_EQ(placed.right, entry.expected.right) << Text(placed.right);
    }
}

// On the screens engineers commission drives on, whatever corner the opener
// stands in: every window inside the work area, the control window whole and
// never under the window it opened; where the pair fits at full size it
// stands edge to edge at full size, tops level.
TEST(WindowPlacement, OnEveryCommonScreenTheControlWindowStaysClearAndWhole)
{
    // Eight areas, the last a work area starting 27 below the screen's top.
    const PlaceRect screens[] = {At(0, 0, 800, 600),   At(0, 0, 1024, 768), At(0, 0, 1280, 800),
                                 At(0, 0, 1280, 1024), At(0, 0, 1366, 768), At(0, 0, 1600, 1000),
                                 At(0, 0, 1920, 1080), At(0, 27, 1024, 741)};
    const struct {
        const char* name;
        PlaceRect opener;
        PlaceRect opened;
        PairSide whole;
        PlaceSize least;
    } pairs[] = {
        {"Show Status", kControl, kStatus, PairSide::Left, kStatusLeast},
        {"Graph", kControl, kRecorder, PairSide::Left, kRecorderLeast},
        {"Show Control", kStatus, kControl, PairSide::Right, kStatusLeast},
    };
    // 8 areas by 3 pairs by 2 corners gives 48 placements, each checked for the same rules.
    for (const PlaceRect& area : screens)
        for (const auto& pair : pairs)
            for (bool farCorner : {false, true}) {
                // The far corner puts the opener flush with the area's bottom right, as the
                // control window at 1024 - 378 = 646 and 768 - 325 = 443; the near one puts it 10
                // in from the top left.
                const PlaceRect opener = farCorner ? Moved(pair.opener, area.right - pair.opener.Width(),
                                                           area.bottom - pair.opener.Height())
                                                   : Moved(pair.opener, area.left + 10, area.top + 10);
                SCOPED_TRACE(std::string(pair.name) + " on " + Text(area) + " from " + Text(opener));
                const PlacePair placed = PlaceSideBySide(opener, pair.opened, area, pair.whole, pair.least);
                EXPECT_TRUE(Inside(placed.left, area)) << Text(placed.left);
                EXPECT_TRUE(Inside(placed.right, area)) << Text(placed.right);
                // In each listed pair the control window is the side kept whole, so its size must
                // be exactly kControl's.
                const PlaceRect& control = pair.whole == PairSide::Left ? placed.left : placed.right;
                EXPECT_EQ(control.Width(), kControl.Width());
                EXPECT_EQ(control.Height(), kControl.Height());
                EXPECT_FALSE(Overlap(placed.left, placed.right)) << Text(placed.left) << " and " << Text(placed.right);
                // Full size is demanded only where both widths together fit and the taller window
                // fits: then the opener keeps its width, the opened its own, and they meet edge to
                // edge with tops level.
                if (pair.opener.Width() + pair.opened.Width() <= area.Width() &&
                    std::max(pair.opener.Height(), pair.opened.Height()) <= area.Height()) {
                    EXPECT_EQ(placed.left.Width(), opener.Width());
                    EXPECT_EQ(placed.right.Width(), pair.opened.Width());
                    EXPECT_EQ(placed.right.left, placed.left.right);
                    EXPECT_EQ(placed.right.top, placed.left.top);
                }
            }
}

// A window the control window opens beside itself: the control window moves
// at most once, sideways only, as little as gives the window its width; where
// nothing gives that, to the right edge, the window on its left.
TEST(WindowPlacement, TheControlWindowMakesRoomBesideItMovingSidewaysAsLittleAsItCan)
{
    // MakeRoomBeside returns where the opener ends up and where the opened window is wanted;
    // mayMove false means the opener has moved already and stays.
    const PlaceRect screen800 = At(0, 0, 800, 600);
    const PlaceRect screen1024 = At(0, 0, 1024, 768);
    const PlaceRect screen1280 = At(0, 0, 1280, 1024);
    const struct {
        const char* why;
        PlaceRect opener;
        PlaceRect opened;
        PlaceRect area;
        bool mayMove;
        RoomBeside expected;
    } cases[] = {
        {"room on its right: it stays, the window on its right", Moved(kControl, 100, 80), kStatus, screen1280, true,
         {Moved(kControl, 100, 80), Moved(kStatus, 478, 80)}},
        {"room on its left only: it stays, the window on its left", Moved(kControl, 902, 100), kStatus, screen1280,
         true, {Moved(kControl, 902, 100), Moved(kStatus, 171, 100)}},
        {"centred on 1280: the shorter way, here to the right", Moved(kControl, 452, 369), kStatus, screen1280, true,
         {Moved(kControl, 731, 369), Moved(kStatus, 0, 369)}},
        {"the recorder on 1280 from a third in: the shorter way, to the left", Moved(kControl, 300, 100), kRecorder,
         screen1280, true, {Moved(kControl, 6, 100), Moved(kRecorder, 384, 100)}},
        {"1024 x 768: nowhere is there room, to the right edge, the window on its left", Moved(kControl, 323, 221),
         kStatus, screen1024, true, {Moved(kControl, 646, 221), Moved(kStatus, -85, 221)}},
        {"800 x 600 alike", Moved(kControl, 211, 137), kRecorder, screen800, true,
         {Moved(kControl, 422, 137), Moved(kRecorder, -474, 137)}},
        {"at the right edge already: it stays", Moved(kControl, 646, 221), kRecorder, screen1024, true,
         {Moved(kControl, 646, 221), Moved(kRecorder, -250, 221)}},
        {"it moved once already: it stays, the window on the side with more room", Moved(kControl, 300, 221), kStatus,
         screen1024, false, {Moved(kControl, 300, 221), Moved(kStatus, 678, 221)}},
    };
    // Centred at 452 on 1280 the monitor needs 731: moving right 279 to 731 leaves 731 on the
    // left, while moving left would take 281 to reach 171, so it goes right; the recorder from 300
    // needs 896, which takes 294 to the left, to 6, against 596 to the right, so left.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.why);
        // On 1024 no position gives 731 beside 378, so the control window goes to 1024 - 378 = 646
        // and the window is wanted at 646 - 731 = -85.
        const RoomBeside room = MakeRoomBeside(entry.opener, entry.opened, entry.area, entry.mayMove);
        // With mayMove false, the opener at 300 on 1024 has 300 on its left and 1024 - 678 = 346
        // on its right, so the window is wanted on the right at 678.
        EXPECT_EQ(room.opener, entry.expected.opener) << Text(room.opener);
        EXPECT_EQ(room.wanted, entry.expected.wanted) << Text(room.wanted);
    }
}
