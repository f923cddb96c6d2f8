// Character output: printable bytes, control characters, wrapping, cutting,
// tabs and line feeds.
#include "fixture.h"

namespace tavo::graphics::testing {
namespace {

    using ::testing::InSequence;
    using ::testing::NiceMock;
    using ::testing::StrictMock;

    class OutputTest : public TextWindowTest {
    protected:
        void SetUp() override { start_text_mode(); }
    };

    TEST_F(OutputTest, EightyFirstCharacterWrapsOrIsCut)
    {
        struct Case {
            const char* name;
            int wrap_mode;
            int text_length;
            std::string row0_tail;
            std::string row1_head;
            int cursor_col;
            int cursor_row;
            int wrap_after;
        };
        // Byte i is '(' + i, so for 80 bytes columns 77 to 79 hold u, v and w. Wrap mode 0 moves
        // the cursor to row 1 as soon as the row is full; wrap mode 1 leaves it at column 80 with
        // wrap mode -1, cutting, and drops any later bytes.
        const Case cases[] = {
            { "eighty fill the row, the cursor wraps", 0, 80, "uvw", "   ", 0, 1, 0 },
            { "the 81st starts the next line", 0, 81, "uvw", "x  ", 1, 1, 0 },
            { "cut: eighty fill the row, then cutting", 1, 80, "uvw", "   ", 80, 0, -1 },
            { "cut: the 81st and later are dropped", 1, 85, "uvw", "   ", 80, 0, -1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            start_text_mode();
            window.textwin_clear();
            window.textwin_set_wrap_mode(c.wrap_mode);
            std::string text;
            for (int i = 0; i < c.text_length; ++i) {
                // Each byte differs, so the tail of row 0 shows exactly which bytes were kept.
                text += static_cast<char>('(' + i);
            }
            put(text);
            EXPECT_EQ(screen_row(0, 77, 3), c.row0_tail);
            EXPECT_EQ(screen_row(1, 0, 3), c.row1_head);
            EXPECT_EQ(state().cursor_col, c.cursor_col);
            EXPECT_EQ(state().cursor_row, c.cursor_row);
            EXPECT_EQ(state().wrap_mode, c.wrap_after);
        }
    }

    TEST_F(OutputTest, CutModeDropsUntilCarriageReturnOrCursorMove)
    {
        window.textwin_set_wrap_mode(1);
        put(std::string(80, 'a') + "lost");
        // A carriage return ends cutting: the cursor returns to column 0, B overwrites the first
        // a, and wrap mode is 1 again.
        put("\rB");
        EXPECT_EQ(screen_row(0, 0, 2), "Ba");
        EXPECT_EQ(state().wrap_mode, 1);

        put(std::string(80, 'c') + "lost");
        // Moving the cursor also ends cutting, so D is drawn at the new position.
        window.textwin_goto(5, 3);
        put("D");
        EXPECT_EQ(screen_row(2, 4, 1), "D");
        EXPECT_EQ(state().wrap_mode, 1);

        // Control characters other than CR do nothing while cutting.
        put(std::string(80, 'e') + "\b\t");
        // Backspace and tab are ignored while cutting: the cursor stays at column 80 and wrap mode
        // stays -1.
        EXPECT_EQ(state().cursor_col, 80);
        EXPECT_EQ(state().wrap_mode, -1);
    }

    TEST_F(OutputTest, CarriageReturnOnTheLastRowKeepsCutting)
    {
        window.textwin_set_wrap_mode(1);
        window.textwin_goto(1, 25);
        // On the last row the carriage return goes back to column 0 but wrap mode stays -1, so the
        // b written next is dropped and the a remains.
        put(std::string(81, 'a') + "\r");
        EXPECT_EQ(state().cursor_col, 0);
        EXPECT_EQ(state().wrap_mode, -1);
        put("b");
        EXPECT_EQ(screen_row(24, 0, 1), "a");
    }

    TEST_F(OutputTest, TabMovesToTheNextStopOrEndsTheLine)
    {
        struct Case {
            const char* name;
            int stop_op; // textwin_tab_stops before the tab; 99 none
            int extra_stop; // a stop set at this window column; -1 none
            int from_col;
            int to_col;
            int to_row;
        };
        // Default stops are every 8 columns; a tab from column 72 has no later stop and ends the
        // line at column 0 of row 1. With only column 0 left as a stop, a tab also ends the line.
        const Case cases[] = {
            { "default stops, from column 0", 99, -1, 0, 8, 0 },
            { "default stops, from a stop", 99, -1, 8, 16, 0 },
            { "default stops, between stops", 99, -1, 13, 16, 0 },
            { "past the last stop of the window", 99, -1, 72, 0, 1 },
            { "all stops cleared but column 0", 3, -1, 0, 0, 1 },
            { "an extra stop", 3, 5, 2, 5, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            start_text_mode();
            // textwin_tab_stops(-1) first sets the default stops, so each case starts from them.
            window.textwin_tab_stops(-1);
            if (c.stop_op != 99) {
                window.textwin_tab_stops(c.stop_op);
            }
            if (c.extra_stop >= 0) {
                // textwin_goto is 1-based, so window column 5 is reached with 6.
                window.textwin_goto(c.extra_stop + 1, 1);
                window.textwin_set_tab_stop();
            }
            window.textwin_goto(c.from_col + 1, 1);
            put("\t");
            EXPECT_EQ(state().cursor_col, c.to_col);
            EXPECT_EQ(state().cursor_row, c.to_row);
        }
    }

    TEST_F(OutputTest, TabStopsAreWindowRelative)
    {
        // The window starts at screen column 10, so a tab from window column 0 to stop 8 lands on
        // screen column 18; textwin_is_tab_stop takes window columns and returns -1 for 256 and
        // -1.
        window.textwin_define(11, 1, 40, 5);
        put("\t");
        EXPECT_EQ(state().cursor_col, 18);
        EXPECT_EQ(window.textwin_is_tab_stop(0), 1);
        EXPECT_EQ(window.textwin_is_tab_stop(256), -1);
        EXPECT_EQ(window.textwin_is_tab_stop(-1), -1);
        // textwin_tab_stops(0) clears only the stop at the cursor's window column, 8, leaving 16
        // set.
        window.textwin_tab_stops(0); // clears the stop at window column 8
        EXPECT_EQ(window.textwin_is_tab_stop(8), 0);
        EXPECT_EQ(window.textwin_is_tab_stop(16), 1);
    }

    TEST_F(OutputTest, BackTabGoesToThePreviousStopOrUpARowAtTheEdge)
    {
        window.textwin_goto(20, 3);
        // From column 19, back tabs go to 16, then 8, then 0 on row 2.
        window.textwin_back_tab();
        EXPECT_EQ(state().cursor_col, 16);
        window.textwin_back_tab();
        window.textwin_back_tab();
        EXPECT_EQ(state().cursor_col, 0);
        EXPECT_EQ(state().cursor_row, 2);
        // At column 0 a back tab moves up a row and stays at column 0.
        window.textwin_back_tab();
        EXPECT_EQ(state().cursor_col, 0);
        EXPECT_EQ(state().cursor_row, 1);
    }

    TEST_F(OutputTest, BackspaceStopsAtTheLeftEdgeAndBlanksTheCell)
    {
        window.textwin_define(6, 1, 30, 5);
        // The four backspaces stop at the window's left edge, screen column 5, blanking b on the
        // way, and X overwrites a.
        put("ab\b\b\b\bX");
        EXPECT_EQ(screen_row(0, 5, 2), "X ");
        // The backspace after d moves back to column 7 and blanks d.
        put("cd\b");
        EXPECT_EQ(state().cursor_col, 7);
        EXPECT_EQ(screen_row(0, 5, 3), "Xc ");
    }

    TEST_F(OutputTest, NullShowsNothingAndElevenIsAGlyph)
    {
        // NUL draws nothing and does not move the cursor, while 0x0B is drawn as a glyph, so three
        // cells are used.
        put(std::string("a\0b\x0b", 4));
        EXPECT_EQ(screen_row(0, 0, 3), std::string("ab\x0b"));
        EXPECT_EQ(state().cursor_col, 3);
    }

    TEST_F(OutputTest, BellAndFormFeed)
    {
        // StrictMock fails on any hook call but the one bell that is expected; the form feed
        // clears the window and homes the cursor.
        StrictMock<MockHooks> hooks;
        window.set_hooks(hooks);
        EXPECT_CALL(hooks, bell());
        put("abc\a\f");
        EXPECT_EQ(screen_row(0, 0, 3), "   ");
        EXPECT_EQ(state().cursor_col, 0);
    }

    TEST_F(OutputTest, PutCharHonoursDisabledWindowAndSuppressedText)
    {
        // Only a is drawn: b is suppressed by text_suppressed and c by the window that
        // textwin_define(0, 0, 5, 5) disables; neither moves the cursor.
        window.textwin_put_char('a');
        settings.text_suppressed = 1;
        window.textwin_put_char('b');
        settings.text_suppressed = 0;
        window.textwin_define(0, 0, 5, 5);
        EXPECT_EQ(state().enabled, 0);
        window.textwin_put_char('c');
        EXPECT_EQ(screen_row(0, 0, 2), "a ");
        EXPECT_EQ(state().cursor_col, 1);
    }

    TEST_F(OutputTest, RipGotoOutsideTheWindowMovesTheCursorButDrawsNothing)
    {
        window.textwin_define(1, 1, 10, 5);
        window.textwin_goto(3, 2);
        // A RIP goto past the 10-column window sets enabled to -1; text then still moves the
        // cursor two columns, but row 1 stays blank.
        window.textwin_goto_rip(11, 1);
        EXPECT_EQ(state().enabled, -1);
        EXPECT_EQ(state().cursor_col, 2);
        put("zz");
        EXPECT_EQ(state().cursor_col, 4);
        EXPECT_EQ(screen_row(1, 2, 2), "  ");
    }

    TEST_F(OutputTest, GotoIgnoresPositionsOutsideTheWindow)
    {
        window.textwin_define(11, 3, 20, 7);
        // Positions are 1-based within the window, which starts at screen (10, 2), so (2, 2) is
        // screen (11, 3).
        window.textwin_goto(2, 2);
        EXPECT_EQ(window.textwin_cursor_column(), 2);
        EXPECT_EQ(window.textwin_cursor_row(), 2);
        EXPECT_EQ(state().cursor_col, 11);
        EXPECT_EQ(state().cursor_row, 3);
        // Columns 0 and 11 and rows 0 and 6 lie outside the 10 by 5 window; each is ignored and
        // the cursor stays.
        for (auto [col, row] : { std::pair { 0, 1 }, { 11, 1 }, { 1, 0 }, { 1, 6 } }) {
            window.textwin_goto(col, row);
            EXPECT_EQ(state().cursor_col, 11);
            EXPECT_EQ(state().cursor_row, 3);
        }
    }

    TEST_F(OutputTest, PagingCountFollowsLineFeedsAndCursorMoves)
    {
        settings.paging_count = 1;
        // Each line feed adds 1, from 1 to 4; a cursor move changes the count by the row
        // difference, +6 down to row 10 and -9 back to row 1. A count of -1 stays unchanged.
        put("\n\n\n");
        EXPECT_EQ(settings.paging_count, 4);
        window.textwin_goto(1, 10); // from row 4 to row 10
        EXPECT_EQ(settings.paging_count, 10);
        window.textwin_goto(1, 1);
        EXPECT_EQ(settings.paging_count, 1);
        settings.paging_count = -1;
        put("\n");
        window.textwin_goto(1, 20);
        EXPECT_EQ(settings.paging_count, -1);
    }

    TEST_F(OutputTest, FullPageCallsThePageHookBeforeScrolling)
    {
        StrictMock<MockHooks> hooks;
        window.set_hooks(hooks);
        window.textwin_define(1, 1, 80, 5);
        settings.paging_count = 1;
        // Four line feeds in the 5-row window bring the count to 5, a full page.
        put("1\r\n2\r\n3\r\n4\r\n5");
        EXPECT_EQ(settings.paging_count, 5);
        {
            InSequence order;
            EXPECT_CALL(hooks, page_full()).WillOnce([&] {
                // The page is still on the screen when the pause comes.
                EXPECT_EQ(screen_row(0, 0, 1), "1");
            });
            EXPECT_CALL(hooks, window_scrolled_up());
        }
        // The next line feed on the full page calls page_full while row 1 is still on screen, then
        // scrolls, and the count restarts at 2.
        put("\n");
        EXPECT_EQ(screen_row(0, 0, 1), "2");
        EXPECT_EQ(settings.paging_count, 2);
    }

    // A prompt or notice that writes lines of its own (as the stand-in
    // notice does) at a full page must not ask for the pause again: once per
    // page, however much it writes, and never while a notice holds it.
    TEST_F(OutputTest, WhatThePagePauseWritesNeverPausesAgain)
    {
        NiceMock<MockHooks> hooks;
        window.set_hooks(hooks);
        window.textwin_define(1, 1, 80, 5);
        settings.paging_count = 1;
        int pauses = 0;
        // The hook itself writes seven line feeds; these must not set off another pause.
        ON_CALL(hooks, page_full()).WillByDefault([&] {
            ++pauses;
            put("\r\nPress any key\r\n\r\n\r\n\r\n\r\n\r\n");
        });
        put("1\r\n2\r\n3\r\n4\r\n5\r\n");
        EXPECT_EQ(pauses, 1);
        put("6\r\n7\r\n8\r\n9\r\n");
        EXPECT_EQ(pauses, 2);

        {
            // While the PagePauseHold lives, seven more lines cause no pause.
            const PagePauseHold notice(window);
            put("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n");
        }
        EXPECT_EQ(pauses, 2);
        put("h\r\n"); // the page the notice filled pauses once it is gone
        EXPECT_EQ(pauses, 3);
    }

    TEST_F(OutputTest, PadToColumnOutputsSpaces)
    {
        put("ab");
        // Spaces move the cursor from column 3 to 6; a target left of the cursor, 3, or past the
        // 80 columns, 81, does nothing.
        window.textwin_pad_to_column(6);
        EXPECT_EQ(window.textwin_cursor_column(), 6);
        window.textwin_pad_to_column(3);
        window.textwin_pad_to_column(81);
        EXPECT_EQ(window.textwin_cursor_column(), 6);
        window.textwin_set_wrap_mode(1);
        // Padding to the last column in cut mode does not start cutting: wrap mode stays 1.
        window.textwin_pad_to_column(80);
        EXPECT_EQ(window.textwin_cursor_column(), 80);
        EXPECT_EQ(state().wrap_mode, 1);
    }

    class GraphicsLineFeedTest : public TextWindowTest { };

    TEST_F(GraphicsLineFeedTest, EveryFontSizeWrapsAfterItsLastColumn)
    {
        for (int font_size = 0; font_size < kFontSizeCount; ++font_size) {
            SCOPED_TRACE(font_size);
            start_graphics(font_size);
            const int cols = state().screen_cols;
            // cols - 1 dashes and the bar fill row 0 for the font's width, so W is the first
            // character that must start row 1.
            put(std::string(static_cast<std::size_t>(cols - 1), '-') + "|W");
            EXPECT_TRUE(cell_shows(0, cols - 1, 0, '|', 7, 0));
            EXPECT_TRUE(cell_shows(0, 0, 1, 'W', 7, 0));
            EXPECT_EQ(state().cursor_col, 1);
            EXPECT_EQ(state().cursor_row, 1);
        }
    }

    TEST_F(GraphicsLineFeedTest, ScrollsInsideTheWindowAndAboveGraphicsBottom)
    {
        struct Case {
            const char* name;
            int window_top; // 1-based screen rows
            int window_bottom;
            int graphics_bottom;
            int scroll_at_row; // the row where a line feed scrolls instead of moving down
        };
        // A graphics bottom of 13 * 14 - 1 = 181 is the last pixel row of screen row 12, so line
        // feeds scroll there although the window reaches row 24.
        const Case cases[] = {
            { "whole screen", 1, 25, 349, 24 },
            { "window rows 5 to 10", 5, 10, 349, 9 },
            { "graphics bottom above the window's bottom", 1, 25, 13 * 14 - 1, 12 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            start_graphics(2);
            display.graphics_bottom = static_cast<int16_t>(c.graphics_bottom);
            window.textwin_define(1, c.window_top, 80, c.window_bottom);
            // A mark on every row of the screen, each a different letter.
            for (int row = 0; row < 25; ++row) {
                window.draw_cell(static_cast<uint8_t>('A' + row), 0, row);
            }
            // The cursor starts one row above the scroll row: whole screen case, 1-based row 24,
            // which is screen row 23.
            window.textwin_goto(1, c.scroll_at_row - c.window_top + 1);
            put("\n");
            EXPECT_EQ(state().cursor_row, c.scroll_at_row) << "no scroll before the last row";
            EXPECT_TRUE(
                cell_shows(0, 0, c.window_top - 1, static_cast<uint8_t>('A' + c.window_top - 1), 7, 0));

            // The second line feed, now on the scroll row, scrolls instead of moving down.
            put("\n");
            EXPECT_EQ(state().cursor_row, c.scroll_at_row);
            for (int row = 0; row < 25; ++row) {
                SCOPED_TRACE(row);
                // Rows from the window's top to just above the scroll row now show the next row's
                // letter; rows outside it are checked unchanged only if they lie above the window,
                // or below the scroll row and above the graphics bottom.
                const bool scrolled = row >= c.window_top - 1 && row < c.scroll_at_row;
                if (scrolled) {
                    EXPECT_TRUE(cell_shows(0, 0, row, static_cast<uint8_t>('A' + row + 1), 7, 0));
                } else if (row == c.scroll_at_row) {
                    EXPECT_TRUE(cell_filled(0, 0, row, 0)) << "the new line is blank";
                } else if (row < c.window_top - 1
                    || (row > c.scroll_at_row && row * 14 + 13 <= c.graphics_bottom)) {
                    EXPECT_TRUE(cell_shows(0, 0, row, static_cast<uint8_t>('A' + row), 7, 0)) << "untouched";
                }
            }
        }
    }

} // namespace
} // namespace tavo::graphics::testing
