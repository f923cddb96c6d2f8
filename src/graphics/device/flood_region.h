// Finding the region a flood fill covers, apart from painting it, so that the
// search sees the picture as it was and a pattern fill cannot confuse it.
#pragma once

#include <vector>

#include "graphics/pages.h"

namespace tavo::graphics {

// A horizontal run of pixels in screen coordinates, both ends included.
struct Span {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};

struct Bounds {
    int left = 0;
    int top = 0;
    int right = kWidth - 1;
    int bottom = kHeight - 1;
};

// The 4-connected pixels reachable from (x, y) without crossing a pixel of the
// border colour or leaving the bounds, as runs. Empty when the seed is
// outside the bounds or has the border colour. Iterative: the work list lives
// on the heap, so a large region cannot exhaust the stack.
std::vector<Span> find_flood_region(const Page& page, Bounds bounds, int x, int y, uint8_t border);

} // namespace tavo::graphics
