// The More prompt, paging from the text window, and the timed pauses of
// "@PLAY(" directives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_rig.h"

namespace tavo::terminal::testing {
namespace {

    // The last screen row as the prompt leaves it: ten cells of a colour the
    // prompt does not use, and more after them.
    void fill_last_row(TerminalRig& rig)
    {
        // Row 24 here is the row that row_text(25) and attribute_at(col, 25) read, because those
        // checks count the first row as 1 and set_cell counts it as 0.
        for (int col = 0; col < 16; ++col) {
            rig.screen.set_cell(col, 24, static_cast<uint8_t>("0123456789ABCDEF"[col]), 0x1E);
        }
    }

    // Each row sets a scroll region, a cursor position, a colour and half an escape sequence, then
    // answers the prompt with one key. It checks that the prompt was drawn in attribute 15 over
    // the first ten cells, and that the row, the window state and the parser state come back as
    // they were.
    TEST(MorePrompt, TextModeKeepsTheTenCellsAndTheSequenceInProgress)
    {
        struct Case {
            const char* name;
            std::string keys;
            core::StreamState state;
            bool abort;
        };
        // Y, Enter and any other key go on; n or N aborts only the file; ESC also sets
        // abort_requested.
        const std::vector<Case> table = {
            { "Y goes on", "y", core::StreamState::playing, false },
            { "Enter goes on", "{Enter}", core::StreamState::playing, false },
            { "any other key goes on", "q", core::StreamState::playing, false },
            { "n skips the rest of the file", "n", core::StreamState::aborted, false },
            { "N too", "N", core::StreamState::aborted, false },
            { "ESC ends the show", "{Esc}", core::StreamState::aborted, true },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig("{wait:100}" + c.keys); // a moment to look at the prompt
            fill_last_row(rig);
            rig.feed("\x1b[5;10r\x1b[3;4Hab\x1b[44m\x1b[1;3"); // a window, a colour, half a sequence
            const graphics::TextWindowState before = rig.window.state();

            std::string prompt_row;
            uint8_t prompt_attribute = 0;
            rig.calls.on_idle = [&] {
                prompt_row = rig.row_text(25);
                prompt_attribute = rig.attribute_at(1, 25);
            };
            rig.paging.more_prompt();

            EXPECT_EQ(prompt_row, "More(Y/n)?ABCDEF");
            EXPECT_EQ(prompt_attribute, 15);
            EXPECT_EQ(rig.run.stream_state, c.state);
            EXPECT_EQ(rig.run.abort_requested, c.abort);
            EXPECT_EQ(rig.row_text(25), "0123456789ABCDEF");
            for (int col = 1; col <= 10; ++col) {
                EXPECT_EQ(rig.attribute_at(col, 25), 0x1E) << "column " << col;
            }
            const graphics::TextWindowState& after = rig.window.state();
            EXPECT_EQ(after.top, before.top);
            EXPECT_EQ(after.bottom, before.bottom);
            EXPECT_EQ(after.cursor_col, before.cursor_col);
            EXPECT_EQ(after.cursor_row, before.cursor_row);
            EXPECT_EQ(after.attribute, before.attribute);

            rig.feed("1m"); // the sequence goes on where it was
            EXPECT_EQ(rig.window.textwin_get_attribute(), 0x1C); // 0x17 from before, bright, red
        }
    }

    // In graphics mode the prompt is a single notice box call, logged with its text and -1, and
    // nothing is drawn on the last text row.
    TEST(MorePrompt, GraphicsModeShowsANoticeBox)
    {
        TerminalRig rig;
        rig.display.graphics_active = true;
        rig.paging.more_prompt();
        EXPECT_EQ(rig.calls.log, std::vector<std::string> { "notice_box Press any key -1" });
    }

    // After an abort the prompt reads no key and draws nothing, so the 'y' is left unread and the
    // last row stays empty.
    TEST(MorePrompt, NothingAfterAnAbort)
    {
        TerminalRig rig("y");
        rig.run.abort_requested = true;
        rig.paging.more_prompt();
        EXPECT_FALSE(rig.input.used_up());
        EXPECT_EQ(rig.row_text(25), "");
    }

    // Ctrl-E (0x05) at the start of a line shows the prompt and consumes the key; the text after
    // the carriage return then lands on row 1, so the prompt leaves the text cursor where it was.
    TEST(MorePrompt, CtrlEAtLineStart)
    {
        TerminalRig rig("{wait:100}y");
        std::string prompt_row;
        rig.calls.on_idle = [&] { prompt_row = rig.row_text(25); };
        rig.feed("\x05\rafter");
        EXPECT_EQ(prompt_row, "More(Y/n)?");
        EXPECT_TRUE(rig.input.used_up());
        EXPECT_EQ(rig.row_text(1), "after");
    }

    TEST(Paging, FullPageStopsAtThePrompt)
    {
        // With paging_count at 1, 30 lines overflow the window. Only with page_pause on does a
        // full page stop at the prompt and use the key; either way the last line ends on row 24.
        for (const bool page_pause : { true, false }) {
            SCOPED_TRACE(page_pause ? "page pause on" : "page pause off");
            TerminalRig rig("{wait:100}y");
            rig.paging.page_pause = page_pause;
            rig.settings.paging_count = 1; // as the pump sets it at a stream start
            int prompts = 0;
            rig.calls.on_idle = [&] {
                if (rig.row_text(25) == "More(Y/n)?") {
                    ++prompts;
                }
            };
            std::string lines;
            for (int i = 1; i <= 30; ++i) {
                lines += "line " + std::to_string(i) + "\r\n";
            }
            rig.feed(lines);
            EXPECT_EQ(rig.input.used_up(), page_pause);
            EXPECT_EQ(prompts > 0, page_pause);
            EXPECT_EQ(rig.row_text(24), "line 30");
        }
    }

    // BEL (0x07) is not drawn; it plays a single note through the music call.
    TEST(Paging, BellPlaysItsNote)
    {
        TerminalRig rig;
        rig.feed("a\x07");
        EXPECT_EQ(rig.calls.log, std::vector<std::string> { "music T120O3MNL4A16" });
    }

    // "/PAUSE:n" waits n seconds, 2 s being 36 whole ticks of 54.93 ms, and "/PAUSE:0" does not
    // wait. "/HOLD", "/PAUSE" and "/WAIT" without a number show the More prompt. Matching is exact
    // and case-sensitive, so lower case or trailing letters do nothing.
    TEST(Pauses, PlayDirectives)
    {
        struct Case {
            const char* name;
            std::string input;
            bool prompt;
            uint32_t ticks;
        };
        const std::vector<Case> table = {
            { "/PAUSE:2 waits 36 ticks", "@PLAY(/PAUSE:2)", false, 36 },
            { "/PAUSE:0 does not wait", "@PLAY(/PAUSE:0)", false, 0 },
            { "/HOLD prompts", "@PLAY(/HOLD)", true, 0 },
            { "/PAUSE prompts", "@PLAY(/PAUSE)", true, 0 },
            { "/WAIT prompts", "@PLAY(/WAIT)", true, 0 },
            { "/pause does nothing", "@PLAY(/pause)", false, 0 },
            { "/HOLDx does nothing", "@PLAY(/HOLDx)", false, 0 },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig(c.prompt ? "{wait:100}y" : "");
            bool prompted = false;
            rig.calls.on_idle = [&] { prompted = prompted || rig.row_text(25) == "More(Y/n)?"; };
            rig.feed(c.input);
            EXPECT_EQ(prompted, c.prompt);
            if (!c.prompt) {
                // Ticks are checked only in rows without a prompt, since answering a prompt also
                // spends clock time.
                EXPECT_EQ(rig.clock.ticks(), c.ticks);
            }
        }
    }

    // A key at 500 ms ends the 2 s pause within one slice. It is read from the input but is not
    // stored in last_key, which keeps its 'k', and is not taken as an abort.
    TEST(Pauses, KeyEndsThePauseEarlyAndIsNotKept)
    {
        TerminalRig rig("{wait:500}x");
        rig.run.last_key = 'k';
        rig.feed("@PLAY(/PAUSE:2)");
        EXPECT_LT(rig.clock.milliseconds(), 600u);
        EXPECT_GE(rig.clock.milliseconds(), 500u);
        EXPECT_EQ(rig.run.last_key, 'k');
        EXPECT_TRUE(rig.input.used_up()) << "the key is consumed";
        EXPECT_FALSE(rig.run.abort_requested);
    }

    TEST(Pauses, RightButtonEndsTheShow)
    {
        TerminalRig rig;
        int polls = 0;
        // The button reads as held from the tenth poll on, so the pause sets abort_requested and
        // stops there.
        rig.calls.on_mouse_poll = [&] { rig.calls.right_button = ++polls >= 10; };
        rig.pauses.pause_tenths(50);
        EXPECT_TRUE(rig.run.abort_requested);
        EXPECT_LT(rig.clock.ticks(), 20u); // ten passes of at most a tick, not the 91 of the pause
    }

    // With abort_requested already set the pause returns without idling, so the virtual clock
    // stays at 0.
    TEST(Pauses, NoPauseAfterAnAbort)
    {
        TerminalRig rig;
        rig.run.abort_requested = true;
        rig.pauses.pause_tenths(50);
        EXPECT_EQ(rig.clock.milliseconds(), 0u);
    }

} // namespace
} // namespace tavo::terminal::testing
