#include "platform/layout/WindowPlacement.h"

#include <algorithm>

PlaceRect FitRectInside(const PlaceRect& window, const PlaceRect& area, int minWidth, int minHeight)
{
    const int width = std::max(std::min(window.Width(), area.Width()), minWidth);
    const int height = std::max(std::min(window.Height(), area.Height()), minHeight);
    const int left = std::max(std::min(window.left, area.right - width), area.left);
    const int top = std::max(std::min(window.top, area.bottom - height), area.top);
    return {left, top, left + width, top + height};
}

namespace {

PlaceRect Sized(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

// value kept between from and to; from where to lies below it (a window
// larger than the area keeps its top or left edge inside).
int Within(int value, int from, int to)
{
    return std::max(std::min(value, to), from);
}

// A length as near the one it has as fits into room, but not below least (0:
// the length cannot change).
int GiveWay(int length, int room, int least)
{
    const int lowest = least > 0 ? std::min(least, length) : length;
    return std::max(std::min(length, room), lowest);
}

} // namespace

PlacePair PlaceSideBySide(const PlaceRect& left, const PlaceRect& right, const PlaceRect& area, PairSide whole,
                          PlaceSize least)
{
    const bool rightGivesWay = whole == PairSide::Left;
    const PlaceRect& kept = rightGivesWay ? left : right;
    const PlaceRect& giving = rightGivesWay ? right : left;
    const int givingHeight = GiveWay(giving.Height(), area.Height(), least.height);
    const int givingWidth = GiveWay(giving.Width(), area.Width() - kept.Width(), least.width);
    const int leftWidth = rightGivesWay ? left.Width() : givingWidth;
    const int rightWidth = rightGivesWay ? givingWidth : right.Width();
    const int leftHeight = rightGivesWay ? left.Height() : givingHeight;
    const int rightHeight = rightGivesWay ? givingHeight : right.Height();

    // Tops level, the taller one inside the area where it can be.
    const int top = Within(left.top, area.top, area.bottom - std::max(leftHeight, rightHeight));
    if (leftWidth + rightWidth <= area.Width()) {
        const int start = Within(left.left, area.left, area.right - leftWidth - rightWidth);
        return {Sized(start, top, leftWidth, leftHeight), Sized(start + leftWidth, top, rightWidth, rightHeight)};
    }
    if (!rightGivesWay) {
        // The right window lies above the left one and keeps its size.
        return {Sized(area.left, top, leftWidth, leftHeight),
                Sized(std::max(area.right - rightWidth, area.left), top, rightWidth, rightHeight)};
    }

    // The right window stands beneath the left one, as wide as the area
    // allows, aligned with it.
    const int belowWidth = GiveWay(right.Width(), area.Width(), least.width);
    const int leftLeft = Within(left.left, area.left, area.right - left.Width());
    const int belowLeft = Within(leftLeft, area.left, area.right - belowWidth);
    const int leastBelow = least.height > 0 ? std::min(least.height, right.Height()) : right.Height();
    if (left.Height() + leastBelow <= area.Height()) {
        const int belowHeight = std::min(right.Height(), area.Height() - left.Height());
        const int leftTop = Within(left.top, area.top, area.bottom - left.Height() - belowHeight);
        return {Sized(leftLeft, leftTop, left.Width(), left.Height()),
                Sized(belowLeft, leftTop + left.Height(), belowWidth, belowHeight)};
    }
    // No room beneath either: as low as it goes, over the left window's
    // lowest part only.
    const int belowTop = Within(area.bottom - leastBelow, area.top, area.bottom);
    return {Sized(leftLeft, area.top, left.Width(), left.Height()), Sized(belowLeft, belowTop, belowWidth, leastBelow)};
}

RoomBeside MakeRoomBeside(const PlaceRect& opener, const PlaceRect& opened, const PlaceRect& area, bool openerMayMove)
{
    const int width = opened.Width();
    const auto beside = [&](const PlaceRect& at, bool onRight) {
        const int left = onRight ? at.right : at.left - width;
        return RoomBeside{at, Sized(left, at.top, width, opened.Height())};
    };
    const int roomRight = area.right - opener.right;
    const int roomLeft = opener.left - area.left;
    if (roomRight >= width)
        return beside(opener, true);
    if (roomLeft >= width)
        return beside(opener, false);
    if (!openerMayMove)
        return beside(opener, roomRight >= roomLeft);

    // Moved left, the room on its right holds the window; moved right, the
    // room on its left does: the shorter way where both can.
    const int toLeft = area.right - width - opener.Width();
    const int toRight = area.left + width;
    const bool leftFits = toLeft >= area.left;
    const bool rightFits = toRight + opener.Width() <= area.right;
    const bool moveLeft = leftFits && (!rightFits || opener.left - toLeft < toRight - opener.left);
    const int left = moveLeft ? toLeft : rightFits ? toRight : std::max(area.right - opener.Width(), area.left);
    return beside(Sized(left, opener.top, opener.Width(), opener.Height()), moveLeft);
}
