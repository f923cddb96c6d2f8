/*
 * Keeps scrolled-off text rows as packed 4-bit pixel lines. keep_pixel_rows and keep_pixels append
 * one packed line per pixel row and then the row's height, drop_oldest_rows trims whole rows from
 * the front once more than kMaxRows are held, and copy_line unpacks one line for a
 * ScrollbackSource reader. m_lines and m_row_heights stay in step: the heights sum to the line
 * count.
 */
#include "graphics/scrollback.h"

#include <algorithm>

namespace tavo::graphics {

void Scrollback::clear()
{
    m_lines.clear();
    m_row_heights.clear();
}

void Scrollback::keep_pixel_rows(const Page& page, int y0, int height)
{
    // Rows are clipped to the page: y0 = -4 with height 16 keeps rows 0-11 and records a height of
    // 12.
    const int first = std::max(y0, 0);
    const int last = std::min(y0 + height, kHeight);
    if (!m_enabled || first >= last) {
        return;
    }
    for (int y = first; y < last; ++y) {
        keep_line(page.row(y));
    }
    m_row_heights.push_back(static_cast<uint8_t>(last - first));
    drop_oldest_rows();
}

void Scrollback::keep_pixels(std::span<const uint8_t> pixels)
{
    // Whole pixel rows only, at most 255 so the height fits a byte; a partial trailing row is
    // ignored.
    const auto height = static_cast<int>(std::min<std::size_t>(pixels.size() / kWidth, UINT8_MAX));
    if (!m_enabled || height == 0) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        keep_line(pixels.data() + static_cast<std::size_t>(y) * kWidth);
    }
    m_row_heights.push_back(static_cast<uint8_t>(height));
    drop_oldest_rows();
}

void Scrollback::keep_line(const uint8_t* pixels)
{
    PackedLine& line = m_lines.emplace_back();
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Only the low nibble of each pixel survives: pixels 0x1A and 0x03 pack to 0xA3.
        line[i] = static_cast<uint8_t>((pixels[2 * i] & 0x0F) << 4 | (pixels[2 * i + 1] & 0x0F));
    }
}

void Scrollback::drop_oldest_rows()
{
    while (m_row_heights.size() > static_cast<std::size_t>(kMaxRows)) {
        // Whole text rows go at once, keeping the line count equal to the sum of the heights.
        const std::size_t height = std::min<std::size_t>(m_row_heights.front(), m_lines.size());
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(height));
        m_row_heights.pop_front();
    }
}

void Scrollback::copy_line(int index, std::span<uint8_t> out) const
{
    // A bad index or a buffer under kWidth bytes leaves out untouched.
    if (index < 0 || index >= line_count() || out.size() < static_cast<std::size_t>(kWidth)) {
        return;
    }
    const PackedLine& line = m_lines[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < line.size(); ++i) {
        out[2 * i] = static_cast<uint8_t>(line[i] >> 4);
        out[2 * i + 1] = static_cast<uint8_t>(line[i] & 0x0F);
    }
}

} // namespace tavo::graphics
