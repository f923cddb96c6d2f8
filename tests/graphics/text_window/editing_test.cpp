// Clearing, erasing, scrolling, inserting and deleting, in text mode (cells)
// and graphics mode (pixels).
#include "fixture.h"

namespace tavo::graphics::testing {
namespace {

    // Runs in text mode so that results can be read back as characters through screen_row.
    class EditingTest : public TextWindowTest {
    protected:
        void SetUp() override { start_text_mode(); }

        // Draws lines of text from the window's top left, cell by cell, so that
        // the cursor does not move.
        void fill_rows(std::initializer_list<std::string> rows)
        {
            // state().top and state().left are 0-based screen positions; draw_cell writes without
            // moving the cursor, so each test places the cursor itself afterwards.
            int row = state().top;
            for (const std::string& text : rows) {
                int col = state().left;
                for (char ch : text) {
                    window.draw_cell(static_cast<uint8_t>(ch), col++, row);
                }
                ++row;
            }
        }
    };

    TEST_F(EditingTest, InsertAndDeleteCharacters)
    {
        struct Case {
            const char* name;
            int cursor_col; // 1-based in a window of 10 columns
            int n;
            std::string expected;
        };
        // The window spans screen columns 2 to 11; a positive n inserts blanks at the cursor and a
        // negative n deletes there, and cells pushed past the right edge are lost. For example,
        // inserting 7 at column 3 pushes C to column 10 and drops D to J.
        const Case cases[] = {
            { "insert two", 3, 2, "AB  CDEFGH" },
            { "delete two", 3, -2, "ABEFGHIJ  " },
            { "insert up to the edge", 3, 7, "AB       C" },
            { "insert past the edge", 3, 9, "AB        " },
            { "delete past the edge", 8, -5, "ABCDEFG   " },
            { "delete at the last column", 10, -1, "ABCDEFGHI " },
            { "insert nothing", 3, 0, "ABCDEFGHIJ" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case restarts text mode so that no cells, cursor or wrap state carry over from
            // the case before.
            start_text_mode();
            window.textwin_define(3, 1, 12, 5);
            put("ABCDEFGHIJ");
            window.textwin_goto(c.cursor_col, 1);
            window.textwin_shift_chars(c.n);
            EXPECT_EQ(screen_row(0, 2, 10), c.expected);
            // Screen column 12 lies just right of the window; inserting must not spill text into
            // it.
            EXPECT_EQ(screen_row(0, 12, 1), " ") << "nothing beyond the window";
            EXPECT_EQ(window.textwin_cursor_column(), c.cursor_col);
        }
    }

    TEST_F(EditingTest, ShiftCharsOutsideTheWindowDoesNothing)
    {
        window.textwin_define(1, 1, 10, 5);
        window.textwin_set_wrap_mode(1);
        // In cut mode ten characters leave the cursor at column 11 of a 10-column window, where
        // textwin_shift_chars has no cell to work on.
        put("ABCDEFGHIJ"); // the cursor is now one past the right edge
        window.textwin_shift_chars(-3);
        EXPECT_EQ(screen_row(0, 0, 10), "ABCDEFGHIJ");
    }

    TEST_F(EditingTest, EraseLineModes)
    {
        struct Case {
            int mode;
            std::string expected;
        };
        // With the cursor at column 5: mode 0 erases from the cursor to the end of the line, mode
        // 1 from the start through the cursor, mode 2 the whole line, and mode 3 nothing.
        const Case cases[] = {
            { 0, "ABCD      " },
            { 1, "     FGHIJ" },
            { 2, "          " },
            { 3, "ABCDEFGHIJ" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            start_text_mode();
            window.textwin_define(1, 1, 10, 3);
            put("ABCDEFGHIJ");
            window.textwin_goto(5, 1);
            window.textwin_erase_line(c.mode);
            EXPECT_EQ(screen_row(0, 0, 10), c.expected);
            EXPECT_EQ(window.textwin_cursor_column(), 5);
            EXPECT_EQ(window.textwin_cursor_row(), 1);
        }
    }

    TEST_F(EditingTest, EraseToEndOfLineAtTheRightEdgeStaysOnTheLine)
    {
        // Both wrap modes are tried: erasing at the last cell of the last row must neither scroll
        // nor change the wrap mode.
        for (int wrap_mode : { 0, 1 }) {
            SCOPED_TRACE(wrap_mode);
            start_text_mode();
            window.textwin_define(1, 1, 10, 2);
            // fill_rows is used instead of put, so typing to the edge cannot leave the window
            // wrapped or cutting before the erase.
            fill_rows({ "ABCDEFGHIJ", "KLMNOPQRST" });
            window.textwin_set_wrap_mode(wrap_mode);
            window.textwin_goto(10, 2);
            window.textwin_erase_to_eol();
            EXPECT_EQ(screen_row(0, 0, 10), "ABCDEFGHIJ") << "no scroll";
            EXPECT_EQ(screen_row(1, 0, 10), "KLMNOPQRS ");
            EXPECT_EQ(window.textwin_cursor_column(), 10);
            EXPECT_EQ(state().wrap_mode, wrap_mode);
        }
    }

    TEST_F(EditingTest, EraseDisplayModes)
    {
        struct Case {
            int mode;
            std::array<std::string, 3> expected;
            int cursor_col;
            int cursor_row;
        };
        // With the cursor at (3, 2): mode 0 erases from the cursor cell to the end, mode 1 from
        // the top through the cursor cell, mode 2 everything and homes the cursor to (1, 1), and
        // mode 7 changes nothing.
        const Case cases[] = {
            { 0, { "AAAA", "BB  ", "    " }, 3, 2 },
            { 1, { "    ", "   B", "CCCC" }, 3, 2 },
            { 2, { "    ", "    ", "    " }, 1, 1 },
            { 7, { "AAAA", "BBBB", "CCCC" }, 3, 2 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            start_text_mode();
            window.textwin_define(1, 1, 4, 3);
            fill_rows({ "AAAA", "BBBB", "CCCC" });
            window.textwin_goto(3, 2);
            window.textwin_erase_display(c.mode);
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(screen_row(row, 0, 4), c.expected[row]) << "row " << row;
            }
            EXPECT_EQ(window.textwin_cursor_column(), c.cursor_col);
            EXPECT_EQ(window.textwin_cursor_row(), c.cursor_row);
        }
    }

    TEST_F(EditingTest, InsertAndDeleteLinesKeepTheCursorRow)
    {
        struct Case {
            const char* name;
            int n;
            std::array<std::string, 4> expected;
        };
        // From cursor row 2, inserting pushes the rows below down and loses the bottom one;
        // deleting pulls them up and blanks the bottom. Any n of 3 or more clears every row from
        // the cursor row down.
        const Case cases[] = {
            { "insert one", 1, { "AAAA", "    ", "BBBB", "CCCC" } },
            { "delete one", -1, { "AAAA", "CCCC", "DDDD", "    " } },
            { "insert more than remain", 5, { "AAAA", "    ", "    ", "    " } },
            { "delete more than remain", -5, { "AAAA", "    ", "    ", "    " } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            start_text_mode();
            window.textwin_define(1, 1, 4, 4);
            fill_rows({ "AAAA", "BBBB", "CCCC", "DDDD" });
            window.textwin_goto(2, 2);
            window.textwin_insert_lines(c.n);
            for (int row = 0; row < 4; ++row) {
                EXPECT_EQ(screen_row(row, 0, 4), c.expected[row]) << "row " << row;
            }
            // Screen row 4 is just under the 4-row window and must not receive rows pushed out of
            // it.
            EXPECT_EQ(screen_row(4, 0, 4), "    ") << "the row under the window";
            EXPECT_EQ(window.textwin_cursor_row(), 2);
            EXPECT_EQ(window.textwin_cursor_column(), 2);
        }
    }

    TEST_F(EditingTest, ReverseIndexMovesUpOrScrollsDownAtTheTop)
    {
        // Window rows 2 to 5 are screen rows 1 to 4, and fill_rows starts at screen row 1.
        window.textwin_define(1, 2, 4, 4);
        fill_rows({ "AAAA", "BBBB", "CCCC" });
        window.textwin_goto(2, 2);
        window.textwin_reverse_index();
        EXPECT_EQ(window.textwin_cursor_row(), 1);
        // At the window's top row a second reverse index scrolls the window down instead, blanking
        // its top row and moving AAAA and BBBB one row lower.
        window.textwin_reverse_index();
        EXPECT_EQ(window.textwin_cursor_row(), 1);
        EXPECT_EQ(screen_row(1, 0, 4), "    ");
        EXPECT_EQ(screen_row(2, 0, 4), "AAAA");
        EXPECT_EQ(screen_row(3, 0, 4), "BBBB");
    }

    TEST_F(EditingTest, ScrollRectangle)
    {
        struct Case {
            const char* name;
            int col0, row0, col1, row1, lines;
            std::array<std::string, 4> expected;
        };
        // Corners are 1-based, inclusive window cells; positive lines scroll up and negative down.
        // In "inner block up", columns 2 to 3 of rows 3 and 4 move up one row and row 4 blanks,
        // giving BCCB, CDDC, D  D. A rectangle past the window's right edge or with its rows
        // reversed changes nothing.
        const Case cases[] = {
            { "inner block up", 2, 2, 3, 4, 1, { "AAAA", "BCCB", "CDDC", "D  D" } },
            { "inner block down", 2, 1, 3, 3, -1, { "A  A", "BAAB", "CBBC", "DDDD" } },
            { "whole window up two", 0, 0, 9, 9, 2, { "CCCC", "DDDD", "    ", "    " } },
            { "beyond the window's right edge", 2, 1, 5, 4, 1, { "AAAA", "BBBB", "CCCC", "DDDD" } },
            { "rows reversed", 1, 3, 4, 2, 1, { "AAAA", "BBBB", "CCCC", "DDDD" } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            start_text_mode();
            window.textwin_define(1, 1, 4, 4);
            fill_rows({ "AAAA", "BBBB", "CCCC", "DDDD" });
            window.textwin_scroll(c.col0, c.row0, c.col1, c.row1, c.lines);
            for (int row = 0; row < 4; ++row) {
                EXPECT_EQ(screen_row(row, 0, 4), c.expected[row]) << "row " << row;
            }
        }
    }

    TEST_F(EditingTest, ClearCellsRefusesBadRectangles)
    {
        put("ABCD");
        // The four calls give a reversed column range, a negative column, column 80 and row 25;
        // each is refused, so ABCD stays.
        window.textwin_clear_cells(2, 0, 1, 0, 1);
        window.textwin_clear_cells(-1, 0, 1, 0, 1);
        window.textwin_clear_cells(0, 0, 80, 0, 1);
        window.textwin_clear_cells(0, 0, 1, 25, 1);
        EXPECT_EQ(screen_row(0, 0, 4), "ABCD");
        window.textwin_set_attribute(0x1E);
        // A valid clear blanks columns 1 and 2 of row 0 and writes the current attribute 0x1E into
        // the cleared cells.
        window.textwin_clear_cells(1, 0, 2, 0, 1);
        EXPECT_EQ(screen_row(0, 0, 4), "A  D");
        EXPECT_EQ(text_screen.attribute(1, 0), 0x1E);
    }

    // Graphics mode: the same operations on pixels, on both pages while
    // blinking.
    class GraphicsEditingTest : public TextWindowTest { };

    TEST_F(GraphicsEditingTest, ClearFillsWholeBytesWithTheBackground)
    {
        struct Case {
            int font_size;
            int col0, col1;
            int x0, x1; // filled pixel columns, inclusive
        };
        const Case cases[] = {
            { 2, 3, 5, 24, 47 }, { 4, 1, 2, 16, 47 }, { 1, 1, 2, 0, 23 }, // cells at 7..20: bytes 0..2
            { 3, 7, 7, 48, 63 }, // cell at 49..55: byte 6, and byte 7 by the rounding
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.font_size);
            start_graphics(c.font_size);
            for (Page& page : pages) {
                // Every pixel starts at 9, so any pixel the clear touches shows up as a change.
                page.pixels.fill(9);
            }
            window.textwin_set_attribute(0x2F);
            // Only cell row 1 is cleared; the fill colour 2 is the high nibble of attribute 0x2F.
            window.textwin_clear_cells(c.col0, 1, c.col1, 1, 1);
            const int height = state().cell_height;
            for (int x = 0; x < 80; ++x) {
                SCOPED_TRACE(x);
                const uint8_t expected = (x >= c.x0 && x <= c.x1) ? 2 : 9;
                EXPECT_EQ(pages[0].get(x, height), expected);
                EXPECT_EQ(pages[0].get(x, 2 * height - 1), expected);
                // The pixel rows just above and below cell row 1 stay 9: the rounding to whole
                // bytes is horizontal only.
                EXPECT_EQ(pages[0].get(x, height - 1), 9);
                EXPECT_EQ(pages[0].get(x, 2 * height), 9);
            }
            EXPECT_EQ(pages[1].get(c.x0, height), 9) << "page 1 untouched while not blinking";
        }
    }

    TEST_F(GraphicsEditingTest, InsertAndDeleteCharactersMovePixels)
    {
        start_graphics(2);
        window.textwin_define(1, 1, 10, 5);
        put("ABCDEFGHIJ");
        window.textwin_goto(3, 1);
        window.textwin_shift_chars(2);
        EXPECT_TRUE(cell_shows(0, 1, 0, 'B', 7, 0));
        EXPECT_TRUE(cell_filled(0, 2, 0, 0));
        EXPECT_TRUE(cell_filled(0, 3, 0, 0));
        EXPECT_TRUE(cell_shows(0, 4, 0, 'C', 7, 0));
        EXPECT_TRUE(cell_shows(0, 9, 0, 'H', 7, 0));
        // Deleting 3 at cell 2 removes the two blanks and C, giving A B D E F G H, then three
        // blank cells.
        window.textwin_shift_chars(-3);
        EXPECT_TRUE(cell_shows(0, 2, 0, 'D', 7, 0));
        EXPECT_TRUE(cell_shows(0, 6, 0, 'H', 7, 0));
        EXPECT_TRUE(cell_filled(0, 7, 0, 0));
        EXPECT_TRUE(cell_filled(0, 9, 0, 0));
    }

    TEST_F(GraphicsEditingTest, DownScrollOfTheWholeWindowMovesRowsBelowItToo)
    {
        start_graphics(2);
        // Letters a to f mark rows 0 to 5 at column 0, inside the window's columns, and at column
        // 5, outside them.
        for (int row = 0; row < 6; ++row) {
            window.draw_cell(static_cast<uint8_t>('a' + row), 0, row);
            window.draw_cell(static_cast<uint8_t>('a' + row), 5, row);
        }
        window.textwin_define(1, 2, 4, 3);
        // With all corners 0 the scroll covers the whole window, rows 1 and 2 at columns 0 to 3;
        // the result shows that the rows below the window move down with it.
        window.textwin_scroll(0, 0, 0, 0, -1);
        EXPECT_TRUE(cell_shows(0, 0, 0, 'a', 7, 0));
        EXPECT_TRUE(cell_filled(0, 0, 1, 0));
        EXPECT_TRUE(cell_shows(0, 0, 2, 'b', 7, 0));
        EXPECT_TRUE(cell_shows(0, 0, 4, 'd', 7, 0)) << "below the window, moved";
        EXPECT_TRUE(cell_shows(0, 5, 4, 'e', 7, 0)) << "outside the window's columns, kept";
    }

} // namespace
} // namespace tavo::graphics::testing
