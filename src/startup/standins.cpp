#include "startup/standins.h"

#include <algorithm>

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
    // Snapshots and the window show no hardware cursor yet.
    m_painter.paint(cells, blink_phase_on, pixels);
}

} // namespace tavo::startup
