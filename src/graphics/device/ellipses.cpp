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

    // Which outline points an arc takes, and where its run starts so that the
    // points come in order even when the range wraps past 3 o'clock.
    struct ArcRun {
        std::vector<bool> inside;
        size_t first = 0;
    };

    ArcRun arc_run(const std::vector<Point>& outline, const ArcLimits& limits)
    {
        const size_t count = outline.size();
        ArcRun run { std::vector<bool>(count), 0 };
        for (size_t i = 0; i < count; ++i)
            run.inside[i] = limits.contains(outline[i]);
        for (size_t i = 0; i < count; ++i) {
            if (run.inside[i] && !run.inside[(i + count - 1) % count]) {
                run.first = i;
                break;
            }
        }
        return run;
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
    } else if (range.whole || range.start_deg != range.end_deg) {
        // A zero radius is drawn as a radius of one. An arc that ends where
        // it starts draws nothing.
        rx = std::max(rx, 1);
        ry = std::max(ry, 1);
        // A slice's arc starts at the start point rounded to nearest, a plain
        // arc at the one rounded toward the centre.
        const Point from
            = outline_pen ? slice_start_point(start_deg, rx, ry) : start_point(start_deg, rx, ry);
        const ArcLimits limits(range, from, angle_point(end_deg, rx, ry), rx, ry);
        const std::vector<Point> outline = curve_outline(rx, ry, shape == CurveShape::round);
        if (pen.thickness != kThickWidth) {
            for (const Point& p : outline) {
                if (limits.contains(p))
                    plot_clipped(x + p.x, y + p.y, pen.colour, WriteMode::copy);
            }
        } else {
            // A slice's thick outline is a chain of thick lines from outline
            // point to outline point (where two points are a diagonal step
            // apart, the link is widened up and down).
            const ArcRun run = arc_run(outline, limits);
            const size_t count = outline.size();
            const size_t links = range.whole ? count : count - 1;
            for (size_t n = 0; n < links; ++n) {
                const size_t i = (run.first + n) % count;
                const size_t j = (i + 1) % count;
                if (run.inside[i] && run.inside[j]) {
                    draw_line(x + outline[i].x, y + outline[i].y, x + outline[j].x, y + outline[j].y, pen);
                } else if (run.inside[i] && !run.inside[(i + count - 1) % count]) {
                    // A point alone.
                    draw_line(x + outline[i].x, y + outline[i].y, x + outline[i].x, y + outline[i].y, pen);
                }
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
        // rounded to nearest and the outline points of its arc: its end point
        // is left out, as the reference pictures show (a fill edge ending
        // there runs a pixel outside the radius drawn to it).
        polygon.push_back(Point { x, y });
        const Point from = nearest_angle_point(range.start_deg, rx, ry);
        polygon.push_back(Point { x + from.x, y + from.y });
        const ArcLimits limits(
            range, slice_start_point(range.start_deg, rx, ry), angle_point(range.end_deg, rx, ry), rx, ry);
        const std::vector<Point> outline = curve_outline(rx, ry, shape == CurveShape::round);
        const ArcRun run = arc_run(outline, limits);
        for (size_t n = 0; n < outline.size(); ++n) {
            const size_t i = (run.first + n) % outline.size();
            if (run.inside[i])
                polygon.push_back(Point { x + outline[i].x, y + outline[i].y });
        }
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
