// Filled areas bounded by straight edges: bar and fillpoly, and the scan
// filling the curved figures share.
#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/device/device.h"

namespace tavo::graphics {

void Device::fill_polygon(std::span<const Point> points)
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
    // truncated toward that upper end.
    std::vector<int> crossings;
    const size_t n = points.size();
    for (int y = first_row; y <= last_row; ++y) {
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % n];
            if (a.y == b.y) {
                // A flat edge fills its own row.
                if (a.y == y)
                    fill_span(y, a.x, b.x);
                continue;
            }
            const Point& top = a.y < b.y ? a : b;
            const Point& bottom = a.y < b.y ? b : a;
            if (y < top.y || y >= bottom.y)
                continue;
            const long long run = static_cast<long long>(y - top.y) * (bottom.x - top.x);
            crossings.push_back(top.x + static_cast<int>(run / (bottom.y - top.y)));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            fill_span(y, crossings[i], crossings[i + 1]);
    }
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
    fill_polygon(points);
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
}

} // namespace tavo::graphics
