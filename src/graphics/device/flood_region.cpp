#include "graphics/device/flood_region.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace tavo::graphics {

namespace {

    constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

    // One bit (each byte's top bit) for every byte of v that is zero.
    uint64_t zero_bytes(uint64_t v)
    {
        return ~(((v & kLowBits) + kLowBits) | v | kLowBits);
    }

    // Eight pixels, the first in the lowest byte on the little-endian
    // machines this runs on.
    static_assert(std::endian::native == std::endian::little);
    uint64_t load8(const uint8_t* at)
    {
        uint64_t v = 0;
        std::memcpy(&v, at, sizeof v);
        return v;
    }

    // The first x in [from, to] whose pixel has the colour, else to + 1;
    // eight pixels at a time.
    int first_of_colour(const uint8_t* row, int from, int to, uint8_t colour)
    {
        const uint64_t spread = 0x0101010101010101ULL * colour;
        int x = from;
        for (; x + 7 <= to; x += 8) {
            if (const uint64_t hits = zero_bytes(load8(row + x) ^ spread))
                return x + std::countr_zero(hits) / 8;
        }
        for (; x <= to; ++x)
            if (row[x] == colour)
                return x;
        return to + 1;
    }

    // The last x in [from, to] whose pixel has the colour, else from - 1.
    int last_of_colour(const uint8_t* row, int from, int to, uint8_t colour)
    {
        const uint64_t spread = 0x0101010101010101ULL * colour;
        int x = to;
        for (; x - 7 >= from; x -= 8) {
            if (const uint64_t hits = zero_bytes(load8(row + x - 7) ^ spread))
                return x - std::countl_zero(hits) / 8;
        }
        for (; x >= from; --x)
            if (row[x] == colour)
                return x;
        return from - 1;
    }

    // A row still to be searched across [x0, x1], reached from the run
    // [parent0, parent1] in the row y - dy.
    struct Segment {
        int y = 0;
        int x0 = 0;
        int x1 = 0;
        int dy = 0;
        int parent0 = 0;
        int parent1 = 0;
    };

    class RegionSearch {
    public:
        RegionSearch(const Page& page, Bounds bounds, uint8_t border, FloodMarks& marks)
            : m_page(page)
            , m_bounds(bounds)
            , m_border(border)
            , m_marks(marks)
        {
        }

        std::vector<Span> run(int x, int y)
        {
            m_marks.taken.begin();
            m_marks.too_large.begin();
            const Span seed = take_run(x, y);
            push(Segment { y + 1, seed.x0, seed.x1, 1, seed.x0, seed.x1 });
            push(Segment { y - 1, seed.x0, seed.x1, -1, seed.x0, seed.x1 });
            search();
            // Later passages may open further ones; the list is worked until
            // it is empty.
            while (!m_passages.empty()) {
                const Segment passage = m_passages.back();
                m_passages.pop_back();
                if (passage.y < m_bounds.top || passage.y > m_bounds.bottom)
                    continue;
                const int from = std::max(passage.x0, m_bounds.left + 1);
                const int to = std::min(passage.x1, m_bounds.right - 1);
                for (int px = from; px <= to; ++px) {
                    if (!open(px, passage.y) || !small_area_behind(px, passage.y))
                        continue;
                    const Span found = take_run(px, passage.y);
                    follow(found, passage);
                    search();
                    px = found.x1;
                }
            }
            return std::move(m_region);
        }

    private:
        bool open(int x, int y) const { return m_page.get(x, y) != m_border && !m_marks.taken.marked(x, y); }

        // A run is taken whole, from border to border (or the bounds), so
        // a taken pixel never lies beside an open one in its row: the ends
        // of a new run are found by looking for the border colour alone.
        Span take_run(int x, int y)
        {
            const uint8_t* row = m_page.row(y);
            const int x0 = last_of_colour(row, m_bounds.left, x - 1, m_border) + 1;
            const int x1 = first_of_colour(row, x + 1, m_bounds.right, m_border) - 1;
            uint16_t* marked = m_marks.taken.row(y);
            std::fill(marked + x0, marked + x1 + 1, m_marks.taken.use());
            const Span span { y, x0, x1 };
            m_region.push_back(span);
            return span;
        }

        // Rows outside the bounds are dropped, and the clip area's first and
        // last columns are never searched: a gap in a boundary at the very
        // edge does not let the fill through (seen in the reference pictures).
        void push(Segment segment)
        {
            if (segment.y < m_bounds.top || segment.y > m_bounds.bottom)
                return;
            segment.x0 = std::max(segment.x0, m_bounds.left + 1);
            segment.x1 = std::min(segment.x1, m_bounds.right - 1);
            if (segment.x0 <= segment.x1)
                m_pending.push_back(segment);
        }

        void search()
        {
            while (!m_pending.empty()) {
                const Segment segment = m_pending.back();
                m_pending.pop_back();
                const uint8_t* row = m_page.row(segment.y);
                for (int px = segment.x0; px <= segment.x1; ++px) {
                    if (row[px] == m_border)
                        continue;
                    if (m_marks.taken.marked(px, segment.y)) {
                        // The rest of its run, up to the next border, is
                        // taken too.
                        px = first_of_colour(row, px + 1, segment.x1, m_border);
                        continue;
                    }
                    const Span found = take_run(px, segment.y);
                    follow(found, segment);
                    px = found.x1;
                }
            }
        }

        // What a new run leads to: onward across itself, back across the
        // parts past its parent run. A part exactly one pixel past the
        // parent's end, with that end, is a narrow passage and waits.
        void follow(const Span& found, const Segment& from)
        {
            const int y = found.y;
            const int dy = from.dy;
            int onward0 = found.x0;
            int onward1 = found.x1;
            if (found.x0 == from.parent0 - 1) {
                onward0 = from.parent0 + 1;
                m_passages.push_back(Segment { y + dy, found.x0, from.parent0, dy, found.x0, found.x1 });
            }
            if (found.x1 == from.parent1 + 1) {
                onward1 = from.parent1 - 1;
                m_passages.push_back(Segment { y + dy, from.parent1, found.x1, dy, found.x0, found.x1 });
            }
            push(Segment { y + dy, onward0, onward1, dy, found.x0, found.x1 });
            if (found.x0 < from.parent0)
                push(Segment {
                    y - dy, found.x0, std::min(from.parent0 - 1, found.x1), -dy, found.x0, found.x1 });
            if (found.x1 > from.parent1)
                push(Segment {
                    y - dy, std::max(from.parent1 + 1, found.x0), found.x1, -dy, found.x0, found.x1 });
        }

        // Counts the open pixels reachable from (x, y), giving up past the
        // limit. What a count that gave up has seen is remembered, so that
        // many passages into one large area cost no more than one.
        bool small_area_behind(int x, int y)
        {
            MarkPlane& looked = m_marks.looked;
            MarkPlane& too_large = m_marks.too_large;
            if (too_large.marked(x, y))
                return false;
            looked.begin();
            m_look.clear();
            m_seen.clear();
            m_look.push_back(Point2 { x, y });
            looked.mark(x, y);
            bool small = true;
            while (!m_look.empty() && small) {
                const Point2 p = m_look.back();
                m_look.pop_back();
                m_seen.push_back(p);
                if (static_cast<int>(m_seen.size()) > kNarrowPassageArea)
                    small = false;
                const Point2 next[4]
                    = { { p.x - 1, p.y }, { p.x + 1, p.y }, { p.x, p.y - 1 }, { p.x, p.y + 1 } };
                for (const Point2 q : next) {
                    if (q.x < m_bounds.left || q.x > m_bounds.right || q.y < m_bounds.top
                        || q.y > m_bounds.bottom)
                        continue;
                    if (too_large.marked(q.x, q.y))
                        small = false;
                    if (looked.marked(q.x, q.y) || !open(q.x, q.y))
                        continue;
                    looked.mark(q.x, q.y);
                    m_look.push_back(q);
                }
            }
            if (!small) {
                for (const Point2 p : m_seen)
                    too_large.mark(p.x, p.y);
                for (const Point2 p : m_look)
                    too_large.mark(p.x, p.y);
            }
            return small;
        }

        struct Point2 {
            int x = 0;
            int y = 0;
        };

        const Page& m_page;
        Bounds m_bounds;
        uint8_t m_border = 0;
        FloodMarks& m_marks;
        std::vector<Span> m_region {};
        std::vector<Segment> m_pending {};
        std::vector<Segment> m_passages {};
        std::vector<Point2> m_look {};
        std::vector<Point2> m_seen {};
    };

} // namespace

std::vector<Span> find_flood_region(
    const Page& page, Bounds bounds, int x, int y, uint8_t border, FloodMarks& marks)
{
    if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
        return {};
    if (page.get(x, y) == border)
        return {};
    return RegionSearch(page, bounds, border, marks).run(x, y);
}

} // namespace tavo::graphics
