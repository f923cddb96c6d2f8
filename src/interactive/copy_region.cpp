/*
 * Copies a band of rows to a new starting row on every page given, in whole 8-pixel columns,
 * moving each row's bytes with memmove.
 */
#include "interactive/copy_region.h"

#include <algorithm>
#include <cstring>

namespace tavo::interactive {

namespace {

    constexpr int kColumnPixels = 8;

    void copy_row(graphics::Page& page, int from, int to, int left, int count)
    {
        // A row is skipped when either its source or its target lies off the page, so a band
        // partly off screen copies only the rows that fit.
        if (from < 0 || from >= graphics::kHeight || to < 0 || to >= graphics::kHeight)
            return;
        std::memmove(page.row(to) + left, page.row(from) + left, static_cast<size_t>(count));
    }

} // namespace

void copy_region(std::span<graphics::Page* const> pages, const CopyRegion& region)
{
    const int first_column = std::max(region.x0 / kColumnPixels, 0);
    // Rounds x1 up to a column boundary and clamps it to the page width: x0 = 3, x1 = 17 gives
    // columns 0 up to 3, so left = 0 and count = 24 pixels.
    const int end_column = std::min((region.x1 + 7) / kColumnPixels, graphics::kWidth / kColumnPixels);
    if (end_column <= first_column || region.y1 < region.y0)
        return;
    const int left = first_column * kColumnPixels;
    const int count = (end_column - first_column) * kColumnPixels;
    const int rows = region.y1 - region.y0 + 1;
    for (graphics::Page* page : pages) {
        // Moving up, rows go top-down so each source row is read before the copy overwrites it;
        // moving down, bottom-up for the same reason.
        if (region.destination < region.y0) {
            for (int r = 0; r < rows; ++r)
                copy_row(*page, region.y0 + r, region.destination + r, left, count);
        } else {
            for (int r = rows - 1; r >= 0; --r)
                copy_row(*page, region.y0 + r, region.destination + r, left, count);
        }
    }
}

} // namespace tavo::interactive
