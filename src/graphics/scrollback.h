// The rows of text that scroll off the top of the screen, kept as the pixels
// they showed, up to kMaxRows rows (the oldest go first). Nothing is kept
// while it is switched off, and nothing is spent until a row scrolls away.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>

#include "graphics/pages.h"
#include "platform/scrollback_source.h"

namespace tavo::graphics {

class Scrollback final : public platform::ScrollbackSource {
public:
    static constexpr int kMaxRows = 10000;

    void set_enabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }
    void clear();

    // A text row of height pixel rows starting at pixel row y0 of page.
    void keep_pixel_rows(const Page& page, int y0, int height);
    // A text row given as its pixels, 640 per pixel row.
    void keep_pixels(std::span<const uint8_t> pixels);

    int row_count() const { return static_cast<int>(m_row_heights.size()); }

    // platform::ScrollbackSource
    int line_count() const override { return static_cast<int>(m_lines.size()); }
    void copy_line(int index, std::span<uint8_t> out) const override;

private:
    // Two pixels a byte, the left one in the high nibble.
    using PackedLine = std::array<uint8_t, kWidth / 2>;

    void keep_line(const uint8_t* pixels);
    void drop_oldest_rows();

    bool m_enabled = false;
    std::deque<PackedLine> m_lines;
    std::deque<uint8_t> m_row_heights;
};

} // namespace tavo::graphics
