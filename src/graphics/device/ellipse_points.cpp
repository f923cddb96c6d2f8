#include "graphics/device/ellipse_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavo::graphics {

namespace {

    // The first quadrant (x >= 0, y <= 0 on screen) from (rx, 0) to (0, -ry), by
    // the midpoint method in integer arithmetic: first the flat part from
    // 12 o'clock stepping x, then the steep part from 3 o'clock stepping y up to
    // the row where the flat part ended.
    std::vector<Point> first_quadrant(int rx, int ry)
    {
        const long long a2 = static_cast<long long>(rx) * rx;
        const long long b2 = static_cast<long long>(ry) * ry;
        std::vector<Point> flat;
        long long x = 0;
        long long y = ry;
        long long sigma = 2 * b2 + a2 * (1 - 2 * ry);
        for (; b2 * x <= a2 * y; ++x) {
            flat.push_back(Point { static_cast<int>(x), static_cast<int>(-y) });
            if (sigma >= 0) {
                sigma += 4 * a2 * (1 - y);
                --y;
            }
            sigma += b2 * (4 * x + 6);
        }
        // A flat ellipse can reach the x axis before the outline turns
        // steep; the point where it does ends the quadrant (the reference
        // draws a 36 by 3 ellipse only 35 wide on either side).
        if (y == 0 && ry > 0)
            flat.push_back(Point { static_cast<int>(x), 0 });
        const long long flat_end_y = flat.empty() ? ry + 1 : -flat.back().y;
        std::vector<Point> points;
        x = rx;
        y = 0;
        sigma = 2 * a2 + b2 * (1 - 2 * rx);
        for (; a2 * y <= b2 * x && y < flat_end_y; ++y) {
            points.push_back(Point { static_cast<int>(x), static_cast<int>(-y) });
            if (sigma >= 0) {
                sigma += 4 * b2 * (1 - x);
                --x;
            }
            sigma += a2 * (4 * y + 6);
        }
        for (auto it = flat.rbegin(); it != flat.rend(); ++it) {
            if (!points.empty() && points.back().x == it->x && points.back().y == it->y)
                continue;
            // Where the two parts do not meet (narrow ellipses), join them
            // with a straight run so that the outline stays closed and a
            // fill inside cannot leak out.
            if (!points.empty()) {
                Point from = points.back();
                while (std::abs(it->x - from.x) > 1 || std::abs(it->y - from.y) > 1) {
                    const int step_x = (it->x > from.x) - (it->x < from.x);
                    const int step_y = (it->y > from.y) - (it->y < from.y);
                    const bool move_x = std::abs(it->x - from.x) >= std::abs(it->y - from.y);
                    const bool move_y = std::abs(it->y - from.y) >= std::abs(it->x - from.x);
                    from = Point { from.x + (move_x || std::abs(it->x - from.x) > 1 ? step_x : 0),
                        from.y + (move_y || std::abs(it->y - from.y) > 1 ? step_y : 0) };
                    points.push_back(from);
                }
            }
            points.push_back(*it);
        }
        return points;
    }

} // namespace

std::vector<Point> ellipse_outline(int rx, int ry)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    std::vector<Point> outline;
    if (rx == 0 && ry == 0) {
        outline.push_back(Point {});
        return outline;
    }
    const std::vector<Point> q1 = first_quadrant(rx, ry);
    // Four quadrants, counter-clockwise, without repeating the axis points.
    auto push = [&outline](Point p) {
        if (outline.empty() || outline.back().x != p.x || outline.back().y != p.y)
            outline.push_back(p);
    };
    for (const Point& p : q1)
        push(p);
    for (auto it = q1.rbegin(); it != q1.rend(); ++it)
        push(Point { -it->x, it->y });
    for (const Point& p : q1)
        push(Point { -p.x, -p.y });
    for (auto it = q1.rbegin(); it != q1.rend(); ++it)
        push(Point { it->x, -it->y });
    if (outline.size() > 1 && outline.back().x == outline.front().x && outline.back().y == outline.front().y)
        outline.pop_back();
    return outline;
}

AngleRange normalise_angles(int start_deg, int end_deg)
{
    if (end_deg - start_deg >= 360 || start_deg - end_deg >= 360)
        return AngleRange {};
    int start = start_deg % 360;
    if (start < 0)
        start += 360;
    int end = end_deg % 360;
    if (end < 0)
        end += 360;
    if (end < start || (end == start && end_deg != start_deg))
        end += 360;
    return AngleRange { start, end, false };
}

double point_angle(Point offset, int rx, int ry)
{
    if (offset.x == 0 && offset.y == 0)
        return 0;
    const double ax = rx == 0 ? 0 : static_cast<double>(offset.x) / rx;
    const double ay = ry == 0 ? 0 : static_cast<double>(-offset.y) / ry;
    double angle = std::atan2(ay, ax) * 180.0 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    return angle;
}

namespace {

    double angle_of(Point p, int rx, int ry)
    {
        return point_angle(p, rx, ry);
    }

} // namespace

Point angle_point(int angle_deg, int rx, int ry)
{
    const double radians = angle_deg * std::numbers::pi / 180.0;
    // The small bias keeps exact products (cos 270 is -1e-16 in floating
    // point) from dropping to the integer below.
    constexpr double kBias = 1e-9;
    return Point { static_cast<int>(std::floor(rx * std::cos(radians) + kBias)),
        -static_cast<int>(std::floor(ry * std::sin(radians) + kBias)) };
}

Point nearest_angle_point(int angle_deg, int rx, int ry)
{
    const double radians = angle_deg * std::numbers::pi / 180.0;
    return Point { static_cast<int>(std::lround(rx * std::cos(radians))),
        -static_cast<int>(std::lround(ry * std::sin(radians))) };
}

Point start_point(int angle_deg, int rx, int ry)
{
    const double radians = angle_deg * std::numbers::pi / 180.0;
    constexpr double kBias = 1e-9;
    auto toward_zero
        = [](double v) { return static_cast<int>(v > 0 ? std::floor(v + kBias) : std::ceil(v - kBias)); };
    return Point { toward_zero(rx * std::cos(radians)), -toward_zero(ry * std::sin(radians)) };
}

ArcLimits::ArcLimits(const AngleRange& range, Point from, Point to, int rx, int ry)
    : m_whole(range.whole)
    , m_from(from)
    , m_to(to)
    , m_rx(rx)
    , m_ry(ry)
{
    if (m_whole)
        return;
    // The end is unwound past the start.
    m_from_deg = angle_of(from, rx, ry);
    m_to_deg = angle_of(to, rx, ry);
    while (m_to_deg < m_from_deg)
        m_to_deg += 360;
}

bool ArcLimits::contains(Point offset) const
{
    if (m_whole)
        return true;
    if ((offset.x == m_from.x && offset.y == m_from.y) || (offset.x == m_to.x && offset.y == m_to.y))
        return true;
    double a = angle_of(offset, m_rx, m_ry);
    while (a < m_from_deg)
        a += 360;
    return a <= m_to_deg;
}

} // namespace tavo::graphics
