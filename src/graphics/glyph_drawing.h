// Character cells as pixels: the five cell shapes of the text window, drawing
// one glyph into a page and the exclusive-or cursor row. Pure functions on a
// page; which pages and when is the text window's business.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/pages.h"

namespace tavo::graphics {

// Cell shape of one text window font size (0 to 4).
struct CellShape {
    int width = 8; // 7, 8 or 16 pixels
    int height = 14; // 8 or 14 pixel rows
    // 8 or 14 bytes per glyph, top row first, bit 7 the leftmost pixel.
    std::span<const uint8_t> glyphs;
};

inline constexpr int kFontSizeCount = 5;

// The shape for a font size 0 to 4 (8 x 8, 7 x 8, 8 x 14, 7 x 14, 16 x 14).
// The caller has checked the range.
CellShape cell_shape(int font_size);

// Entry n holds the four bits of n each doubled, order kept: 0101b -> 00110011b.
inline constexpr std::array<uint8_t, 16> kColumnDoubling = [] {
    std::array<uint8_t, 16> table {};
    for (int n = 0; n < 16; ++n) {
        int doubled = 0;
        for (int bit = 0; bit < 4; ++bit) {
            if (n & (1 << bit)) {
                doubled |= 3 << (bit * 2);
            }
        }
        table[n] = static_cast<uint8_t>(doubled);
    }
    return table;
}();

// Draws glyph ch into the cell (col, row): set glyph bits take fg, clear ones
// bg; with underline the cell's last pixel row is entirely fg. Seven-pixel
// cells show the glyph's left seven columns, sixteen-pixel cells every column
// twice. Pixels outside the page are skipped.
void draw_glyph(
    Page& page, const CellShape& shape, uint8_t ch, int col, int row, uint8_t fg, uint8_t bg, bool underline);

// Inverts (colour c becomes 15 - c) the last pixel row of the cell: the
// text cursor. Applying it twice restores the cell.
void xor_cursor_row(Page& page, const CellShape& shape, int col, int row);

} // namespace tavo::graphics
