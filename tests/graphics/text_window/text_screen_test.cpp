// The emulated text screen and its rendering as the EGA shows text mode.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/charsets.h"
#include "graphics/text_screen.h"

namespace tavo::graphics {
namespace {

    using Pixels = std::array<uint8_t, kWidth * kHeight>;

    // Whether a rendered cell shows the glyph with these set and clear colours.
    struct CellColours {
        // The colour of pixels whose glyph bit is set.
        uint8_t fg;
        // The colour of pixels whose glyph bit is clear.
        uint8_t bg;
    };
    // Checks all 14 pixel rows of the cell against the 8x14 font, with the most significant bit
    // leftmost. Cells are 8 pixels wide and 14 tall, in rows of kWidth pixels.
    bool cell_is(const Pixels& pixels, int col, int row, uint8_t ch, CellColours colours)
    {
        for (int k = 0; k < 14; ++k) {
            const uint8_t bits = kCharset8x14[static_cast<std::size_t>(ch * 14 + k)];
            for (int i = 0; i < 8; ++i) {
                const uint8_t expected = (bits & (0x80 >> i)) ? colours.fg : colours.bg;
                if (pixels[static_cast<std::size_t>((row * 14 + k) * kWidth + col * 8 + i)] != expected) {
                    return false;
                }
            }
        }
        return true;
    }

    class TextScreenTest : public ::testing::Test {
    protected:
        TextScreen screen;
        std::unique_ptr<Pixels> pixels = std::make_unique<Pixels>();
        void render(bool blink_phase_on, std::optional<TextCursorCell> cursor = std::nullopt)
        {
            render_text_screen(screen.cells(), blink_phase_on, cursor, *pixels);
        }
    };

    TEST_F(TextScreenTest, CellsKeepCharacterAndAttribute)
    {
        // The cell packs the attribute in the high byte and the character in the low byte,
        // row-major with 80 cells per row.
        screen.set_cell(79, 24, 'z', 0x9C);
        EXPECT_EQ(screen.character(79, 24), 'z');
        EXPECT_EQ(screen.attribute(79, 24), 0x9C);
        EXPECT_EQ(screen.cells()[24 * 80 + 79], 0x9C00 | 'z');
        // Column 80 and row -1 are outside the 80 by 25 grid, so array entry 80, the start of row
        // 1, must stay zero.
        screen.set_cell(80, 0, 'q', 7); // outside: ignored
        screen.set_cell(0, -1, 'q', 7);
        EXPECT_EQ(screen.cell(80, 0), 0);
        EXPECT_EQ(screen.cells()[80], 0) << "not wrapped into the next row";
    }

    TEST_F(TextScreenTest, RendersEachCellWithItsColours)
    {
        // The low nibble of an attribute is the foreground and the next three bits are the
        // background: 0x1E draws 14 on 1, and 0x70 draws 0 on 7.
        screen.set_cell(0, 0, 'A', 0x1E);
        screen.set_cell(79, 24, 'g', 0x70);
        screen.set_cell(40, 12, 0xB1, 0x4F);
        render(true);
        EXPECT_TRUE(cell_is(*pixels, 0, 0, 'A', { 14, 1 }));
        EXPECT_TRUE(cell_is(*pixels, 79, 24, 'g', { 0, 7 }));
        EXPECT_TRUE(cell_is(*pixels, 40, 12, 0xB1, { 15, 4 }));
        // Cells that were never set are zero: character 0 in black on black.
        EXPECT_TRUE(cell_is(*pixels, 1, 0, 0, { 0, 0 }));
    }

    TEST_F(TextScreenTest, BlinkingCellsShowOnlyTheirBackgroundInTheOffPhase)
    {
        // Bit 7 marks blinking and is not part of the background, so 0xCA and 0x4A both mean
        // foreground 10 on background 4.
        screen.set_cell(3, 3, 'B', 0xCA); // blinking light green on red
        screen.set_cell(4, 3, 'N', 0x4A); // the same, steady
        render(true);
        EXPECT_TRUE(cell_is(*pixels, 3, 3, 'B', { 10, 4 }));
        render(false);
        // In the off phase the glyph's set bits take the background colour, so the whole cell
        // shows background only.
        EXPECT_TRUE(cell_is(*pixels, 3, 3, 'B', { 4, 4 }));
        EXPECT_TRUE(cell_is(*pixels, 4, 3, 'N', { 10, 4 }));
    }

    TEST_F(TextScreenTest, CursorUnderlinesItsCellInTheForeground)
    {
        screen.set_cell(10, 5, ' ', 0x1B);
        render(true, TextCursorCell { 10, 5 });
        for (int k = 0; k < 14; ++k) {
            // A space has no set bits, so only the cursor shows: pixel rows 11 and 12 take
            // foreground 11 from 0x1B, and every other row takes background 1.
            const uint8_t expected = (k == 11 || k == 12) ? 11 : 1;
            EXPECT_EQ((*pixels)[static_cast<std::size_t>((5 * 14 + k) * kWidth + 10 * 8 + 3)], expected) << k;
        }
    }

    TEST_F(TextScreenTest, ShortCellSpanRendersTheRestBlack)
    {
        pixels->fill(9);
        // Only the first cell comes from this short span; every later cell must be drawn black
        // over the 9 the buffer held.
        const std::vector<uint16_t> cells { 0x0700 | 'X' };
        render_text_screen(cells, true, std::nullopt, *pixels);
        EXPECT_TRUE(cell_is(*pixels, 0, 0, 'X', { 7, 0 }));
        EXPECT_TRUE(cell_is(*pixels, 1, 0, 0, { 0, 0 }));
    }

    TEST_F(TextScreenTest, PainterDrawsTheScreensCursorOnlyInTheOnPhase)
    {
        screen.set_cell(2, 1, 'c', 0x07);
        screen.set_cursor(2, 1);
        TextScreenPainter with_cursor(screen);
        // Pixel row 12 of the cursor's cell at column 2, row 1, which is one of the two rows the
        // cursor covers.
        const std::size_t cursor_pixel = static_cast<std::size_t>((1 * 14 + 12) * kWidth + 2 * 8);
        with_cursor.paint(screen.cells(), true, *pixels);
        EXPECT_EQ((*pixels)[cursor_pixel], 7);
        // In the off phase the cell must match its glyph exactly, so no cursor pixels may remain.
        with_cursor.paint(screen.cells(), false, *pixels);
        EXPECT_TRUE(cell_is(*pixels, 2, 1, 'c', { 7, 0 }));
        // A painter built without a screen is expected to draw no cursor, even in the on phase.
        TextScreenPainter snapshot;
        snapshot.paint(screen.cells(), true, *pixels);
        EXPECT_TRUE(cell_is(*pixels, 2, 1, 'c', { 7, 0 }));
        std::vector<uint8_t> too_small(100, 9);
        // A buffer smaller than the screen must keep 9 even in its first byte.
        snapshot.paint(screen.cells(), true, too_small);
        EXPECT_EQ(too_small[0], 9);
    }

} // namespace
} // namespace tavo::graphics
