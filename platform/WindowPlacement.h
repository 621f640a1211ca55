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

// The right window with its left edge on the left window's right edge and
// its top on its top, both rectangles with their window frames. Where that
// leaves the area, the pair moves as one (the left window towards the left,
// or up); where the area is too narrow for both, the right window first gives
// up width down to rightMinWidth (0: it keeps its width). Where it is still
// too narrow, the window on the side `whole` stays wholly inside the area and
// the other gives way: a left window under it keeps inside the area, a right
// window, which would lie over the left one, keeps clear of it and leaves the
// area at the right. The left window never changes size.
PlacePair PlaceSideBySide(const PlaceRect& left, const PlaceRect& right, const PlaceRect& area, PairSide whole,
                          int rightMinWidth = 0);
