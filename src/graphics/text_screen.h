// The emulated PC text screen of text mode: 80 x 25 cells, each a character
// byte and an attribute byte, and the hardware cursor's cell. The text window
// writes it while graphics is off; the front ends show it through
// render_text_screen, as the EGA shows text mode with its 8 x 14 characters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "graphics/pages.h"
#include "platform/platform.h"

namespace tavo::graphics {

class TextScreen {
public:
    static constexpr int kColumns = platform::kTextColumns;
    static constexpr int kRows = platform::kTextRows;

    int columns() const { return kColumns; }
    int rows() const { return kRows; }

    bool contains(int col, int row) const { return col >= 0 && col < kColumns && row >= 0 && row < kRows; }

    // Character in the low byte, attribute in the high byte; cells outside the
    // screen read as 0 and are not written.
    uint16_t cell(int col, int row) const { return contains(col, row) ? m_cells[index(col, row)] : 0; }
    uint8_t character(int col, int row) const { return static_cast<uint8_t>(cell(col, row) & 0xFF); }
    uint8_t attribute(int col, int row) const { return static_cast<uint8_t>(cell(col, row) >> 8); }
    void set_cell(int col, int row, uint8_t ch, uint8_t attribute)
    {
        if (contains(col, row)) {
            m_cells[index(col, row)] = static_cast<uint16_t>(ch | attribute << 8);
        }
    }
    void set_cell_value(int col, int row, uint16_t value)
    {
        if (contains(col, row)) {
            m_cells[index(col, row)] = value;
        }
    }

    // What the presentation shows: platform::TextCells.
    std::span<const uint16_t> cells() const { return m_cells; }

    // The hardware cursor, placed by the text cursor service.
    void set_cursor(int col, int row)
    {
        m_cursor_col = col;
        m_cursor_row = row;
    }
    int cursor_col() const { return m_cursor_col; }
    int cursor_row() const { return m_cursor_row; }

    // The attribute controller's blink bit cleared: attribute bit 7 shows a
    // bright background instead of blinking (iCE colours).
    void set_ice_colours(bool on) { m_ice_colours = on; }
    bool ice_colours() const { return m_ice_colours; }

private:
    static std::size_t index(int col, int row) { return static_cast<std::size_t>(row * kColumns + col); }

    std::array<uint16_t, kColumns * kRows> m_cells {};
    int m_cursor_col = 0;
    int m_cursor_row = 0;
    bool m_ice_colours = false;
};

struct TextCursorCell {
    int col = 0;
    int row = 0;
};

// Renders 80 x 25 cells (character | attribute << 8, row after row) into
// 640 x 350 colour indices with the 8 x 14 set. Foreground is attribute bits
// 0-3, background bits 4-6; a cell with bit 7 shows only its background while
// blink_phase_on is false. A cursor, when given, is the EGA's underline cursor
// (pixel rows 11 and 12 of the cell) in the cell's foreground. The colour
// indices go through the default EGA palette, as text mode has no other.
// Cells missing from a short span render as black. With ice_colours bit 7
// is the background's intensity and nothing blinks.
void render_text_screen(platform::TextCells cells, bool blink_phase_on, std::optional<TextCursorCell> cursor,
    std::span<uint8_t, kWidth * kHeight> pixels, bool ice_colours = false);

// One row of 80 cells as 14 pixel rows of 640 colour indices, blinking
// characters shown: a text row kept in the scrollback.
void render_text_row(std::span<const uint16_t> cells, bool ice_colours, std::span<uint8_t> pixels);

// render_text_screen for the front ends and the PNG writer. Given a text
// screen, it also draws that screen's hardware cursor, shown in the blink
// on-phase, and follows its iCE colours; without one (snapshots) no cursor
// is drawn. A pixel span smaller
// than the screen is left alone.
class TextScreenPainter final : public platform::TextPainter {
public:
    TextScreenPainter() = default;
    explicit TextScreenPainter(const TextScreen& cursor_source)
        : m_cursor_source(&cursor_source)
    {
    }
    void paint(platform::TextCells cells, bool blink_phase_on, std::span<uint8_t> pixels) override;

private:
    const TextScreen* m_cursor_source = nullptr;
};

} // namespace tavo::graphics
