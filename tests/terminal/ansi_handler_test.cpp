// ANSI sequences through the real dispatcher onto a real text window in text
// mode: cursor, cells and attributes are read back from the text screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_rig.h"

namespace tavo::terminal::testing {
namespace {

    TEST(AnsiNumbers, NumberAndCount)
    {
        struct Case {
            std::string_view text;
            int number;
            int count;
        };
        // A count falls back to 1 when no digit opens the text (empty, ';', space or sign) but
        // keeps an explicit 0; both saturate at 32767, as the 20-digit run shows.
        const std::vector<Case> table = {
            { "12;5H", 12, 12 },
            { "H", 0, 1 },
            { ";7H", 0, 1 },
            { "0A", 0, 0 },
            { " 3A", 3, 1 }, // a leading space counts for the number only
            { "-4A", -4, 1 },
            { "+4A", 4, 1 },
            { "99999999999999999999A", 32767, 32767 },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(std::string(c.text));
            EXPECT_EQ(ansi_number(c.text), c.number);
            EXPECT_EQ(ansi_count(c.text), c.count);
        }
    }

    TEST(Ansi, CursorMovementAndClamping)
    {
        // Cases give column then row, while H takes the row first: ESC [10;5H lands on column 5,
        // row 10. The clamps show an 80 by 25 window.
        struct Case {
            const char* name;
            std::string input;
            int column;
            int row;
        };
        // Prefix for the relative cases, so each starts from a known cell.
        const std::string at_10_5 = "\x1b[10;5H";
        // Literals are split after \x1b where a hex digit follows, since C++ would read \x1b7 as
        // one escape. An explicit row 0 is ignored, while an empty row means 1, so ;H is home.
        const std::vector<Case> table = {
            { "row and column", at_10_5, 5, 10 },
            { "f like H", "\x1b[10;5f", 5, 10 },
            { "H alone is home", at_10_5 + "\x1b[H", 1, 1 },
            { ";H is home", at_10_5 + "\x1b[;H", 1, 1 },
            { ";7H is row 1, column 7", at_10_5 + "\x1b[;7H", 7, 1 },
            { "row only", "\x1b[4H", 1, 4 },
            { "outside the window is ignored", at_10_5 + "\x1b[30;90H", 5, 10 },
            { "row 0 is ignored", at_10_5 + "\x1b[0;0H", 5, 10 },
            { "up by one", at_10_5 + "\x1b[A", 5, 9 },
            { "up by 3", at_10_5 + "\x1b[3A", 5, 7 },
            { "up stops at row 1", at_10_5 + "\x1b[99A", 5, 1 },
            { "down stops at the last row", at_10_5 + "\x1b[99B", 5, 25 },
            { "right stops at the last column", at_10_5 + "\x1b[99C", 80, 10 },
            { "left by 2", at_10_5 + "\x1b[2D", 3, 10 },
            { "left stops at column 1", at_10_5 + "\x1b[9D", 1, 10 },
            { "left without a number is one", at_10_5 + "\x1b[D", 4, 10 },
            { "left by 0 is one", at_10_5 + "\x1b[0D", 4, 10 },
            { "saved and restored", at_10_5 + "\x1b[s\x1b[1;1H\x1b[u", 5, 10 },
            { "ESC 7 and ESC 8 save and restore",
                at_10_5
                    + "\x1b"
                      "7\x1b[1;1H\x1b"
                      "8",
                5, 10 },
            { "back tab", at_10_5 + "\x1b[20C\x1b[Z", 17, 10 },
            { "back tab twice", at_10_5 + "\x1b[20C\x1b[2Z", 9, 10 },
        };
        // Each case gets a fresh rig; for back tab, 5 + 20 = column 25, one stop back is 17 and
        // two are 9.
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig;
            rig.feed(c.input);
            EXPECT_EQ(rig.column(), c.column);
            EXPECT_EQ(rig.row(), c.row);
        }
    }

    // Attribute bytes hold background in bits 4-6, blink in 0x80, foreground in bits 0-2 and
    // intensity in 0x08. ANSI colour numbers are remapped, so 31 (red) gives 4 and 44 (blue) gives
    // 1: 0x07 with 1;31;44 becomes 0x1C.
    TEST(Ansi, SelectGraphicRendition)
    {
        struct Case {
            uint8_t from;
            std::string parameters;
            uint8_t attribute;
            // Underline is a window flag, not an attribute bit: 4 sets it and leaves 0x07 alone, 0
            // clears it.
            bool underline = false;
        };
        // Reverse swaps only the three colour bits of each nibble: 0x1C becomes 0x49, with
        // intensity and blink staying where they were.
        const std::vector<Case> table = {
            { 0x07, "1;31;44", 0x1C },
            { 0x1C, "7", 0x49 }, // colours swap, intensity stays
            { 0x0F, "7", 0x78 }, // bright white reversed
            { 0x8E, "7", 0xE8 }, // blinking yellow reversed: blink stays
            { 0x1C, "", 0x1C }, // ESC [m changes nothing
            { 0x07, "5", 0x87 },
            { 0x07, "5;1", 0x0F }, // 1 after 5 takes the blink away again
            { 0x07, "1;5", 0x8F },
            { 0x1C, "0", 0x07 },
            { 0x1C, "00", 0x07 },
            { 0x07, "01", 0x0F }, // leading zeros
            { 0x07, "30;47", 0x70 },
            { 0x07, "1;33;40", 0x0E },
            { 0x07, "39;49", 0x07 }, // two-digit values other than 30..37 and 40..47
            { 0x07, "2;6;9", 0x07 },
            { 0x1C, "8", 0x08 },
            { 0x07, "4", 0x07, true },
            { 0x07, "4;0", 0x07, false },
        };
        for (const Case& c : table) {
            SCOPED_TRACE("from " + std::to_string(c.from) + " with \"" + c.parameters + "\"");
            TerminalRig rig;
            rig.window.textwin_set_attribute(c.from);
            rig.feed("\x1b[" + c.parameters + "m");
            EXPECT_EQ(rig.window.textwin_get_attribute(), c.attribute);
            EXPECT_EQ(rig.window.state().underline, c.underline);
        }
    }

    // The colour applies to characters written after it; the 'a' already on screen keeps the
    // default 0x07.
    TEST(Ansi, TextTakesTheAttribute)
    {
        TerminalRig rig;
        rig.feed("a\x1b[1;31;44mb");
        EXPECT_EQ(rig.row_text(1), "ab");
        EXPECT_EQ(rig.attribute_at(1, 1), 0x07);
        EXPECT_EQ(rig.attribute_at(2, 1), 0x1C);
    }

    TEST(Ansi, EraseInLineAndDisplay)
    {
        struct Case {
            const char* name;
            std::string sequence;
            std::vector<std::string> rows; // rows 1 to 3 afterwards
        };
        // Three rows of ten letters, the cursor then at row 2, column 5.
        const std::string screen = "ABCDEFGHIJ\r\nKLMNOPQRST\r\nUVWXYZabcd\x1b[2;5H";
        // Erases include the cursor cell, so 1K blanks columns 1 to 5; @ and P shift the rest of
        // the row, so 2@ lengthens row 2 past ten columns; L and M push or pull the rows from the
        // cursor's row down; S scrolls the whole window whatever the cursor row.
        const std::vector<Case> table = {
            { "K: to the end of the line", "\x1b[K", { "ABCDEFGHIJ", "KLMN", "UVWXYZabcd" } },
            { "0K: the same", "\x1b[0K", { "ABCDEFGHIJ", "KLMN", "UVWXYZabcd" } },
            { "1K: up to the cursor", "\x1b[1K", { "ABCDEFGHIJ", "     PQRST", "UVWXYZabcd" } },
            { "2K: the whole line", "\x1b[2K", { "ABCDEFGHIJ", "", "UVWXYZabcd" } },
            { "J: to the end of the display", "\x1b[J", { "ABCDEFGHIJ", "KLMN", "" } },
            { "1J: up to the cursor", "\x1b[1J", { "", "     PQRST", "UVWXYZabcd" } },
            { "2J: everything", "\x1b[2J", { "", "", "" } },
            { "@: insert blanks", "\x1b[2@", { "ABCDEFGHIJ", "KLMN  OPQRST", "UVWXYZabcd" } },
            { "P: delete characters", "\x1b[2P", { "ABCDEFGHIJ", "KLMNQRST", "UVWXYZabcd" } },
            { "P with ; does nothing", "\x1b[2;1P", { "ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZabcd" } },
            { "L: insert a line", "\x1b[L", { "ABCDEFGHIJ", "", "KLMNOPQRST" } },
            { "2M: delete two lines", "\x1b[2M", { "ABCDEFGHIJ", "", "" } },
            { "1M: delete a line", "\x1b[1M", { "ABCDEFGHIJ", "UVWXYZabcd", "" } },
            { "S: scroll up", "\x1b[S", { "KLMNOPQRST", "UVWXYZabcd", "" } },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig;
            rig.feed(screen + c.sequence);
            for (int row = 1; row <= 3; ++row) {
                EXPECT_EQ(rig.row_text(row), c.rows[static_cast<std::size_t>(row - 1)]) << "row " << row;
            }
        }
    }

    TEST(Ansi, TwoJClearsAndGoesHome)
    {
        TerminalRig rig;
        // 2J both clears and homes the cursor, here from row 5, column 5.
        rig.feed("text\x1b[5;5H\x1b[2J");
        EXPECT_EQ(rig.row_text(1), "");
        EXPECT_EQ(rig.column(), 1);
        EXPECT_EQ(rig.row(), 1);
    }

    TEST(Ansi, SavedCursorFollowsScrolling)
    {
        TerminalRig rig;
        // Saved at row 10, then two line feeds on the last row scroll twice, so the saved row
        // drops to 8 and the restore lands there.
        rig.feed("\x1b[10;5H\x1b[s\x1b[25;1H\n\n\x1b[u");
        EXPECT_EQ(rig.ansi.saved_row(), 8);
        EXPECT_EQ(rig.row(), 8);
        EXPECT_EQ(rig.column(), 5);

        // A saved row of 2 or less stays where it is.
        rig.feed("\x1b[2;3H\x1b[s\x1b[25;1H\n\x1b[u");
        // Saved at row 2 and scrolled once, the restore still gives row 2.
        EXPECT_EQ(rig.row(), 2);
    }

    TEST(Ansi, ScrollingRegionRelativeToTheLastSetting)
    {
        TerminalRig rig;
        rig.feed("\x1b[5;20r");
        // State rows are zero-based: ESC [5;20r gives top 4 and bottom 19, while scroll_top and
        // scroll_bottom keep the values as sent.
        EXPECT_EQ(rig.window.state().top, 4);
        EXPECT_EQ(rig.window.state().bottom, 19);
        EXPECT_EQ(rig.window.state().scroll_top, 5);
        EXPECT_EQ(rig.window.state().scroll_bottom, 20);

        // Relative to the last r: the top moves by 2 - 5, the bottom by 10 - 20.
        rig.feed("\x1b[2;10r");
        // Worked: 4 + (2 - 5) = 1 and 19 + (10 - 20) = 9.
        EXPECT_EQ(rig.window.state().top, 1);
        EXPECT_EQ(rig.window.state().bottom, 9);

        // Without a bottom, the window's height is kept as the new bottom.
        TerminalRig other;
        other.feed("\x1b[3r");
        // A fresh rig has no earlier r: top 3 becomes 2, and bottom 24 is the last of 25 rows.
        EXPECT_EQ(other.window.state().top, 2);
        EXPECT_EQ(other.window.state().bottom, 24);
    }

    TEST(Ansi, LineWrapMode)
    {
        struct Case {
            const char* name;
            std::string sequence;
            int wrap_mode;
        };
        // wrap_mode 1 cuts at the edge and 0 wraps; only ? or = before 7 acts, and an unknown mode
        // number such as 255 is ignored.
        const std::vector<Case> table = {
            { "?7l cuts at the right edge", "\x1b[?7l", 1 },
            { "?7l then ?7h wraps again", "\x1b[?7l\x1b[?7h", 0 },
            { "=7l works like ?7l", "\x1b[=7l", 1 },
            { "=255h changes nothing", "\x1b[?7l\x1b[=255h", 1 },
            { "7l without ? changes nothing", "\x1b[7l", 0 },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig;
            rig.feed(c.sequence);
            EXPECT_EQ(rig.window.state().wrap_mode, c.wrap_mode);
        }

        TerminalRig rig;
        // Five of the 85 bytes fall past column 80 and are lost; the 'y' after CR LF lands on row
        // 2, so nothing wrapped.
        rig.feed("\x1b[?7l" + std::string(85, 'x') + "\r\ny");
        EXPECT_EQ(rig.row_text(1), std::string(80, 'x'));
        EXPECT_EQ(rig.row_text(2), "y");
    }

    TEST(Ansi, RipControl)
    {
        TerminalRig rig;
        // The query starts graphics and replies through notice_box; the number logged is the
        // reply's length, 14 here, as 6 and 4 are in DeviceStatusReplies.
        rig.feed("\x1b[!");
        EXPECT_EQ(
            rig.calls.log, (std::vector<std::string> { "graphics_start", "notice_box RIPSCRIP015450 14" }));

        rig.calls.log.clear();
        // 1 turns RIP off and leaves graphics, so a later !| line is drawn as text; 2 turns it
        // back on.
        rig.feed("\x1b[1!");
        EXPECT_EQ(rig.calls.log, std::vector<std::string> { "leave_graphics" });
        EXPECT_EQ(rig.settings.rip_enabled, 0);
        rig.feed("\r\n!|c0F\r\n");
        EXPECT_FALSE(rig.calls.logged("rip c0F")) << "RIP off: the line is text";

        rig.feed("\x1b[2!");
        EXPECT_EQ(rig.settings.rip_enabled, 1);
        rig.feed("!|c0F\r\n");
        EXPECT_TRUE(rig.calls.logged("rip c0F"));

        // With graphics on, the query does not start it again.
        rig.calls.log.clear();
        rig.display.graphics_active = true;
        rig.feed("\x1b[0!");
        EXPECT_EQ(rig.calls.log, std::vector<std::string> { "notice_box RIPSCRIP015450 14" });
    }

    TEST(Ansi, DeviceStatusReplies)
    {
        TerminalRig rig;
        // 6n reports the cursor as ESC [row;column R, here 3;7; 5n replies ESC [0n; 4n adds
        // nothing to the log.
        rig.feed("\x1b[3;7H\x1b[6n\x1b[5n\x1b[4n");
        EXPECT_EQ(
            rig.calls.log, (std::vector<std::string> { "notice_box \x1b[3;7R 6", "notice_box \x1b[0n 4" }));
    }

    TEST(Ansi, MusicAfterMWithoutANumber)
    {
        TerminalRig rig;
        // The literal is split after \x0e because the hex escape would swallow the following hex
        // digits. Music runs from after M up to Ctrl-N, and what follows is printed.
        rig.feed("\x1b[MT120O4CDE\x0e"
                 "after");
        EXPECT_EQ(rig.calls.log, std::vector<std::string> { "music T120O4CDE" });
        EXPECT_EQ(rig.row_text(1), "after");
    }

    TEST(Ansi, UnknownAndMalformedSequencesAreShownAsText)
    {
        struct Case {
            const char* name;
            std::string input;
            std::string row;
        };
        // Rows are compared with the ESC byte itself in column 1; an empty expected row skips the
        // check, as the overflow case is checked below.
        const std::vector<Case> table = {
            { "unknown final", "\x1b[3q", "\x1b[3q" },
            { "grave lead", "`[3q", "`[3q" },
            { "RIP introducer without anti-stripping", "\x1b[|x", "\x1b[|x" },
            { "overflowed parameters", "\x1b[" + std::string(5000, '1'), "" },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig;
            rig.feed(c.input);
            if (!c.row.empty()) {
                EXPECT_EQ(rig.row_text(1), c.row);
            }
        }
        // The overflowed text is shown from its lead, 80 bytes of it at most,
        // then the rest of the digits as they come.
        TerminalRig rig;
        rig.feed("\x1b[" + std::string(5000, '1'));
        // 2 lead bytes plus 78 digits fill the 80 columns of row 1.
        EXPECT_EQ(rig.row_text(1), "\x1b[" + std::string(78, '1'));
    }

    TEST(Ansi, RipIntroducerWithAntiStripping)
    {
        TerminalRig rig;
        rig.settings.anti_stripping = 1;
        // With anti-stripping on, ESC [| opens a RIP line: each |-separated command is logged on
        // its own and only 'x' reaches row 1.
        rig.feed("x\x1b[|c0F|L0000\r\n");
        EXPECT_EQ(rig.calls.log, (std::vector<std::string> { "rip c0F", "rip L0000" }));
        EXPECT_EQ(rig.row_text(1), "x");
    }

    TEST(Ansi, CursorLeftLetsCtrlAThroughWithAntiStripping)
    {
        TerminalRig rig;
        rig.settings.anti_stripping = 1;
        // Cursor left goes from column 3 to 2, so Ctrl-A overwrites 'b' and the rest prints as
        // text; no RIP call follows, unlike the same bytes without anti-stripping.
        rig.feed("ab\x1b[D\x01|c0F\r\n");
        EXPECT_TRUE(rig.calls.log.empty());
        EXPECT_EQ(rig.row_text(1), "a\x01|c0F");

        TerminalRig without;
        without.feed("ab\x1b[D\x01|c0F\r\n");
        EXPECT_EQ(without.calls.log, std::vector<std::string> { "rip c0F" });
    }

    TEST(Ansi, DisabledWindowDropsAllButRipAndMusic)
    {
        TerminalRig rig;
        rig.feed("\x1b[5;5H");
        // A zero-size definition disables the window; cursor, colour and unknown sequences are
        // then dropped, leaving 0x07.
        rig.window.textwin_define(0, 0, 0, 0);
        ASSERT_EQ(rig.window.state().enabled, 0);
        rig.feed("\x1b[1;1H\x1b[31m\x1b[3q");
        EXPECT_EQ(rig.window.textwin_get_attribute(), 0x07);
        rig.settings.rip_enabled = 0;
        // Music and the RIP switch still act with the window disabled.
        rig.feed("\x1b[MCDE\x0e\x1b[2!");
        EXPECT_EQ(rig.calls.log, std::vector<std::string> { "music CDE" });
        EXPECT_EQ(rig.settings.rip_enabled, 1);
    }

    TEST(Ansi, TabClear)
    {
        TerminalRig rig;
        // ESC [g at column 9 clears that stop, so the tab from column 1 runs to the next stop at
        // 17: 16 blanks, then 'x'.
        rig.feed("\x1b[1;9H\x1b[g\x1b[1;1H\tx");
        EXPECT_EQ(rig.row_text(1), std::string(16, ' ') + "x");
        rig.feed("\x1b[3g\r\n\ty");
        EXPECT_EQ(rig.row_text(3), "y") << "no stop to the right: the tab ends the line";
    }

} // namespace
} // namespace tavo::terminal::testing
