// Filled areas bounded by straight edges: bar and fillpoly, and the scan
// filling the curved figures share.
#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/device/device.h"

namespace tavo::graphics {

void Device::fill_polygon(std::span<const Point> points, bool half_open)
{
    if (points.empty())
        return;
    int min_y = INT_MAX;
    int max_y = INT_MIN;
    for (const Point& p : points) {
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    // Only the rows that can reach the screen need scanning.
    const int first_row = std::max(min_y, -m_view.top);
    const int last_row = std::min(max_y, kMaxY - m_view.top);
    // An edge crosses a row at its upper end's x plus the run over the rise,
    // truncated toward that upper end. Edges enter the active list at their
    // top row and leave it at their bottom row (half-open).
    struct Edge {
        int top_y = 0;
        int bottom_y = 0;
        int top_x = 0;
        int run = 0;
    };
    struct Flat {
        int y = 0;
        int x0 = 0;
        int x1 = 0;
    };
    std::vector<Edge> edges;
    std::vector<Flat> flats;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        if (a.y == b.y) {
            // A flat edge fills its own row, unless only the edges' crossings
            // count.
            if (!half_open)
                flats.push_back(Flat { a.y, a.x, b.x });
            continue;
        }
        const Point& top = a.y < b.y ? a : b;
        const Point& bottom = a.y < b.y ? b : a;
        edges.push_back(Edge { top.y, bottom.y, top.x, bottom.x - top.x });
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top_y < r.top_y; });
    std::sort(flats.begin(), flats.end(), [](const Flat& l, const Flat& r) { return l.y < r.y; });
    std::vector<const Edge*> active;
    std::vector<int> crossings;
    size_t next_edge = 0;
    size_t next_flat = 0;
    for (int y = first_row; y <= last_row; ++y) {
        while (next_edge < edges.size() && edges[next_edge].top_y <= y)
            active.push_back(&edges[next_edge++]);
        std::erase_if(active, [y](const Edge* e) { return e->bottom_y <= y; });
        crossings.clear();
        for (const Edge* e : active) {
            const long long run = static_cast<long long>(y - e->top_y) * e->run;
            crossings.push_back(e->top_x + static_cast<int>(run / (e->bottom_y - e->top_y)));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            fill_span(y, crossings[i], crossings[i + 1]);
        while (next_flat < flats.size() && flats[next_flat].y < y)
            ++next_flat;
        for (size_t f = next_flat; f < flats.size() && flats[f].y == y; ++f)
            fill_span(y, flats[f].x0, flats[f].x1);
    }
    if (half_open)
        return;
    // The bottom row is closed by the half-open edge rule; fill its points.
    for (size_t i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        if (a.y == max_y && b.y == max_y)
            continue;
        if (a.y == max_y)
            fill_span(a.y, a.x, a.x);
    }
}

void Device::fillpoly(std::span<const Point> points)
{
    if (points.empty())
        return;
    // The reference pictures show the fill between the edges' crossings only,
    // so that flat edges at the bottom of a part and the lowest row stay
    // out, and the outline over the fill except in colour 0: then no outline
    // shows at all, not even where the fill does not reach.
    fill_polygon(points, true);
    if (m_colour == 0)
        return;
    std::vector<Point> closed(points.begin(), points.end());
    closed.push_back(points.front());
    drawpoly(closed);
}

void Device::bar(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    for (int y = top; y <= bottom; ++y)
        fill_span(y, left, right);
    // A bar paints every pixel of its rectangle: text wholly under it is gone.
    m_text_boxes.drop(m_active_page, clipped_box(left, top, right, bottom), true);
}

} // namespace tavo::graphics
