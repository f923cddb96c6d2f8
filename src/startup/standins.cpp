#include "startup/standins.h"

#include <algorithm>

#include "graphics/charsets.h"
#include "graphics/pages.h"

namespace tavo::startup {

void PlainTextStandIn::textwin_clear()
{
    m_cells.fill(static_cast<uint16_t>(' ' | m_attribute << 8));
    m_col = 0;
    m_row = 0;
}

void PlainTextStandIn::line_feed()
{
    if (m_row < kRows - 1) {
        ++m_row;
        return;
    }
    std::copy(m_cells.begin() + kColumns, m_cells.end(), m_cells.begin());
    std::fill(m_cells.end() - kColumns, m_cells.end(), static_cast<uint16_t>(' ' | m_attribute << 8));
}

void PlainTextStandIn::stream_feed_byte(uint8_t byte)
{
    switch (byte) {
    case 0:
    case 7:
        return;
    case '\r':
        m_col = 0;
        return;
    case '\n':
        line_feed();
        return;
    case 8:
        if (m_col > 0)
            --m_col;
        return;
    case '\t':
        m_col = std::min((m_col / 8 + 1) * 8, kColumns - 1);
        return;
    default:
        break;
    }
    put(m_col, m_row, static_cast<uint16_t>(byte | m_attribute << 8));
    if (++m_col >= kColumns) {
        m_col = 0;
        line_feed();
    }
}

ScreenPicture PlainTextStandIn::screen()
{
    ScreenPicture picture;
    picture.text_mode = true;
    picture.cells = m_cells;
    picture.palette = graphics::kDefaultPalette;
    return picture;
}

void WorkFileCleaner::av_cleanup()
{
    for (const std::string& dir : { m_settings.icon_dir, m_settings.program_dir, std::string() }) {
        for (const auto& name : m_files.find(dir + "TAVO$*.$AV"))
            m_files.remove(dir + name);
    }
}

void EgaTextPainter::paint(platform::TextCells cells, bool blink_phase_on, std::span<uint8_t> pixels)
{
    constexpr int kCellHeight = 14;
    if (pixels.size() < static_cast<size_t>(graphics::kWidth * graphics::kHeight))
        return;
    for (int row = 0; row < platform::kTextRows; ++row) {
        for (int col = 0; col < platform::kTextColumns; ++col) {
            const size_t index = static_cast<size_t>(row * platform::kTextColumns + col);
            const uint16_t value = index < cells.size() ? cells[index] : 0;
            const uint8_t ch = static_cast<uint8_t>(value & 0xFF);
            const uint8_t attribute = static_cast<uint8_t>(value >> 8);
            const uint8_t background = (attribute >> 4) & 7;
            // Blinking cells show only their background in the off phase.
            const bool hidden = (attribute & 0x80) && !blink_phase_on;
            const uint8_t foreground = hidden ? background : attribute & 0x0F;
            for (int y = 0; y < kCellHeight; ++y) {
                const uint8_t bits = graphics::kCharset8x14[static_cast<size_t>(ch * kCellHeight + y)];
                uint8_t* out = pixels.data() + (row * kCellHeight + y) * graphics::kWidth + col * 8;
                for (int x = 0; x < 8; ++x)
                    out[x] = (bits & (0x80 >> x)) ? foreground : background;
            }
        }
    }
}

} // namespace tavo::startup
