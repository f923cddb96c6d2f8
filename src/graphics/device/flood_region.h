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

// A rectangle in screen coordinates, both corners included; the whole screen
// unless told otherwise.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = kWidth - 1;
    int bottom = kHeight - 1;

    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool covers(const Bounds& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    bool meets(const Bounds& other) const
    {
        return other.left <= right && other.right >= left && other.top <= bottom && other.bottom >= top;
    }
    Bounds grown(int by) const { return Bounds { left - by, top - by, right + by, bottom + by }; }
};

// A screen-sized plane of marks kept from use to use, so that nobody has to
// clear a screen-sized buffer: a mark counts only while it carries the number
// of the current use. begin() comes before any other use.
class MarkPlane {
public:
    void begin()
    {
        // Made on first use: most runs never fill, and a screen of marks
        // costs a process's start more than many a scene does.
        if (m_marks.empty())
            m_marks.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        if (++m_use == 0) {
            std::fill(m_marks.begin(), m_marks.end(), uint16_t { 0 });
            m_use = 1;
        }
    }
    bool marked(int x, int y) const { return m_marks[static_cast<size_t>(y) * kWidth + x] == m_use; }
    void mark(int x, int y) { m_marks[static_cast<size_t>(y) * kWidth + x] = m_use; }
    uint16_t* row(int y) { return m_marks.data() + static_cast<size_t>(y) * kWidth; }
    uint16_t use() const { return m_use; }

private:
    std::vector<uint16_t> m_marks;
    uint16_t m_use = 0;
};

// The marks one region search needs: the pixels it has taken, those the
// current count of an area behind a narrow passage has looked at, and those
// known to lie in an area too large to enter.
class FloodMarks {
public:
    MarkPlane taken {};
    MarkPlane looked {};
    MarkPlane too_large {};
};

// Behind a narrow passage (see find_flood_region) the fill goes on only into
// an area of at most this many pixels.
inline constexpr int kNarrowPassageArea = 10000;

// The 4-connected pixels reachable from (x, y) without crossing a pixel of the
// border colour or leaving the bounds, as runs, with one exception: a narrow
// passage leads on only into a small area. A passage is narrow where a run
// sticks out exactly one pixel past the end of the run it was reached from;
// the row beyond that pixel and the parent's end pixel is entered from there
// only after everything else is taken, and only if what lies behind has at
// most kNarrowPassageArea pixels (a large fill then stops at a one-pixel
// diagonal gap in its outline, as in the reference pictures, while thin
// diagonal bands still fill). Empty when the seed is outside the bounds or
// has the border colour. Iterative: the work lists live on the heap.
std::vector<Span> find_flood_region(
    const Page& page, Bounds bounds, int x, int y, uint8_t border, FloodMarks& marks);

} // namespace tavo::graphics
