/*
 * Maps the five text window font sizes to cell sizes and glyph tables, then writes glyphs and the
 * cursor row straight into page pixels. Each glyph row becomes a 16-bit mask with the leftmost
 * pixel at bit 15, so one pixel loop serves 7, 8 and 16 pixel cells.
 */
#include "graphics/glyph_drawing.h"

#include "graphics/charsets.h"

namespace tavo::graphics {

namespace {

    struct FontSizeEntry {
        int width;
        int height;
    };

    constexpr std::array<FontSizeEntry, kFontSizeCount> kFontSizes { {
        { 8, 8 },
        { 7, 8 },
        { 8, 14 },
        { 7, 14 },
        { 16, 14 },
    } };

    // The 8 glyph pixels of one row, widened to 16 for doubled cells; bit 15 is
    // the leftmost pixel in both cases.
    uint16_t row_bits(const CellShape& shape, uint8_t glyph_row)
    {
        if (shape.width == 16) {
            // Each nibble is doubled separately: glyph row 0xA0 gives table[10] = 0xCC and
            // table[0] = 0, so the mask is 0xCC00.
            return static_cast<uint16_t>(
                kColumnDoubling[glyph_row >> 4] << 8 | kColumnDoubling[glyph_row & 15]);
        }
        return static_cast<uint16_t>(glyph_row << 8);
    }

} // namespace

CellShape cell_shape(int font_size)
{
    const FontSizeEntry& entry = kFontSizes[font_size];
    CellShape shape;
    shape.width = entry.width;
    shape.height = entry.height;
    // Both 14-row sizes share the 8 x 14 table; only the cell width differs.
    if (entry.height == 8) {
        shape.glyphs = std::span<const uint8_t>(kCharset8x8);
    } else {
        shape.glyphs = std::span<const uint8_t>(kCharset8x14);
    }
    return shape;
}

void draw_glyph(
    Page& page, const CellShape& shape, uint8_t ch, int col, int row, uint8_t fg, uint8_t bg, bool underline)
{
    const int x0 = col * shape.width;
    const int y0 = row * shape.height;
    // Glyphs are stored back to back, height bytes each: in the 14-row table, character 65 starts
    // at byte 910.
    const std::size_t glyph_start = static_cast<std::size_t>(ch) * static_cast<std::size_t>(shape.height);
    for (int k = 0; k < shape.height; ++k) {
        const int y = y0 + k;
        if (y < 0 || y >= kHeight) {
            continue;
        }
        uint16_t bits = row_bits(shape, shape.glyphs[glyph_start + k]);
        if (underline && k == shape.height - 1) {
            // The whole mask is set, so every pixel of the row takes fg, even in 16-pixel cells.
            bits = 0xFFFF;
        }
        uint8_t* pixels = page.row(y);
        // A seven-pixel cell never draws the glyph's eighth column.
        for (int i = 0; i < shape.width; ++i) {
            const int x = x0 + i;
            if (x >= 0 && x < kWidth) {
                pixels[x] = (bits & (0x8000 >> i)) ? fg : bg;
            }
        }
    }
}

void xor_cursor_row(Page& page, const CellShape& shape, int col, int row)
{
    // The cell's last pixel row: cell row 2 of a 14-row shape gives y = 41.
    const int y = (row + 1) * shape.height - 1;
    if (y < 0 || y >= kHeight) {
        return;
    }
    uint8_t* pixels = page.row(y);
    for (int i = 0; i < shape.width; ++i) {
        const int x = col * shape.width + i;
        if (x >= 0 && x < kWidth) {
            // With 4-bit colour indices, exclusive-or with 15 turns c into 15 - c.
            pixels[x] = static_cast<uint8_t>(pixels[x] ^ 15);
        }
    }
}

} // namespace tavo::graphics
