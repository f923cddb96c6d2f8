// Device state: mode, pages, palette, viewport, colours, position, styles and
// the pixel writers every primitive draws through.
#include "graphics/device/device.h"

#include <algorithm>

namespace tavo::graphics {

Device::Device()
{
    // graphics is still off after construction, but the settings already match what initgraph
    // sets.
    graphdefaults();
}

int Device::initgraph()
{
    // Setting the video mode clears the whole of video memory.
    for (Page& page : m_pages)
        page.pixels.fill(0);
    // graphdefaults leaves both page indices alone, so initgraph sets them itself.
    m_active_page = 0;
    m_visual_page = 0;
    m_in_graphics = true;
    graphdefaults();
    m_result = kGraphOk;
    return m_result;
}

void Device::closegraph()
{
    m_in_graphics = false;
}

void Device::restorecrtmode()
{
    m_in_graphics = false;
}

void Device::graphdefaults()
{
    m_view = ViewSettings {};
    m_palette = kDefaultPalette;
    m_bk_colour = 0;
    m_colour = 15;
    m_pos = Point {};
    m_line = LineSettings {};
    m_write_mode = WriteMode::copy;
    m_fill = FillSettings {};
    // All bits set makes an unset user pattern draw as a solid fill.
    m_user_pattern.fill(0xFF);
    m_arc = ArcCoords {};
    m_text_boxes.clear();
}

void Device::setactivepage(int page)
{
    // Any other page number is ignored and the current page stays.
    if (page == 0 || page == 1)
        m_active_page = page;
}

void Device::setvisualpage(int page)
{
    if (page == 0 || page == 1)
        m_visual_page = page;
}

void Device::setpalette(int entry, int colour)
{
    if (entry < 0 || entry > 15)
        return;
    // Only the low six bits are kept, so 0x47 stores 0x07.
    m_palette[entry] = static_cast<uint8_t>(colour & 0x3F);
}

void Device::setallpalette(const std::array<uint8_t, 16>& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        // For example 0x85 leaves entry i unchanged, while 0x05 sets it to 5.
        if ((entries[i] & 0x80) == 0)
            m_palette[i] = static_cast<uint8_t>(entries[i] & 0x3F);
    }
}

void Device::setbkcolor(int colour)
{
    if (colour < 0 || colour > 15)
        return;
    m_bk_colour = colour;
    // Entry 0 takes the value of the chosen entry, so setbkcolor(1) makes colour 0 look like
    // colour 1.
    m_palette[0] = m_palette[colour];
}

void Device::setcolor(int colour)
{
    m_colour = colour & 15;
}

bool Device::setviewport(int left, int top, int right, int bottom, bool clip)
{
    // The whole rectangle must lie on the screen, so right = 640 is refused. On success the
    // current position moves to the new viewport's origin.
    if (left < 0 || top < 0 || right > kMaxX || bottom > kMaxY || left > right || top > bottom)
        return false;
    m_view = ViewSettings { left, top, right, bottom, clip };
    m_pos = Point {};
    return true;
}

void Device::page_replaced(int page)
{
    m_text_boxes.drop(page, Bounds { 0, 0, kMaxX, kMaxY }, false);
}

void Device::clearviewport()
{
    // Every row of the viewport is zeroed on the active page, whether or not clipping is on.
    for (int sy = m_view.top; sy <= m_view.bottom; ++sy)
        std::fill_n(active().row(sy) + m_view.left, m_view.right - m_view.left + 1, uint8_t { 0 });
    m_text_boxes.drop(m_active_page, Bounds { m_view.left, m_view.top, m_view.right, m_view.bottom }, false);
    m_pos = Point {};
}

void Device::cleardevice()
{
    active().pixels.fill(0);
    m_text_boxes.drop(m_active_page, Bounds { 0, 0, kMaxX, kMaxY }, false);
    m_pos = Point {};
}

Bounds Device::clipped_box(int left, int top, int right, int bottom) const
{
    const ClipRect clip = clip_rect();
    // With the viewport at x 100 and clipping on, a box from -20 becomes screen x max(80, 100) =
    // 100.
    return Bounds { std::max(left + m_view.left, clip.left), std::max(top + m_view.top, clip.top),
        std::min(right + m_view.left, clip.right), std::min(bottom + m_view.top, clip.bottom) };
}

void Device::note_text_box(int left, int top, int right, int bottom)
{
    const Bounds box = clipped_box(left, top, right, bottom);
    // An inverted box means none of the text is inside the clip area, so nothing is noted.
    if (box.left > box.right || box.top > box.bottom)
        return;
    m_text_boxes.add(m_active_page, box, static_cast<uint8_t>(m_colour));
}

void Device::moveto(int x, int y)
{
    m_pos = Point { x, y };
}

void Device::moverel(int dx, int dy)
{
    m_pos = Point { m_pos.x + dx, m_pos.y + dy };
}

void Device::setlinestyle(int style, uint16_t pattern, int thickness)
{
    // Only a style over 4 or a thickness over 3 is refused; a thickness
    // other than 3 draws thin lines.
    if (style < kSolidLine || style > kUserLine || thickness < 0 || thickness > kThickWidth)
        return;
    m_line.style = style;
    m_line.thickness = thickness;
    // Any other style keeps the user pattern stored earlier.
    if (style == kUserLine)
        m_line.pattern = pattern;
}

void Device::setwritemode(int mode)
{
    // Any other mode is ignored and the current mode stays.
    if (mode == 0 || mode == 1)
        m_write_mode = static_cast<WriteMode>(mode);
}

void Device::setfillstyle(int pattern, int colour)
{
    // Only the predefined patterns are taken here, since a user fill needs setfillpattern to
    // supply its bits.
    if (pattern < kEmptyFill || pattern > kUserFill - 1)
        return;
    m_fill = FillSettings { pattern, colour & 15 };
}

void Device::setfillpattern(const FillPattern& pattern, int colour)
{
    m_user_pattern = pattern;
    m_fill = FillSettings { kUserFill, colour & 15 };
}

Device::ClipRect Device::clip_rect() const
{
    // With clipping off, the whole screen is the limit, so a pixel can still never land off the
    // screen.
    if (m_view.clip)
        return ClipRect { m_view.left, m_view.top, m_view.right, m_view.bottom };
    return ClipRect {};
}

void Device::plot_clipped(int x, int y, uint8_t colour, WriteMode mode)
{
    const ClipRect clip = clip_rect();
    const int sx = x + m_view.left;
    const int sy = y + m_view.top;
    if (sx < clip.left || sx > clip.right || sy < clip.top || sy > clip.bottom)
        return;
    write_pixel(sx, sy, colour, mode);
}

void Device::plot(int x, int y, int colour, WriteMode mode)
{
    plot_clipped(x, y, static_cast<uint8_t>(colour & 15), mode);
}

int Device::getpixel(int x, int y) const
{
    const int sx = x + m_view.left;
    const int sy = y + m_view.top;
    // Only the screen limits apply here, not the clip rectangle, so a point outside the viewport
    // can still be read.
    if (sx < 0 || sx > kMaxX || sy < 0 || sy > kMaxY)
        return 0;
    return m_pages[m_active_page].get(sx, sy);
}

void Device::putpixel(int x, int y, int colour)
{
    plot(x, y, colour, WriteMode::copy);
}

void Device::fill_span(int y, int x0, int x1)
{
    const ClipRect clip = clip_rect();
    const int sy = y + m_view.top;
    if (sy < clip.top || sy > clip.bottom)
        return;
    // The span can be given in either order.
    if (x0 > x1)
        std::swap(x0, x1);
    const int sx0 = std::max(x0 + m_view.left, clip.left);
    const int sx1 = std::min(x1 + m_view.left, clip.right);
    if (sx0 > sx1)
        return;
    uint8_t* row = active().row(sy);
    const FillPattern& pattern = m_fill.pattern == kUserFill ? m_user_pattern : kFillPatterns[m_fill.pattern];
    // The pattern row comes from the screen row, so patterns line up with the screen and not with
    // the viewport. For example, sy = 13 uses row 5.
    const uint8_t bits = pattern[sy & 7];
    const uint8_t colour = static_cast<uint8_t>(m_fill.colour);
    // Whole rows that are all set or all clear are filled in one pass. Clear bits write colour 0
    // and ignore the write mode.
    if (bits == 0xFF || bits == 0) {
        std::fill(row + sx0, row + sx1 + 1, bits != 0 ? colour : uint8_t { 0 });
        return;
    }
    // Bit 7 is the leftmost pixel of each 8-pixel cell. For example, sx = 10 tests bit 5.
    for (int sx = sx0; sx <= sx1; ++sx)
        row[sx] = ((bits >> (7 - (sx & 7))) & 1) != 0 ? colour : uint8_t { 0 };
}

} // namespace tavo::graphics
