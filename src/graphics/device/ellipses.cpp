// Circles, arcs, ellipses, pie slices, sectors and filled ellipses.
#include <algorithm>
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

    // A slice's arc starts at whichever comes first of the start point
    // rounded to nearest and the one rounded toward the centre.
    Point slice_start_point(int start_deg, int rx, int ry)
    {
        const Point nearest = nearest_angle_point(start_deg, rx, ry);
        const Point toward_centre = start_point(start_deg, rx, ry);
        const double start = (start_deg % 360 + 360) % 360;
        auto offset = [&](Point p) {
            double d = point_angle(p, rx, ry) - start;
            while (d >= 180)
                d -= 360;
            while (d < -180)
                d += 360;
            return d;
        };
        return offset(nearest) <= offset(toward_centre) ? nearest : toward_centre;
    }

    std::vector<Point> curve_outline(int rx, int ry, bool round)
    {
        return round ? round_outline(rx, ry) : ellipse_outline(rx, ry);
    }

} // namespace

int Device::aspect_y_radius(int radius)
{
    return static_cast<int>(static_cast<long long>(radius) * kAspectX / kAspectY); // ASPECT
}

void Device::draw_elliptic_arc(
    int x, int y, int start_deg, int end_deg, int rx, int ry, bool outline_pen, CurveShape shape)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    const AngleRange range = normalise_angles(start_deg, end_deg);
    const Pen pen = curve_pen();
    if (pen.thickness == kThickWidth && !outline_pen) {
        // Thick curves are a chain of thick lines through the points of every
        // whole degree.
        const int first = range.start_deg;
        const int last = range.end_deg;
        Point from = angle_point(first, rx, ry);
        for (int angle = first + 1; angle <= last; ++angle) {
            const Point to = angle_point(angle, rx, ry);
            // A thick curve with both radii 0 stays empty; otherwise even a
            // chain link between two equal points is drawn (a level one,
            // three pixels high).
            if (rx != 0 || ry != 0)
                draw_line(x + from.x, y + from.y, x + to.x, y + to.y, pen);
            from = to;
        }
    } else {
        // A zero radius is drawn as a radius of one.
        rx = std::max(rx, 1);
        ry = std::max(ry, 1);
        const long long a2 = static_cast<long long>(rx) * rx;
        const long long b2 = static_cast<long long>(ry) * ry;
        const int spread = pen.thickness == kThickWidth ? 1 : 0;
        // A slice's arc starts at the start point rounded to nearest, a plain
        // arc at the one rounded toward the centre.
        const Point from
            = outline_pen ? slice_start_point(start_deg, rx, ry) : start_point(start_deg, rx, ry);
        const ArcLimits limits(range, from, angle_point(end_deg, rx, ry), rx, ry);
        for (const Point& p : curve_outline(rx, ry, shape == CurveShape::round)) {
            if (!limits.contains(p))
                continue;
            // A slice's thick outline widens each point across the outline:
            // sideways near 3 and 9 o'clock, up and down near 12 and 6.
            const bool steep = a2 * std::abs(p.y) <= b2 * std::abs(p.x);
            for (int o = -spread; o <= spread; ++o) {
                if (steep)
                    plot_clipped(x + p.x + o, y + p.y, pen.colour, WriteMode::copy);
                else
                    plot_clipped(x + p.x, y + p.y + o, pen.colour, WriteMode::copy);
            }
        }
    }
    const Point start = angle_point(start_deg, rx, ry);
    const Point end = angle_point(end_deg, rx, ry);
    m_arc = ArcCoords { x, y, x + start.x, y + start.y, x + end.x, y + end.y };
}

void Device::fill_elliptic_sector(int x, int y, int start_deg, int end_deg, int rx, int ry, CurveShape shape)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    const AngleRange range = normalise_angles(start_deg, end_deg);
    std::vector<Point> polygon;
    if (range.whole) {
        // A whole ellipse is filled inside its own outline.
        for (const Point& p : curve_outline(rx, ry, shape == CurveShape::round))
            polygon.push_back(Point { x + p.x, y + p.y });
    } else {
        // A slice is filled as the polygon of its centre, its start point
        // rounded to nearest, the outline points of its arc and its end
        // point.
        polygon.push_back(Point { x, y });
        const Point from = nearest_angle_point(range.start_deg, rx, ry);
        polygon.push_back(Point { x + from.x, y + from.y });
        const Point to = angle_point(range.end_deg, rx, ry);
        const ArcLimits limits(range, slice_start_point(range.start_deg, rx, ry), to, rx, ry);
        const std::vector<Point> outline = curve_outline(rx, ry, shape == CurveShape::round);
        const size_t count = outline.size();
        std::vector<bool> inside(count);
        for (size_t i = 0; i < count; ++i)
            inside[i] = limits.contains(outline[i]);
        // Walk from the first point of the arc's run so that the points come
        // in order even when the range wraps past 3 o'clock.
        size_t first = 0;
        for (size_t i = 0; i < count; ++i) {
            if (inside[i] && !inside[(i + count - 1) % count]) {
                first = i;
                break;
            }
        }
        for (size_t n = 0; n < count; ++n) {
            const size_t i = (first + n) % count;
            if (inside[i])
                polygon.push_back(Point { x + outline[i].x, y + outline[i].y });
        }
        const Point last = angle_point(range.end_deg, rx, ry);
        polygon.push_back(Point { x + last.x, y + last.y });
    }
    fill_polygon(polygon);
}

void Device::circle(int x, int y, int radius)
{
    draw_elliptic_arc(x, y, 0, 360, radius, aspect_y_radius(radius), false, CurveShape::round);
}

void Device::arc(int x, int y, int start_deg, int end_deg, int radius)
{
    draw_elliptic_arc(x, y, start_deg, end_deg, radius, aspect_y_radius(radius), false, CurveShape::round);
}

void Device::ellipse(int x, int y, int start_deg, int end_deg, int x_radius, int y_radius)
{
    draw_elliptic_arc(x, y, start_deg, end_deg, x_radius, y_radius);
}

void Device::pieslice(int x, int y, int start_deg, int end_deg, int radius)
{
    draw_slice(x, y, start_deg, end_deg, radius, aspect_y_radius(radius), CurveShape::round);
}

void Device::sector(int x, int y, int start_deg, int end_deg, int x_radius, int y_radius)
{
    draw_slice(x, y, start_deg, end_deg, x_radius, y_radius, CurveShape::ellipse);
}

void Device::draw_slice(
    int x, int y, int start_deg, int end_deg, int x_radius, int y_radius, CurveShape shape)
{
    // Unlike the arcs, a slice does not wrap past 3 o'clock: its angles are
    // taken in increasing order.
    if (start_deg > end_deg)
        std::swap(start_deg, end_deg);
    if (start_deg == end_deg) {
        // An empty slice leaves only its centre.
        plot_clipped(x, y, static_cast<uint8_t>(m_colour), WriteMode::copy);
        return;
    }
    fill_elliptic_sector(x, y, start_deg, end_deg, x_radius, y_radius, shape);
    draw_elliptic_arc(x, y, start_deg, end_deg, x_radius, y_radius, true, shape);
    const ArcCoords ends = m_arc;
    draw_line(x, y, ends.x_start, ends.y_start, curve_pen());
    draw_line(x, y, ends.x_end, ends.y_end, curve_pen());
}

void Device::fillellipse(int x, int y, int x_radius, int y_radius)
{
    fill_elliptic_sector(x, y, 0, 360, x_radius, y_radius);
    draw_elliptic_arc(x, y, 0, 360, x_radius, y_radius);
}

} // namespace tavo::graphics
