// The window's shape: define, reset, font sizes, and saving and restoring the
// state record.
#include "fixture.h"

namespace tavo::graphics::testing {
namespace {

    class WindowStateTest : public TextWindowTest { };

    // goto takes 1-based coordinates inside the window. Repeating define with the same corners
    // leaves the cursor at 7,9, while any changed corner sends it home to 1,1.
    TEST_F(WindowStateTest, DefineKeepsTheCursorWhenTheWindowIsUnchanged)
    {
        start_text_mode();
        window.textwin_define(5, 3, 40, 20);
        // Corners are given 1-based but kept 0-based: define(5, 3, ...) gives left 4 and top 2,
        // and the cursor starts at the window's top-left.
        EXPECT_EQ(state().cursor_col, 4);
        EXPECT_EQ(state().cursor_row, 2);
        window.textwin_goto(7, 9);
        window.textwin_define(5, 3, 40, 20);
        EXPECT_EQ(window.textwin_cursor_column(), 7);
        EXPECT_EQ(window.textwin_cursor_row(), 9);
        window.textwin_define(5, 3, 40, 21);
        EXPECT_EQ(window.textwin_cursor_column(), 1);
        EXPECT_EQ(window.textwin_cursor_row(), 1);
    }

    TEST_F(WindowStateTest, DefineRefusesWindowsThatDoNotFit)
    {
        start_text_mode();
        window.textwin_define(5, 3, 40, 20);
        window.textwin_goto(2, 2);
        struct Case {
            int x0, y0, x1, y1;
        };
        // Each case breaks one rule: a corner of 0, a right edge past column 80, a bottom past row
        // 25, or corners in reversed order.
        const Case refused[] = {
            { 0, 3, 40, 20 },
            { 5, 0, 40, 20 },
            { 5, 3, 81, 20 },
            { 5, 3, 40, 26 },
            { 40, 3, 5, 20 },
            { 5, 20, 40, 3 },
        };
        for (const Case& c : refused) {
            SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1);
            window.textwin_define(c.x0, c.y0, c.x1, c.y1);
            EXPECT_EQ(state().left, 4);
            EXPECT_EQ(state().top, 2);
            EXPECT_EQ(state().right, 39);
            EXPECT_EQ(state().bottom, 19);
            // The cursor is kept as an absolute 0-based column: left 4 plus goto column 2 minus 1
            // gives 5, and no refused call changes it.
            EXPECT_EQ(state().cursor_col, 5);
            EXPECT_EQ(state().enabled, 1);
        }
        // Unlike the refusals above, a window too big on both axes is expected to leave the window
        // disabled.
        window.textwin_define(0, 0, 99, 99);
        EXPECT_EQ(state().enabled, 0);
    }

    TEST_F(WindowStateTest, FontSizesGiveTheirCellsAndScreens)
    {
        struct Case {
            int size;
            int cell_width, cell_height, cols, rows;
        };
        // Columns and rows count whole cells only: 91 cells of 7 pixels cover 637 of the 640
        // pixels that 80 cells of 8 fill, and 43 rows of 8 pixels fit where 25 rows of 14 do.
        const Case cases[] = {
            { 0, 8, 8, 80, 43 },
            { 1, 7, 8, 91, 43 },
            { 2, 8, 14, 80, 25 },
            { 3, 7, 14, 91, 25 },
            { 4, 16, 14, 40, 25 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.size);
            start_graphics(c.size);
            EXPECT_EQ(state().font_size, c.size);
            EXPECT_EQ(state().cell_width, c.cell_width);
            EXPECT_EQ(state().cell_height, c.cell_height);
            EXPECT_EQ(state().screen_cols, c.cols);
            EXPECT_EQ(state().screen_rows, c.rows);
            // right and bottom are 0-based while scroll_bottom is 1-based, so for 25 rows they
            // read 24 and 25.
            EXPECT_EQ(state().right, c.cols - 1);
            EXPECT_EQ(state().bottom, c.rows - 1);
            EXPECT_EQ(state().scroll_bottom, c.rows);
            // Both values lie outside 0..4 and must leave the size as it was.
            window.textwin_set_font(5);
            window.textwin_set_font(-1);
            EXPECT_EQ(state().font_size, c.size) << "out-of-range sizes are ignored";
        }
    }

    TEST_F(WindowStateTest, TextModeAlwaysUsesSizeTwo)
    {
        // With graphics_bottom at 349, a request for size 0 is still expected to give size 2 with
        // its 80 by 25 screen, and graphics_bottom is set to 10000 along the way.
        display.graphics_bottom = 349;
        window.textwin_set_font(0);
        EXPECT_EQ(state().font_size, 2);
        EXPECT_EQ(state().screen_cols, 80);
        EXPECT_EQ(state().screen_rows, 25);
        EXPECT_EQ(display.graphics_bottom, 10000);
    }

    TEST_F(WindowStateTest, SaveAndRestoreRoundTrip)
    {
        start_graphics(0);
        window.textwin_define(3, 4, 50, 30);
        window.textwin_goto(6, 7);
        window.textwin_set_attribute(0x1E);
        window.textwin_set_wrap_mode(1);
        window.textwin_set_scroll_region(2, 20);
        display.cursor_suppressed = false;
        // Every field saved here differs from what the steps below set, so the restore can only
        // pass if each one comes back from the record.
        TextWindowRecord record {};
        window.textwin_save_state(record);
        const TextWindowState saved = state();

        window.textwin_set_font(2);
        window.textwin_reset();
        window.textwin_set_attribute(0x07);
        window.textwin_set_wrap_mode(0);
        display.cursor_suppressed = true;
        window.textwin_restore_state(record);

        EXPECT_EQ(state().font_size, 0);
        EXPECT_EQ(state().left, saved.left);
        EXPECT_EQ(state().top, saved.top);
        EXPECT_EQ(state().right, saved.right);
        EXPECT_EQ(state().bottom, saved.bottom);
        EXPECT_EQ(state().cursor_col, saved.cursor_col);
        EXPECT_EQ(state().cursor_row, saved.cursor_row);
        EXPECT_EQ(state().attribute, 0x1E);
        EXPECT_EQ(state().wrap_mode, 1);
        EXPECT_EQ(state().scroll_top, 2);
        EXPECT_EQ(state().scroll_bottom, 20);
        EXPECT_EQ(state().enabled, 1);
        EXPECT_FALSE(display.cursor_suppressed);
    }

    TEST_F(WindowStateTest, RecordLayout)
    {
        start_graphics(2);
        window.textwin_define(2, 3, 70, 20);
        window.textwin_goto(4, 5);
        window.textwin_set_attribute(0x4F);
        window.textwin_goto_rip(99, 1);
        TextWindowRecord record {};
        window.textwin_save_state(record);
        // The record is little-endian 16-bit words, low byte first, then one attribute byte.
        // define(2, 3, 70, 20) gives corners 1, 2, 69, 19. goto(4, 5) inside that window puts the
        // cursor at column 1 + 4 - 1 = 4 and row 2 + 5 - 1 = 6. The goto_rip to column 99 leaves
        // the cursor there and enabled at -1, stored as 0xFFFF.
        const TextWindowRecord expected {
            1,
            0,
            2,
            0,
            69,
            0,
            19,
            0, // corners
            0,
            0, // wrap mode
            4,
            0,
            6,
            0, // cursor
            1,
            0, // cursor suppressed
            2,
            0, // font size
            0xFF,
            0xFF, // enabled -1
            1,
            0,
            25,
            0, // scroll region
            0x4F,
        };
        EXPECT_EQ(record, expected);
    }

    TEST_F(WindowStateTest, DamagedRecordLeavesAUsableWindow)
    {
        start_text_mode();
        TextWindowRecord record;
        record.fill(0xFF); // every word -1 (or 0xFF for the attribute)
        // Bytes 10 and 11 hold the cursor column word, low byte first, so it reads 0x7530, which
        // is 30000 and far beyond any screen.
        record[10] = 0x30; // cursor column 0x7530
        record[11] = 0x75;
        window.textwin_restore_state(record);
        // Whatever the record held, the cursor must end inside the window, with one column past
        // the right edge still allowed.
        EXPECT_GE(state().cursor_col, state().left);
        EXPECT_LE(state().cursor_col, state().right + 1); // one past it while cutting
        EXPECT_GE(state().cursor_row, state().top);
        EXPECT_LE(state().cursor_row, state().bottom);
        EXPECT_GE(state().wrap_mode, -1);
        EXPECT_LE(state().wrap_mode, 1);
        // Writing after the restore, including a line feed and a tab, checks that the bounded
        // state can be used.
        put("text\n\tmore");
    }

    TEST_F(WindowStateTest, ResetTakesTheWholeScreen)
    {
        start_graphics(4);
        window.textwin_define(2, 2, 10, 10);
        window.textwin_set_scroll_region(3, 4);
        // This moves the window, scroll region, cursor and enabled flag away from their defaults,
        // so reset has each of them to restore.
        window.textwin_goto_rip(50, 50);
        window.textwin_reset();
        // Size 4 has 40 by 25 cells, so the whole screen is columns 0..39 and rows 0..24, with the
        // scroll region 1..25 in its 1-based form.
        EXPECT_EQ(state().left, 0);
        EXPECT_EQ(state().top, 0);
        EXPECT_EQ(state().right, 39);
        EXPECT_EQ(state().bottom, 24);
        EXPECT_EQ(state().scroll_top, 1);
        EXPECT_EQ(state().scroll_bottom, 25);
        EXPECT_EQ(state().enabled, 1);
        EXPECT_EQ(state().cursor_col, 0);
        EXPECT_EQ(state().cursor_row, 0);
    }

} // namespace
} // namespace tavo::graphics::testing
