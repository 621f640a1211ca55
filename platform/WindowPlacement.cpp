/*
 * Places top-level windows by coordinates within an area. FitRectInside moves one rectangle into
 * the area and shrinks it where it is larger, and PlaceSideBySide lines up two rectangles edge to
 * edge. Right and bottom edges are exclusive throughout.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>

PlaceRect FitRectInside(const PlaceRect& window, const PlaceRect& area, int minWidth, int minHeight)
{
    const int width = std::max(std::min(window.Width(), area.Width()), minWidth);
    const int height = std::max(std::min(window.Height(), area.Height()), minHeight);
    // Example: window 100..400 in area 0..250 gets width 250, and left becomes max(min(100, 0), 0)
    // = 0.
    const int left = std::max(std::min(window.left, area.right - width), area.left);
    const int top = std::max(std::min(window.top, area.bottom - height), area.top);
    return {left, top, left + width, top + height};
}

namespace {

PlaceRect Sized(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

} // namespace

PlacePair PlaceSideBySide(const PlaceRect& left, const PlaceRect& right, const PlaceRect& area, PairSide whole,
                          int rightMinWidth)
{
    const int leftWidth = left.Width();
    // A rightMinWidth above the right window's own width is capped at that width.
    const int rightMinimum = std::min(rightMinWidth > 0 ? rightMinWidth : right.Width(), right.Width());
    const int rightWidth = std::max(std::min(right.Width(), area.Width() - leftWidth), rightMinimum);
    // Tops level, the taller one inside the area where it can be.
    const int height = std::max(left.Height(), right.Height());
    const int top = std::max(std::min(left.top, area.bottom - height), area.top);

    if (leftWidth + rightWidth <= area.Width()) {
        // The pair slides left as one, so that the right window's far edge stays inside the area.
        const int start = std::max(std::min(left.left, area.right - leftWidth - rightWidth), area.left);
        return {Sized(start, top, leftWidth, left.Height()),
                Sized(start + leftWidth, top, rightWidth, right.Height())};
    }
    if (whole == PairSide::Left)
        return {Sized(area.left, top, leftWidth, left.Height()),
                Sized(area.left + leftWidth, top, rightWidth, right.Height())};
    // Example: area 0..1000 and a right width of 500 give a start of 500; a right window wider
    // than the area starts at area.left.
    const int rightStart = std::max(area.right - rightWidth, area.left);
    return {Sized(area.left, top, leftWidth, left.Height()), Sized(rightStart, top, rightWidth, right.Height())};
}
