/*
 * Turns 80 x 25 character/attribute cells into 640 x 350 colour indices with one 8 x 14 glyph per
 * cell. cell_colours picks each cell's foreground and background from its attribute, the blink
 * phase and the iCE setting. put_glyph_row then expands one byte of the glyph table into eight
 * pixels. render_text_screen walks the whole screen, with an optional cursor; render_text_row does
 * a single row for the scrollback. TextScreenPainter takes the cursor cell and the iCE setting
 * from a TextScreen and hands them to render_text_screen.
 */
#include "graphics/text_screen.h"

#include <algorithm>

#include "graphics/charsets.h"

namespace tavo::graphics {

namespace {

    constexpr int kCellWidth = kWidth / platform::kTextColumns; // 8
    constexpr int kCellHeight = kHeight / platform::kTextRows; // 14
    constexpr int kCursorFirstRow = 11;
    constexpr int kCursorLastRow = 12;

    struct CellColours {
        uint8_t fg;
        uint8_t bg;
    };

    // Example, attribute 0x9E: bg = 9 & 7 = 1 and fg = 14; in the blink off-phase fg becomes 1, so
    // the glyph vanishes into its background. With iCE colours bg is 9 and nothing changes with
    // the phase.
    CellColours cell_colours(uint8_t attribute, bool blink_phase_on, bool ice_colours)
    {
        if (ice_colours) {
            return { static_cast<uint8_t>(attribute & 15), static_cast<uint8_t>(attribute >> 4) };
        }
        const auto bg = static_cast<uint8_t>((attribute >> 4) & 7);
        const bool hidden = (attribute & 0x80) && !blink_phase_on;
        return { hidden ? bg : static_cast<uint8_t>(attribute & 15), bg };
    }

    // Pixel row k of a cell's glyph into eight pixels.
    void put_glyph_row(uint8_t ch, int k, CellColours colours, uint8_t* out)
    {
        // The glyph table holds 14 bytes per character, one per pixel row; bit 7 is the leftmost
        // pixel.
        const uint8_t bits = kCharset8x14[static_cast<std::size_t>(ch) * kCellHeight + k];
        for (int i = 0; i < kCellWidth; ++i) {
            out[i] = (bits & (0x80 >> i)) ? colours.fg : colours.bg;
        }
    }

} // namespace

void render_text_screen(platform::TextCells cells, bool blink_phase_on, std::optional<TextCursorCell> cursor,
    std::span<uint8_t, kWidth * kHeight> pixels, bool ice_colours)
{
    for (int row = 0; row < platform::kTextRows; ++row) {
        for (int col = 0; col < platform::kTextColumns; ++col) {
            const std::size_t index = static_cast<std::size_t>(row * platform::kTextColumns + col);
            // Missing cells read as 0: character 0 on attribute 0, black on black.
            const uint16_t value = index < cells.size() ? cells[index] : 0;
            const uint8_t ch = static_cast<uint8_t>(value & 0xFF);
            const uint8_t attribute = static_cast<uint8_t>(value >> 8);
            const CellColours colours = cell_colours(attribute, blink_phase_on, ice_colours);
            const bool cursor_here = cursor && cursor->col == col && cursor->row == row;
            for (int k = 0; k < kCellHeight; ++k) {
                uint8_t* out = pixels.data() + (row * kCellHeight + k) * kWidth + col * kCellWidth;
                // The cursor rows take the attribute's low four bits even when bit 7 would hide
                // the glyph.
                if (cursor_here && k >= kCursorFirstRow && k <= kCursorLastRow) {
                    // The hardware cursor does not blink with the attribute.
                    std::fill(out, out + kCellWidth, static_cast<uint8_t>(attribute & 15));
                    continue;
                }
                put_glyph_row(ch, k, colours, out);
            }
        }
    }
}

void render_text_row(std::span<const uint16_t> cells, bool ice_colours, std::span<uint8_t> pixels)
{
    // A span shorter than one full cell row is left untouched.
    if (pixels.size() < static_cast<std::size_t>(kWidth * kCellHeight)) {
        return;
    }
    for (int col = 0; col < platform::kTextColumns; ++col) {
        const uint16_t value
            = static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : 0;
        // The phase is passed as on, so blinking characters are always kept visible.
        const CellColours colours = cell_colours(static_cast<uint8_t>(value >> 8), true, ice_colours);
        for (int k = 0; k < kCellHeight; ++k) {
            put_glyph_row(static_cast<uint8_t>(value & 0xFF), k, colours,
                pixels.data() + k * kWidth + col * kCellWidth);
        }
    }
}

void TextScreenPainter::paint(platform::TextCells cells, bool blink_phase_on, std::span<uint8_t> pixels)
{
    if (pixels.size() < static_cast<std::size_t>(kWidth * kHeight)) {
        return;
    }
    std::optional<TextCursorCell> cursor;
    // The cursor is given only in the on-phase, so it blinks with the page blink; without a source
    // there is neither a cursor nor iCE colours.
    if (m_cursor_source && blink_phase_on) {
        cursor = TextCursorCell { m_cursor_source->cursor_col(), m_cursor_source->cursor_row() };
    }
    const bool ice_colours = m_cursor_source && m_cursor_source->ice_colours();
    render_text_screen(cells, blink_phase_on, cursor, pixels.first<kWidth * kHeight>(), ice_colours);
}

} // namespace tavo::graphics
