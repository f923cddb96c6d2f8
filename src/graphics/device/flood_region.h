// Finding the region a flood fill covers, apart from painting it, so that the
// search sees the picture as it was and a pattern fill cannot confuse it.
#pragma once

#include <algorithm>
#include <cstdint>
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

// Visited marks for the region search, kept from fill to fill so that a fill
// does not have to clear a screen-sized buffer: a mark counts only while it
// carries the number of the current search.
class FloodMarks {
public:
    void begin()
    {
        if (++m_search == 0) {
            std::fill(m_marks.begin(), m_marks.end(), uint16_t { 0 });
            m_search = 1;
        }
    }
    bool marked(int x, int y) const { return m_marks[static_cast<size_t>(y) * kWidth + x] == m_search; }
    void mark(int x, int y) { m_marks[static_cast<size_t>(y) * kWidth + x] = m_search; }
    uint16_t* row(int y) { return m_marks.data() + static_cast<size_t>(y) * kWidth; }
    uint16_t search() const { return m_search; }

private:
    std::vector<uint16_t> m_marks = std::vector<uint16_t>(static_cast<size_t>(kWidth) * kHeight, 0);
    uint16_t m_search = 0;
};

// The 4-connected pixels reachable from (x, y) without crossing a pixel of the
// border colour or leaving the bounds, as runs. Empty when the seed is
// outside the bounds or has the border colour. Iterative: the work list lives
// on the heap, so a large region cannot exhaust the stack.
std::vector<Span> find_flood_region(
    const Page& page, Bounds bounds, int x, int y, uint8_t border, FloodMarks& marks);

} // namespace tavo::graphics
