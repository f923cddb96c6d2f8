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

namespace {

    // The four quadrants of a first quadrant running from 3 o'clock to
    // 12 o'clock, counter-clockwise, without repeating the axis points.
    std::vector<Point> mirror_quadrant(const std::vector<Point>& q1)
    {
        std::vector<Point> outline;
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
        if (outline.size() > 1 && outline.back().x == outline.front().x
            && outline.back().y == outline.front().y)
            outline.pop_back();
        return outline;
    }

} // namespace

std::vector<Point> ellipse_outline(int rx, int ry)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 && ry == 0)
        return std::vector<Point> { Point {} };
    return mirror_quadrant(first_quadrant(rx, ry));
}

namespace {

    __extension__ typedef __int128 Wide;

    // The y scale of a round figure is k / 256, k held in 1 / kScaleUnit.
    constexpr long long kScaleUnit = 10000;
    constexpr Wide kD = Wide { kScaleUnit } * 256;

} // namespace

std::vector<Point> round_outline(int radius, int y_radius)
{
    const long long r = std::abs(radius);
    const long long ry = std::abs(y_radius);
    if (ry == 0 || ry > r || 2 * ry < r)
        return ellipse_outline(radius, y_radius);
    // n: radius * 256 / y_radius to the 256th, rounded down after adding an
    // eighth; k lies a little below it (0.17 of a 256th at n = 330, the round
    // figures' usual value, growing by 0.0048 per step of n, kept to 0 ... 0.25).
    const long long n = (2048 * r + ry) / (8 * ry);
    const long long shortfall = std::clamp(48 * n - 14140, 0LL, kScaleUnit / 4);
    const Wide k = Wide { kScaleUnit } * n - shortfall;
    const Wide k2 = k * k;
    const Wide d2 = kD * kD;
    const Wide r2 = Wide { r } * r;
    // The circle x^2 + (k y / 256)^2 = r^2, times (256 kScaleUnit)^2 and 4:
    // 4 d2 x^2 + 4 k2 y^2 = 4 d2 r^2. As with the ellipses, the flat part
    // runs from 12 o'clock while x <= scale^2 y, stepping inward unless the
    // next column's midpoint lies inside by more than a quarter of the y term;
    // the steep part runs from 3 o'clock up to the row where the flat part
    // ended, that row included.
    std::vector<Point> q1;
    long long x = 0;
    long long y = ry;
    for (; x <= r && d2 * x <= k2 * y; ++x) {
        q1.push_back(Point { static_cast<int>(x), static_cast<int>(-y) });
        if (4 * d2 * (x + 1) * (x + 1) + k2 * (2 * y - 1) * (2 * y - 1) + k2 >= 4 * d2 * r2)
            --y;
    }
    if (y <= 0)
        q1.push_back(Point { static_cast<int>(std::min(x, r)), 0 });
    const long long flat_end_y = -q1.back().y;
    x = r;
    for (y = 0; y <= flat_end_y && k2 * y <= d2 * x; ++y) {
        q1.push_back(Point { static_cast<int>(x), static_cast<int>(-y) });
        if (d2 * (2 * x - 1) * (2 * x - 1) + 4 * k2 * (y + 1) * (y + 1) + d2 >= 4 * d2 * r2)
            --x;
    }
    // From 3 o'clock to 12 o'clock: rows upward, each row from right to left.
    std::sort(q1.begin(), q1.end(), [](Point a, Point b) { return a.y != b.y ? a.y > b.y : a.x > b.x; });
    q1.erase(std::unique(q1.begin(), q1.end(), [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
        q1.end());
    // Keep the outline closed should the two parts not meet.
    std::vector<Point> joined;
    for (const Point& p : q1) {
        if (!joined.empty()) {
            Point from = joined.back();
            while (p.x < from.x - 1 || p.y < from.y - 1) {
                from = Point { from.x - (p.x < from.x - 1 ? 1 : 0), from.y - (p.y < from.y - 1 ? 1 : 0) };
                joined.push_back(from);
            }
        }
        joined.push_back(p);
    }
    return mirror_quadrant(joined);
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

namespace {

    // Sine and cosine of a whole degree as the library holds them: fractions
    // of 32768 cut toward zero (the exact values of the round angles kept).
    long long unit_fraction(double value)
    {
        constexpr double kOne = 32768.0;
        constexpr double kSlack = 1e-7;
        return static_cast<long long>(
            value > 0 ? std::floor(value * kOne + kSlack) : std::ceil(value * kOne - kSlack));
    }

    // v * fraction / 32768 rounded down, like an arithmetic shift.
    long long scale_down(long long v, long long fraction)
    {
        const long long product = v * fraction;
        return product >= 0 ? product / 32768 : -((-product + 32767) / 32768);
    }

} // namespace

Point angle_point(int angle_deg, int rx, int ry)
{
    const double radians = (angle_deg % 360) * std::numbers::pi / 180.0;
    return Point { static_cast<int>(scale_down(rx, unit_fraction(std::cos(radians)))),
        -static_cast<int>(scale_down(ry, unit_fraction(std::sin(radians)))) };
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
