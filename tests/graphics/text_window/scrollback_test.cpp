// The scrollback: rows that line feeds push off the top of a full-width
// window, kept as they looked, and the bound on how many are kept.
#include <string>
#include <vector>

#include "graphics/text_window/fixture.h"

namespace tavo::graphics::testing {
namespace {

    class ScrollbackTest : public TextWindowTest {
    protected:
        Scrollback& history = window.scrollback();

        // Lines "L00", "L01", ... separated by CR LF, none after the last.
        void put_lines(int count)
        {
            for (int i = 0; i < count; ++i) {
                if (i > 0) {
                    put("\r\n");
                }
                put("L" + std::string(1, static_cast<char>('0' + i / 10)) + static_cast<char>('0' + i % 10));
            }
        }

        std::vector<uint8_t> line(int index) const
        {
            std::vector<uint8_t> out(kWidth, 0xEE);
            history.copy_line(index, out);
            return out;
        }

        // The pixel rows of screen row 0 showing text in grey on black.
        std::vector<std::vector<uint8_t>> expected_row(const std::string& text) const
        {
            const CellShape shape = cell_shape(state().font_size);
            auto scratch = std::make_unique<Page>();
            for (std::size_t col = 0; col < text.size(); ++col) {
                draw_glyph(
                    *scratch, shape, static_cast<uint8_t>(text[col]), static_cast<int>(col), 0, 7, 0, false);
            }
            std::vector<std::vector<uint8_t>> rows;
            for (int y = 0; y < shape.height; ++y) {
                rows.emplace_back(scratch->row(y), scratch->row(y) + kWidth);
            }
            return rows;
        }
    };

    TEST_F(ScrollbackTest, RowsScrolledOffTheTopAreKeptInOrder)
    {
        start_graphics(2);
        history.set_enabled(true);
        put_lines(30); // 25 rows on the screen, L00..L04 scrolled away
        ASSERT_EQ(history.row_count(), 5);
        ASSERT_EQ(history.line_count(), 5 * 14);
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            const auto expected = expected_row("L0" + std::string(1, static_cast<char>('0' + row)));
            for (int y = 0; y < 14; ++y) {
                EXPECT_EQ(line(row * 14 + y), expected[static_cast<std::size_t>(y)]) << "pixel row " << y;
            }
        }
        // The first row on the screen is the one after the last kept.
        EXPECT_TRUE(cell_shows(0, 0, 0, 'L', 7, 0));
        EXPECT_TRUE(cell_shows(0, 2, 0, '5', 7, 0));
    }

    TEST_F(ScrollbackTest, EightPixelRowsKeepEightLinesEach)
    {
        start_graphics(0); // 80 x 43
        history.set_enabled(true);
        put_lines(50);
        EXPECT_EQ(history.row_count(), 7);
        EXPECT_EQ(history.line_count(), 7 * 8);
    }

    TEST_F(ScrollbackTest, NothingIsKeptOffOrFromPartWindows)
    {
        struct Case {
            const char* name;
            bool enabled;
            int x0, y0, x1, y1; // the window, 1-based
        };
        const std::vector<Case> table = {
            { "switched off", false, 1, 1, 80, 25 },
            { "narrower than the screen", true, 1, 1, 79, 25 },
            { "not from the left edge", true, 2, 1, 80, 25 },
            { "below the top row", true, 1, 3, 80, 25 },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            start_graphics(2);
            history.clear();
            history.set_enabled(c.enabled);
            window.textwin_define(c.x0, c.y0, c.x1, c.y1);
            put_lines(40);
            EXPECT_EQ(history.row_count(), 0);
        }
        // A full window from the top with a scroll region's bottom above the
        // screen's still keeps what leaves its top.
        start_graphics(2);
        history.set_enabled(true);
        window.textwin_define(1, 1, 80, 20);
        put_lines(25);
        EXPECT_EQ(history.row_count(), 5);
    }

    TEST_F(ScrollbackTest, OtherScrollsKeepNothing)
    {
        start_graphics(2);
        history.set_enabled(true);
        put_lines(3);
        window.textwin_reverse_index();
        window.textwin_goto(1, 1);
        window.textwin_insert_lines(-2);
        window.textwin_scroll(0, 0, 0, 0, 3);
        EXPECT_EQ(history.row_count(), 0);
        window.textwin_scroll_line(); // as ANSI S does: a line feed's scroll
        EXPECT_EQ(history.row_count(), 1);
    }

    TEST_F(ScrollbackTest, TextModeRowsAreKeptAsTheScreenShowsThem)
    {
        start_text_mode();
        history.set_enabled(true);
        window.textwin_set_attribute(0x9E); // blinking yellow on blue
        put("AB");
        window.textwin_set_attribute(7);
        put(std::string(25, '\n'));
        ASSERT_EQ(history.row_count(), 1); // 24 line feeds reach the last row, the 25th scrolls
        std::vector<uint16_t> cells(80, 0x0720);
        cells[0] = 0x9E00 | 'A';
        cells[1] = 0x9E00 | 'B';
        std::vector<uint8_t> expected(static_cast<std::size_t>(kWidth * 14));
        render_text_row(cells, false, expected);
        for (int y = 0; y < 14; ++y) {
            EXPECT_EQ(line(y),
                std::vector<uint8_t>(expected.begin() + y * kWidth, expected.begin() + (y + 1) * kWidth))
                << "pixel row " << y;
        }
        // Blinking characters are kept visible: some pixel of the row is
        // yellow, the rest of the cells blue.
        const auto first = line(3);
        EXPECT_NE(std::find(first.begin(), first.begin() + 16, 14), first.begin() + 16);
        EXPECT_EQ(first[20], 0); // a blank grey-on-black cell
    }

    TEST(ScrollbackBound, TheOldestRowsGoFirst)
    {
        Scrollback history;
        std::vector<uint8_t> pixels;
        auto row_of = [&](int n, int height) {
            pixels.assign(static_cast<std::size_t>(kWidth * height), static_cast<uint8_t>(n % 16));
            history.keep_pixels(pixels);
        };
        row_of(1, 14);
        EXPECT_EQ(history.row_count(), 0); // off until enabled
        history.set_enabled(true);
        const int total = Scrollback::kMaxRows + 5;
        for (int n = 0; n < total; ++n) {
            row_of(n, n < 3 ? 14 : 2); // mixed heights: the dropped rows take their own lines
        }
        EXPECT_EQ(history.row_count(), Scrollback::kMaxRows);
        EXPECT_EQ(history.line_count(), Scrollback::kMaxRows * 2);
        std::vector<uint8_t> out(kWidth);
        history.copy_line(0, out);
        EXPECT_EQ(out[0], 5);
        history.copy_line(history.line_count() - 1, out);
        EXPECT_EQ(out[639], (total - 1) % 16);
        history.clear();
        EXPECT_EQ(history.line_count(), 0);
    }

} // namespace
} // namespace tavo::graphics::testing
