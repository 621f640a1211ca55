/*
 * Finds where a window can go inside an area without covering kept rectangles. FreeRectsOf cuts
 * the area into the largest free rectangles, PlaceClearOf fits the wanted rectangle into each with
 * FitRectInside and keeps the best one, and PlaceClear falls back first to avoiding only the
 * controls at the least size, then to the area alone.
 */
#include "platform/layout/ClearPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Overlap(const PlaceRect& a, const PlaceRect& b)
{
    // Edges are half-open: a.right == b.left is no overlap, so windows may touch a kept rectangle.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const PlaceRect& inner, const PlaceRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Empty(const PlaceRect& rect)
{
    return rect.Width() <= 0 || rect.Height() <= 0;
}

// The least length of a window whose length is `length`.
int LeastOf(int length, int least)
{
    // A least of 0 or below keeps the length fixed; a least above the length is capped, e.g.
    // length 300 with least 500 gives 300.
    return least > 0 ? std::min(least, length) : length;
}

} // namespace

std::vector<PlaceRect> FreeRectsOf(const PlaceRect& area, const std::vector<PlaceRect>& kept)
{
    std::vector<PlaceRect> free;
    if (!Empty(area))
        free.push_back(area);
    for (const PlaceRect& cut : kept) {
        if (Empty(cut))
            continue;
        std::vector<PlaceRect> pieces;
        for (const PlaceRect& rect : free) {
            if (!Overlap(rect, cut)) {
                pieces.push_back(rect);
                continue;
            }
            // What is left of the rectangle on each side of the cut, each
            // piece as long as the rectangle.
            const PlaceRect sides[] = {{rect.left, rect.top, cut.left, rect.bottom},
                                       {cut.right, rect.top, rect.right, rect.bottom},
                                       {rect.left, rect.top, rect.right, cut.top},
                                       {rect.left, cut.bottom, rect.right, rect.bottom}};
            // Area {0,0,100,100} cut by {40,40,60,60} leaves {0,0,40,100}, {60,0,100,100},
            // {0,0,100,40} and {0,60,100,100}: overlapping pieces, each as long as it can be.
            for (const PlaceRect& side : sides)
                if (!Empty(side))
                    pieces.push_back(side);
        }
        // Pieces inside others add no room.
        free.clear();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            bool covered = false;
            for (std::size_t j = 0; j < pieces.size() && !covered; ++j)
                covered = j != k && Inside(pieces[k], pieces[j]) && (pieces[k] != pieces[j] || j < k);
            if (!covered)
                free.push_back(pieces[k]);
        }
    }
    return free;
}

std::optional<PlaceRect> PlaceClearOf(const PlaceRect& wanted, const PlaceRect& area,
                                      const std::vector<PlaceRect>& kept, PlaceSize least)
{
    const int leastWidth = LeastOf(wanted.Width(), least.width);
    const int leastHeight = LeastOf(wanted.Height(), least.height);
    std::optional<PlaceRect> best;
    // Starting at -1 lets the first room that fits win even when its placed area is zero.
    long long bestSize = -1;
    long long bestDistance = 0;
    for (const PlaceRect& room : FreeRectsOf(area, kept)) {
        if (room.Width() < leastWidth || room.Height() < leastHeight)
            continue;
        const PlaceRect placed = FitRectInside(wanted, room, leastWidth, leastHeight);
        const long long size = static_cast<long long>(placed.Width()) * placed.Height();
        const long long distance = std::llabs(static_cast<long long>(placed.left) - wanted.left) +
                                   std::llabs(static_cast<long long>(placed.top) - wanted.top);
        // Equal areas go to the smaller distance across plus down; at equal distance the earlier
        // room stays.
        if (size > bestSize || (size == bestSize && distance < bestDistance)) {
            best = placed;
            bestSize = size;
            bestDistance = distance;
        }
    }
    return best;
}

PlaceRect PlaceClear(const PlaceRect& wanted, const PlaceRect& area, const KeptRects& kept, PlaceSize least)
{
    if (std::optional<PlaceRect> placed = PlaceClearOf(wanted, area, kept.windows, least))
        return *placed;
    // Over a kept window, then, but at the least size and off its controls.
    const int leastWidth = LeastOf(wanted.Width(), least.width);
    const int leastHeight = LeastOf(wanted.Height(), least.height);
    // The least-sized rectangle at wanted's corner. PlaceClearOf gets no least, so its size cannot
    // shrink, only move.
    const PlaceRect small{wanted.left, wanted.top, wanted.left + leastWidth, wanted.top + leastHeight};
    if (std::optional<PlaceRect> placed = PlaceClearOf(small, area, kept.controls))
        return *placed;
    // Last resort: inside the area only, and it may cover kept controls.
    return FitRectInside(wanted, area, leastWidth, leastHeight);
}
