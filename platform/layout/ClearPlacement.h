#pragma once
// Where a window goes that must leave parts of the screen uncovered: the
// control window, and above all its STOP, Set and Cancel, under the windows
// and dialogs that the program places while it is up.

#include "platform/layout/WindowPlacement.h"

#include <optional>
#include <vector>

// The free rectangles of `area`: each as large as it can be without
// overlapping any of `kept`, none lying inside another.
std::vector<PlaceRect> FreeRectsOf(const PlaceRect& area, const std::vector<PlaceRect>& kept);

// The window at `wanted`, or as near it as lies inside one free rectangle of
// `area` (FreeRectsOf), shrunk where that rectangle is smaller, but not below
// `least` (0: that length cannot change). Of several, the one that leaves the
// window largest, then the one nearest `wanted`. None where no free rectangle
// holds the least size.
std::optional<PlaceRect> PlaceClearOf(const PlaceRect& wanted, const PlaceRect& area,
                                      const std::vector<PlaceRect>& kept, PlaceSize least = {});

// What a placed window leaves uncovered: the windows that keep controls in
// view (their frames), and the rectangles around those controls.
struct KeptRects {
    std::vector<PlaceRect> windows;
    std::vector<PlaceRect> controls;
};

// The window's place: clear of the kept windows where its least size fits so;
// else clear of their controls at its least size, so that it reaches over
// the kept windows as little as it can; else only inside the area.
PlaceRect PlaceClear(const PlaceRect& wanted, const PlaceRect& area, const KeptRects& kept, PlaceSize least = {});
