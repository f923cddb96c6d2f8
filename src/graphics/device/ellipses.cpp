// Circles, arcs, ellipses, pie slices, sectors and filled ellipses.
#include <cstdlib>
#include <utility>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/device/ellipse_points.h"

namespace tavo::graphics {

namespace {

    // The screen's pixels are taller than wide; the library shrinks the y radius
    // of round figures by this ratio (x aspect over y aspect).
    constexpr int kAspectX = 7750;
    constexpr int kAspectY = 10000;

} // namespace

int Device::aspect_y_radius(int radius)
{
    return static_cast<int>(static_cast<long long>(radius) * kAspectX / kAspectY); // ASPECT
}

void Device::draw_elliptic_arc(int x, int y, int start_deg, int end_deg, int rx, int ry)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    const AngleRange range = normalise_angles(start_deg, end_deg);
    const Pen pen = curve_pen();
    if (pen.thickness == kThickWidth) {
        // Thick curves are a chain of thick lines through the points of every
        // whole degree.
        const int first = range.start_deg;
        const int last = range.end_deg;
        Point from = angle_point(first, rx, ry);
        for (int angle = first + 1; angle <= last; ++angle) {
            const Point to = angle_point(angle, rx, ry);
            draw_line(x + from.x, y + from.y, x + to.x, y + to.y, pen);
            from = to;
        }
    } else {
        for (const Point& p : ellipse_outline(rx, ry)) {
            if (arc_contains(p, range, rx, ry))
                plot_clipped(x + p.x, y + p.y, pen.colour, WriteMode::copy);
        }
    }
    const Point start = angle_point(start_deg, rx, ry);
    const Point end = angle_point(end_deg, rx, ry);
    m_arc = ArcCoords { x, y, x + start.x, y + start.y, x + end.x, y + end.y };
}

void Device::fill_elliptic_sector(int x, int y, int start_deg, int end_deg, int rx, int ry)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    const AngleRange range = normalise_angles(start_deg, end_deg);
    const bool whole = range.whole;
    std::vector<Point> polygon;
    if (!whole)
        polygon.push_back(Point { x, y });
    const std::vector<Point> outline = ellipse_outline(rx, ry);
    // Walk the outline from the start angle so that the polygon's points come
    // in order even when the range wraps past 3 o'clock.
    size_t first = 0;
    if (!whole) {
        for (size_t i = 0; i < outline.size(); ++i) {
            if (point_angle(outline[i], rx, ry) >= range.start_deg) {
                first = i;
                break;
            }
        }
    }
    for (size_t n = 0; n < outline.size(); ++n) {
        const Point& p = outline[(first + n) % outline.size()];
        if (arc_contains(p, range, rx, ry))
            polygon.push_back(Point { x + p.x, y + p.y });
    }
    fill_polygon(polygon);
}

void Device::circle(int x, int y, int radius)
{
    draw_elliptic_arc(x, y, 0, 360, radius, aspect_y_radius(radius));
}

void Device::arc(int x, int y, int start_deg, int end_deg, int radius)
{
    draw_elliptic_arc(x, y, start_deg, end_deg, radius, aspect_y_radius(radius));
}

void Device::ellipse(int x, int y, int start_deg, int end_deg, int x_radius, int y_radius)
{
    draw_elliptic_arc(x, y, start_deg, end_deg, x_radius, y_radius);
}

void Device::pieslice(int x, int y, int start_deg, int end_deg, int radius)
{
    sector(x, y, start_deg, end_deg, radius, aspect_y_radius(radius));
}

void Device::sector(int x, int y, int start_deg, int end_deg, int x_radius, int y_radius)
{
    // Unlike the arcs, a slice does not wrap past 3 o'clock: its angles are
    // taken in increasing order.
    if (start_deg > end_deg)
        std::swap(start_deg, end_deg);
    fill_elliptic_sector(x, y, start_deg, end_deg, x_radius, y_radius);
    draw_elliptic_arc(x, y, start_deg, end_deg, x_radius, y_radius);
    const ArcCoords ends = m_arc;
    line(x, y, ends.x_start, ends.y_start);
    line(x, y, ends.x_end, ends.y_end);
}

void Device::fillellipse(int x, int y, int x_radius, int y_radius)
{
    fill_elliptic_sector(x, y, 0, 360, x_radius, y_radius);
    draw_elliptic_arc(x, y, 0, 360, x_radius, y_radius);
}

} // namespace tavo::graphics
