// Straight lines: the four line styles and the user pattern, thickness 1 and
// 3, copy and exclusive-or write modes; lineto, rectangle and drawpoly.
#include <cstdlib>
#include <utility>

#include "graphics/device/device.h"

namespace tavo::graphics {

namespace {

    struct Window {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    int outcode(int x, int y, const Window& w)
    {
        return (x < w.left ? 1 : 0) | (x > w.right ? 2 : 0) | (y < w.top ? 4 : 0) | (y > w.bottom ? 8 : 0);
    }

    // Cuts a line to the window by moving its outside ends onto the window's
    // edges. The new end is found from the end being moved, with the quotient
    // truncated toward zero: a cut line can therefore take other pixels than the
    // uncut line inside the window, as the reference pictures show. Answers false
    // when nothing of the line is inside.
    bool clip_line(int& x0, int& y0, int& x1, int& y1, const Window& w)
    {
        for (;;) {
            const int code0 = outcode(x0, y0, w);
            const int code1 = outcode(x1, y1, w);
            if ((code0 | code1) == 0)
                return true;
            if ((code0 & code1) != 0)
                return false;
            const bool first = code0 != 0;
            int& px = first ? x0 : x1;
            int& py = first ? y0 : y1;
            const int qx = first ? x1 : x0;
            const int qy = first ? y1 : y0;
            const int code = first ? code0 : code1;
            if (code & 4) {
                px += static_cast<int>(static_cast<long long>(qx - px) * (w.top - py) / (qy - py));
                py = w.top;
            } else if (code & 8) {
                px += static_cast<int>(static_cast<long long>(qx - px) * (w.bottom - py) / (qy - py));
                py = w.bottom;
            } else if (code & 1) {
                py += static_cast<int>(static_cast<long long>(qy - py) * (w.left - px) / (qx - px));
                px = w.left;
            } else {
                py += static_cast<int>(static_cast<long long>(qy - py) * (w.right - px) / (qx - px));
                px = w.right;
            }
        }
    }

} // namespace

Device::Pen Device::line_pen() const
{
    const uint16_t pattern = m_line.style == kUserLine ? m_line.pattern : kLineStylePatterns[m_line.style];
    return Pen { static_cast<uint8_t>(m_colour), pattern, m_line.thickness, m_write_mode };
}

Device::Pen Device::curve_pen() const
{
    return Pen { static_cast<uint8_t>(m_colour), 0xFFFF, m_line.thickness, WriteMode::copy };
}

void Device::draw_thin_line(int x0, int y0, int x1, int y1, const Pen& pen)
{
    const ClipRect clip = clip_rect();
    const Window window { clip.left - m_view.left, clip.top - m_view.top, clip.right - m_view.left,
        clip.bottom - m_view.top };
    if (!clip_line(x0, y0, x1, y1, window))
        return;
    // Each pixel along the major axis takes the minor coordinate of the ideal
    // line rounded to nearest, halves rounding toward the end point.
    const bool x_major = std::abs(x1 - x0) >= std::abs(y1 - y0);
    // Lines are drawn downward: the pattern starts at the upper end (at the
    // first point of a level line).
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int a0 = x_major ? x0 : y0;
    const int a1 = x_major ? x1 : y1;
    const int b0 = x_major ? y0 : x0;
    const int b1 = x_major ? y1 : x1;
    const int step = a1 >= a0 ? 1 : -1;
    const int da = std::abs(a1 - a0);
    const int minor_sign = b1 >= b0 ? 1 : -1;
    const int db = std::abs(b1 - b0);
    // The minor offset is floor((2 i db + da) / (2 da)), stepped rather than
    // divided: as i grows by one the numerator grows by 2 db <= 2 da, so the
    // quotient grows by at most one. Both ends lie in the clip area now, and
    // so does every pixel between: the pixel's address is stepped too.
    const int major_step = x_major ? step : step * kWidth;
    const int minor_step = x_major ? minor_sign * kWidth : minor_sign;
    const int start_x = (x_major ? a0 : b0) + m_view.left;
    const int start_y = (x_major ? b0 : a0) + m_view.top;
    uint8_t* pixel = active().pixels.data() + start_y * kWidth + start_x;
    const uint8_t colour = pen.colour;
    const uint16_t pattern = pen.pattern;
    const WriteMode mode = pen.mode;
    long long remainder = da;
    for (int i = 0; i <= da; ++i) {
        if (i > 0) {
            pixel += major_step;
            remainder += 2LL * db;
            if (remainder >= 2LL * da) {
                remainder -= 2LL * da;
                pixel += minor_step;
            }
        }
        if (((pattern >> (i & 15)) & 1) != 0)
            write_in_mode(*pixel, colour, mode);
    }
}

void Device::draw_line(int x0, int y0, int x1, int y1, const Pen& pen)
{
    if (pen.thickness != kThickWidth) {
        draw_thin_line(x0, y0, x1, y1, pen);
        return;
    }
    // A thick line is three thin ones side by side across its major axis.
    const bool mostly_horizontal = std::abs(x1 - x0) >= std::abs(y1 - y0);
    for (int offset = -1; offset <= 1; ++offset) {
        if (mostly_horizontal)
            draw_thin_line(x0, y0 + offset, x1, y1 + offset, pen);
        else
            draw_thin_line(x0 + offset, y0, x1 + offset, y1, pen);
    }
}

void Device::line(int x0, int y0, int x1, int y1)
{
    draw_line(x0, y0, x1, y1, line_pen());
}

void Device::lineto(int x, int y)
{
    draw_line(m_pos.x, m_pos.y, x, y, line_pen());
    m_pos = Point { x, y };
}

void Device::linerel(int dx, int dy)
{
    lineto(m_pos.x + dx, m_pos.y + dy);
}

void Device::rectangle(int left, int top, int right, int bottom)
{
    draw_line(left, top, right, top, line_pen());
    draw_line(right, top, right, bottom, line_pen());
    draw_line(right, bottom, left, bottom, line_pen());
    draw_line(left, bottom, left, top, line_pen());
}

void Device::drawpoly(std::span<const Point> points)
{
    if (points.empty())
        return;
    for (size_t i = 1; i < points.size(); ++i)
        draw_line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, line_pen());
}

} // namespace tavo::graphics
