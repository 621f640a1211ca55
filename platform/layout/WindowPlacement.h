#pragma once
// Where a window goes when the program places it by coordinates (beside
// another window, over a view): as near the place asked for as keeps it
// whole inside the display's work area.

struct PlaceRect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0; // exclusive

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PlaceRect&) const = default;
};

// The window moved inside the area, shrunk to the area where it is larger,
// but never below the minimum size (it then leaves the area at the right and
// bottom, its top-left corner kept inside).
PlaceRect FitRectInside(const PlaceRect& window, const PlaceRect& area, int minWidth = 0, int minHeight = 0);

// Two windows side by side: the right one opened from the left one, and so
// lying above it.
struct PlacePair {
    PlaceRect left;
    PlaceRect right;
    bool operator==(const PlacePair&) const = default;
};

enum class PairSide { Left, Right };

// The smallest size a window can take, its frame included; 0 where it
// cannot change that way.
struct PlaceSize {
    int width = 0;
    int height = 0;
};

// The right window with its left edge on the left window's right edge and
// its top on its top, both rectangles with their window frames. The window
// on the side `whole` keeps its size; the other one gives way, down to
// `least`. Where the pair leaves the area, it moves as one (to the left, or
// up); where it is too wide for the area, the window that gives way becomes
// narrower (and lower than the area where it was higher). Both windows lie
// inside the area wherever their sizes allow.
//
// Where the two cannot stand side by side even so:
// - a right window that gives way (opened from the left one, whose buttons
//   it must not hide) stands beneath the left one; where the area is too low
//   for that as well, it stands at the area's bottom at its least height,
//   the left window at the area's top, so that only the left window's lowest
//   part lies under it;
// - a left window that gives way (the right one, opened from it, lies above
//   it) stays at the area's left edge at its least width, the right window at
//   the area's right edge over it.
PlacePair PlaceSideBySide(const PlaceRect& left, const PlaceRect& right, const PlaceRect& area, PairSide whole,
                          PlaceSize least = {});

// A window opened beside the one that opened it (the status monitor or the
// recorder beside the control window): where the opener stands, and where
// the opened window is wanted (at its size, its top level with the opener's,
// and then fitted to the free room: PlaceClear).
struct RoomBeside {
    PlaceRect opener;
    PlaceRect wanted;
};

// The opened window stands on the right of the opener where the room there
// holds its width, else on the left where that room holds it. Where neither
// does and the opener may still move, the opener moves sideways as little as
// gives one side that room (never up or down); where no place does, it moves
// to the area's right edge and the opened window stands on its left, as wide
// as is left. So on the smallest screens what it opens reaches over its left
// side only, never over its right, where STOP, Set and Cancel are. An opener
// that may not move stays, and the window stands on the side with more room.
RoomBeside MakeRoomBeside(const PlaceRect& opener, const PlaceRect& opened, const PlaceRect& area, bool openerMayMove);
