// Placing a window so that it leaves parts of the screen uncovered: the
// control window, and above all its STOP, Set and Cancel.

#include "platform/layout/ClearPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

PlaceRect At(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

std::string Text(const PlaceRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

std::vector<std::string> Texts(std::vector<PlaceRect> rects)
{
    std::vector<std::string> texts;
    for (const PlaceRect& rect : rects)
        texts.push_back(Text(rect));
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

TEST(ClearPlacement, TheFreeRectanglesAreTheLargestThatOverlapNothingKept)
{
    const PlaceRect area = At(0, 0, 800, 600);
    const struct {
        const char* why;
        std::vector<PlaceRect> kept;
        std::vector<PlaceRect> free;
    } cases[] = {
        {"nothing kept: the whole area", {}, {area}},
        {"a window in the middle: the four strips around it", {At(300, 200, 200, 100)},
         {At(0, 0, 300, 600), At(500, 0, 300, 600), At(0, 0, 800, 200), At(0, 300, 800, 300)}},
        {"a window at the right edge, at the top: left of it and beneath it", {At(422, 0, 378, 325)},
         {At(0, 0, 422, 600), At(0, 325, 800, 275)}},
        {"a window outside the area takes nothing", {At(900, 0, 100, 100)}, {area}},
        {"an empty rectangle takes nothing", {At(100, 100, 0, 50)}, {area}},
        {"two windows side by side, one lower: the room under each, none inside another",
         {At(0, 0, 400, 300), At(400, 0, 400, 200)},
         {At(0, 300, 800, 300), At(400, 200, 400, 400)}},
        {"two windows apart: the room between them counts",
         {At(0, 0, 200, 600), At(600, 0, 200, 600)},
         {At(200, 0, 400, 600)}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.why);
        EXPECT_EQ(Texts(FreeRectsOf(area, entry.kept)), Texts(entry.free));
    }
}

namespace {

// Frames as the window manager draws them at the program's usual font: the
// control window, with STOP, Set and Cancel in the rectangle `kControlKept`
// inside it; the dialogs of the recorder; the file chooser at its least size.
const PlaceRect kControl = At(0, 0, 378, 325);
PlaceRect KeptOf(const PlaceRect& control)
{
    return {control.left + 192, control.top + 70, control.left + 369, control.top + 316};
}
const PlaceRect kParameterSet = At(0, 0, 534, 394);
const PlaceRect kSetTime = At(0, 0, 382, 156);
const PlaceSize kChooserLeast{549, 398};

PlaceRect Moved(const PlaceRect& rect, int left, int top)
{
    return At(left, top, rect.Width(), rect.Height());
}

bool Overlap(const PlaceRect& a, const PlaceRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST(ClearPlacement, AWindowLeavesTheControlWindowWholeWhereItCanAndItsButtonsAlways)
{
    const PlaceRect screen800 = At(0, 0, 800, 600);
    const PlaceRect screen1024 = At(0, 0, 1024, 768);
    const PlaceRect controlRight800 = Moved(kControl, 422, 0);
    const PlaceRect controlRight1024 = Moved(kControl, 646, 221);
    const struct {
        const char* why;
        PlaceRect wanted;
        PlaceRect area;
        PlaceRect control;
        PlaceSize least;
        PlaceRect expected;
    } cases[] = {
        {"clear where it is wanted: it stays", Moved(kSetTime, 100, 300), screen1024, controlRight1024, {},
         Moved(kSetTime, 100, 300)},
        {"Set Time centred over the recorder, over the control window's edge: beside it",
         Moved(kSetTime, 450, 300), screen1024, controlRight1024, {}, Moved(kSetTime, 264, 300)},
        {"Parameter Set at 1024 x 768 beside the control window", Moved(kParameterSet, 56, 187), screen1024,
         controlRight1024, {}, Moved(kParameterSet, 56, 187)},
        {"Parameter Set at 800 x 600: too wide beside, too high beneath; over the control window's left side",
         Moved(kParameterSet, -56, 103), screen800, controlRight800, {}, Moved(kParameterSet, 0, 103)},
        {"a chooser over the recorder at 1024 x 768: as large as the recorder, beside the control window",
         At(0, 13, 646, 755), screen1024, controlRight1024, kChooserLeast, At(0, 13, 646, 755)},
        {"a chooser over the recorder at 800 x 600: at its least size, off STOP, Set and Cancel",
         At(0, 0, 549, 600), screen800, controlRight800, kChooserLeast, At(0, 0, 549, 398)},
        {"a resizable window too large for the room beside: as large as the room, not above or below",
         At(0, 0, 731, 601), screen1024, controlRight1024, PlaceSize{407, 166}, At(0, 0, 646, 601)},
        {"no room off the buttons either: inside the area at least",
         Moved(kParameterSet, 0, 0), At(0, 0, 600, 420), Moved(kControl, 100, 50), {}, Moved(kParameterSet, 0, 0)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.why);
        const KeptRects kept{{entry.control}, {KeptOf(entry.control)}};
        const PlaceRect placed = PlaceClear(entry.wanted, entry.area, kept, entry.least);
        EXPECT_EQ(placed, entry.expected) << Text(placed);
    }
}

TEST(ClearPlacement, AmongFreeRoomsTheLargerPlaceWinsThenTheNearer)
{
    // The control window in the middle of 1280 x 1024: more room on its
    // right than on its left, beneath it the widest.
    const PlaceRect area = At(0, 0, 1280, 1024);
    const std::vector<PlaceRect> kept{At(500, 100, 378, 325)};
    // A window that fits whole in every room goes to the nearest one.
    EXPECT_EQ(PlaceClearOf(At(480, 120, 300, 200), area, kept), At(200, 120, 300, 200));
    // One that fits whole nowhere beside takes the room where it keeps most
    // of its size.
    EXPECT_EQ(PlaceClearOf(At(600, 0, 900, 800), area, kept, {300, 300}), At(380, 425, 900, 599));
    // None holds its least size: none.
    EXPECT_EQ(PlaceClearOf(At(0, 0, 1280, 900), area, kept, {1280, 900}), std::nullopt);
}

namespace {

const PlaceRect kStatus = At(0, 0, 731, 601);
const PlaceSize kStatusLeast{407, 166};
const PlaceRect kRecorder = At(0, 0, 896, 755);
const PlaceSize kRecorderLeast{282, 489};
const PlaceRect kExportFormat = At(0, 0, 304, 178);
const PlaceSize kSaveChooserLeast{549, 452};

bool Inside(const PlaceRect& window, const PlaceRect& area)
{
    return window.left >= area.left && window.top >= area.top && window.right <= area.right &&
           window.bottom <= area.bottom;
}

PlaceRect CentredOver(const PlaceRect& window, const PlaceRect& over)
{
    return Moved(window, over.left + (over.Width() - window.Width()) / 2,
                 over.top + (over.Height() - window.Height()) / 2);
}

} // namespace

// The road a user takes from the control window, as the program places each
// window on it, on every screen from the smallest the program is made for,
// wherever the control window stood and whichever window came first: every
// window inside the work area, none over STOP, Set or Cancel, and the control
// window moved once at most.
TEST(ClearPlacement, FromTheSmallestScreenUpNothingPlacedCoversStopSetOrCancel)
{
    const PlaceRect screens[] = {At(0, 0, 800, 600),   At(0, 0, 1024, 768), At(0, 0, 1280, 800),
                                 At(0, 0, 1280, 1024), At(0, 0, 1366, 768), At(0, 0, 1600, 1000),
                                 At(0, 0, 1920, 1080), At(0, 27, 1024, 741), At(64, 0, 960, 600)};
    for (const PlaceRect& area : screens)
        for (int start = 0; start < 3; ++start)
            for (bool recorderFirst : {false, true}) {
                PlaceRect control = start == 0   ? Moved(kControl, area.left + 10, area.top + 10)
                                    : start == 1 ? CentredOver(kControl, area)
                                                 : Moved(kControl, area.right - kControl.Width(),
                                                         area.bottom - kControl.Height());
                SCOPED_TRACE("on " + Text(area) + " from " + Text(control) +
                             (recorderFirst ? ", the recorder first" : ", the status monitor first"));
                int moves = 0;
                std::vector<std::pair<std::string, PlaceRect>> placed;
                const auto kept = [&] { return KeptRects{{control}, {KeptOf(control)}}; };
                PlaceRect recorder;
                const auto open = [&](const char* name, const PlaceRect& window, PlaceSize least) {
                    // It moves for the first window only: later it would move
                    // under the window already beside it.
                    const RoomBeside room = MakeRoomBeside(control, window, area, placed.empty());
                    if (room.opener != control)
                        ++moves;
                    control = room.opener;
                    const PlaceRect at = PlaceClear(room.wanted, area, kept(), least);
                    placed.emplace_back(name, at);
                    return at;
                };
                if (recorderFirst) {
                    recorder = open("recorder", kRecorder, kRecorderLeast);
                    open("status monitor", kStatus, kStatusLeast);
                } else {
                    open("status monitor", kStatus, kStatusLeast);
                    recorder = open("recorder", kRecorder, kRecorderLeast);
                }
                // The recorder's dialogs, centred on it where that is clear.
                for (const PlaceRect& dialog : {kParameterSet, kSetTime, kExportFormat})
                    placed.emplace_back("dialog " + Text(dialog),
                                        PlaceClear(CentredOver(dialog, recorder), area, kept()));
                // Its choosers, as large as the recorder where that is clear.
                for (const PlaceSize least : {kChooserLeast, kSaveChooserLeast}) {
                    const PlaceRect wanted{recorder.left, recorder.top,
                                           recorder.left + std::max(recorder.Width(), least.width),
                                           recorder.top + std::max(recorder.Height(), least.height)};
                    placed.emplace_back("chooser", PlaceClear(wanted, area, kept(), least));
                }
                EXPECT_LE(moves, 1);
                EXPECT_TRUE(Inside(control, area)) << Text(control);
                for (const auto& [name, rect] : placed) {
                    EXPECT_TRUE(Inside(rect, area)) << name << " at " << Text(rect);
                    EXPECT_FALSE(Overlap(rect, KeptOf(control)))
                        << name << " at " << Text(rect) << " over STOP, Set or Cancel at " << Text(KeptOf(control));
                }
                // The windows beside it leave the control window whole.
                EXPECT_FALSE(Overlap(placed[0].second, control)) << Text(placed[0].second);
                EXPECT_FALSE(Overlap(placed[1].second, control)) << Text(placed[1].second);
            }
}
