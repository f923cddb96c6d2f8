/*
 * Tests the drawing of one glyph into a text cell: the nibble-doubling table, 7-pixel cells that
 * drop a glyph's eighth column, 16-pixel cells that double each column of the 8 x 14 set, the
 * underline row, and the cursor row inverted by XOR. Each fixture test draws into one heap-held
 * Page. It first fills the page with a sentinel colour, so any pixel written outside the expected
 * cell reads as changed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/charsets.h"
#include "graphics/glyph_drawing.h"

namespace tavo::graphics {
namespace {

    // The tests rely on this code drawing every pixel of the cell in the foreground, so the whole
    // cell reads as one colour.
    constexpr uint8_t kFullBlock = 0xDB;

    class GlyphDrawingTest : public ::testing::Test {
    protected:
        std::unique_ptr<Page> page = std::make_unique<Page>();
        void fill(uint8_t colour) { page->pixels.fill(colour); }
    };

    // Each bit of a nibble becomes two adjacent bits, high bit first: 0b0101 gives 0b00110011 and
    // 0b1000 gives 0b11000000.
    TEST(ColumnDoubling, EveryBitBecomesTwo)
    {
        EXPECT_EQ(kColumnDoubling[0b0101], 0b00110011);
        EXPECT_EQ(kColumnDoubling[0b1000], 0b11000000);
        EXPECT_EQ(kColumnDoubling[0b1111], 0xFF);
        EXPECT_EQ(kColumnDoubling[0], 0);
    }

    TEST_F(GlyphDrawingTest, SevenPixelCellsNeverDrawTheEighthColumn)
    {
        for (int font_size : { 1, 3 }) {
            const CellShape shape = cell_shape(font_size);
            // Column 90 starts at x 630, so its cell ends at 636 and the checked neighbour 637
            // still lies on the page.
            for (int col : { 0, 1, 7, 8, 16, 90 }) {
                SCOPED_TRACE(::testing::Message() << "size " << font_size << " column " << col);
                // Colour 9 is a sentinel: any pixel the glyph spilled into, left or right of its
                // seven columns, would no longer read 9.
                fill(9);
                draw_glyph(*page, shape, kFullBlock, col, 1, 14, 0, false);
                const int x0 = col * 7;
                // Cell row 1 spans y from shape.height to 2 * shape.height - 1.
                for (int y = shape.height; y < 2 * shape.height; ++y) {
                    EXPECT_EQ(page->get(x0 + 7, y), 9) << "the next cell's first pixel, row " << y;
                    if (x0 > 0) {
                        EXPECT_EQ(page->get(x0 - 1, y), 9);
                    }
                    for (int x = x0; x < x0 + 7; ++x) {
                        ASSERT_EQ(page->get(x, y), 14) << x << "," << y;
                    }
                }
            }
        }
    }

    TEST_F(GlyphDrawingTest, SevenPixelCellsShowTheLeftSevenGlyphColumns)
    {
        // A glyph whose only pixels are in its eighth column shows nothing.
        const CellShape shape = cell_shape(1);
        for (int code = 0; code < 256; ++code) {
            bool only_last_column = true;
            bool any = false;
            for (int k = 0; k < 8; ++k) {
                const uint8_t bits = kCharset8x8[static_cast<std::size_t>(code * 8 + k)];
                // Bits are read with 0x80 as the leftmost column, so a row with nothing outside
                // 0x01 has pixels only in the eighth column.
                only_last_column = only_last_column && (bits & 0xFE) == 0;
                any = any || bits != 0;
            }
            if (!any || !only_last_column) {
                continue;
            }
            SCOPED_TRACE(code);
            fill(0);
            draw_glyph(*page, shape, static_cast<uint8_t>(code), 3, 0, 15, 1, false);
            // Column 3 of 7-pixel cells covers x 21 to 27; only the top row is checked, and all of
            // it must be background 1.
            for (int x = 21; x < 28; ++x) {
                EXPECT_EQ(page->get(x, 0), 1);
            }
        }
        // 'A' in the 8 x 8 set: row 2 is ##..##.. .
        fill(0);
        draw_glyph(*page, shape, 'A', 2, 0, 15, 1, false);
        // The row's eighth pixel is cut off, leaving seven.
        const uint8_t expected[7] = { 15, 15, 1, 1, 15, 15, 1 };
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(page->get(14 + i, 2), expected[i]) << i;
        }
    }

    TEST_F(GlyphDrawingTest, SixteenPixelCellsDoubleEveryColumn)
    {
        const CellShape shape = cell_shape(4);
        for (int code : { int { 'A' }, int { 'g' }, 0xB1, 0x03 }) {
            SCOPED_TRACE(code);
            fill(0);
            draw_glyph(*page, shape, static_cast<uint8_t>(code), 5, 2, 12, 4, false);
            // Cell (5, 2) of 16 x 14 cells starts at x 80, y 28; bit i of each font row lights
            // both pixel 80 + 2i and pixel 81 + 2i.
            for (int k = 0; k < 14; ++k) {
                const uint8_t bits = kCharset8x14[static_cast<std::size_t>(code * 14 + k)];
                for (int i = 0; i < 8; ++i) {
                    const uint8_t colour = (bits & (0x80 >> i)) ? 12 : 4;
                    ASSERT_EQ(page->get(80 + 2 * i, 28 + k), colour) << k << "," << i;
                    ASSERT_EQ(page->get(80 + 2 * i + 1, 28 + k), colour) << k << "," << i;
                }
            }
            // Pixels 79 and 96 lie just outside the 16-pixel cell and must keep the fill colour 0.
            EXPECT_EQ(page->get(79, 28), 0);
            EXPECT_EQ(page->get(96, 28), 0);
        }
    }

    TEST_F(GlyphDrawingTest, UnderlineFillsTheLastRowWithTheForeground)
    {
        for (int font_size = 0; font_size < kFontSizeCount; ++font_size) {
            SCOPED_TRACE(font_size);
            const CellShape shape = cell_shape(font_size);
            fill(0);
            draw_glyph(*page, shape, ' ', 1, 1, 11, 2, true);
            for (int x = shape.width; x < 2 * shape.width; ++x) {
                EXPECT_EQ(page->get(x, 2 * shape.height - 1), 11);
                EXPECT_EQ(page->get(x, 2 * shape.height - 2), 2);
            }
        }
    }

    TEST_F(GlyphDrawingTest, CursorRowInvertsTheCellsLastRowOnly)
    {
        for (int font_size = 0; font_size < kFontSizeCount; ++font_size) {
            SCOPED_TRACE(font_size);
            const CellShape shape = cell_shape(font_size);
            fill(0);
            draw_glyph(*page, shape, 'Q', 2, 3, 6, 1, false);
            // A copy of the drawn page lets each pixel be compared with its value before the XOR.
            const auto before = std::make_unique<Page>(*page);
            xor_cursor_row(*page, shape, 2, 3);
            // The last pixel row of cell row 3 is 4 * height - 1; XOR with 15 on 4-bit colours
            // reads as 15 minus the old colour.
            const int y = 4 * shape.height - 1;
            for (int x = 0; x < 64; ++x) {
                // Column 2 of 16-pixel cells ends at x 47, still inside the checked range.
                const bool in_cell = x >= 2 * shape.width && x < 3 * shape.width;
                EXPECT_EQ(page->get(x, y), in_cell ? 15 - before->get(x, y) : before->get(x, y)) << x;
                EXPECT_EQ(page->get(x, y - 1), before->get(x, y - 1));
            }
            // A second XOR restores every pixel, so drawing the cursor row again removes it.
            xor_cursor_row(*page, shape, 2, 3);
            EXPECT_EQ(page->pixels, before->pixels);
        }
    }

} // namespace
} // namespace tavo::graphics
