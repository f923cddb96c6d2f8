// The level-0 commands: decoding into device state, the gates, routing by
// level, the quiet time and the commands that reach outside the library.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rip_level0_fixture.h"

namespace tavo::graphics::test {
namespace {

    // A value as a two-digit MegaNum.
    std::string mn(int value)
    {
        // Maps 0 to 1295 onto two base-36 digits, high digit first: mn(300) gives "8C", since 300
        // = 8 x 36 + 12.
        constexpr const char* kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return { kDigits[value / 36], kDigits[value % 36] };
    }

    TEST_F(RipLevel0Test, StyleAndColourCommandsSetDeviceState)
    {
        struct Case {
            std::string command;
            std::function<void(RipRig&)> check;
        };
        // Each case runs on a fresh rig and carries its own check of the state the command leaves.
        const std::vector<Case> cases = {
            { "c0C", [](RipRig& r) { EXPECT_EQ(r.device.getcolor(), 12); } },
            { "S0604",
                [](RipRig& r) {
                    EXPECT_EQ(r.device.getfillsettings().pattern, 6);
                    EXPECT_EQ(r.device.getfillsettings().colour, 4);
                } },
            // Pattern high 1 x 1296 + low 2 = 1298, thickness 3.
            { "=04010203",
                [](RipRig& r) {
                    EXPECT_EQ(r.device.getlinesettings().style, 4);
                    EXPECT_EQ(r.device.getlinesettings().pattern, 1298);
                    EXPECT_EQ(r.device.getlinesettings().thickness, 3);
                } },
            { "=04000103", [](RipRig& r) { EXPECT_EQ(r.device.getlinesettings().pattern, 1); } },
            // 50 x 1296 + 20 = 64820: the pattern is the low 16 bits.
            { "=041E0K01", [](RipRig& r) { EXPECT_EQ(r.device.getlinesettings().pattern, 64820); } },
            { "W01",
                [](RipRig& r) {
                    EXPECT_EQ(r.device.getwritemode(), WriteMode::exclusive_or);
                    EXPECT_EQ(r.display.rip_write_mode, 1);
                } },
            { "m0A1B",
                [](RipRig& r) {
                    // m0A1B decodes as x 0A = 10 and y 1B = 36 + 11 = 47.
                    EXPECT_EQ(r.device.getx(), 10);
                    EXPECT_EQ(r.device.gety(), 47);
                } },
            { "a0310", [](RipRig& r) { EXPECT_EQ(r.device.getpalette()[3], 36); } },
            { "Y000105",
                [](RipRig& r) {
                    // Y000105 gives font 00, direction 01 and size 05.
                    EXPECT_EQ(r.text.gettextsettings().font, 0);
                    EXPECT_EQ(r.text.gettextsettings().direction, 1);
                    EXPECT_EQ(r.text.gettextsettings().charsize, 5);
                } },
            { "s01020304050607" + mn(300) + "0E",
                [](RipRig& r) {
                    // Rows keep their low eight bits: 300 is 44.
                    const FillPattern expected { 1, 2, 3, 4, 5, 6, 7, 44 };
                    EXPECT_EQ(r.device.getfillpattern(), expected);
                    EXPECT_EQ(r.device.getfillsettings().pattern, kUserFill);
                    EXPECT_EQ(r.device.getfillsettings().colour, 14);
                } },
            { "v0A141E28",
                [](RipRig& r) {
                    // v0A141E28 gives corners 10, 1 x 36 + 4 = 40, 1 x 36 + 14 = 50 and 2 x 36 + 8
                    // = 80.
                    const ViewSettings v = r.device.getviewsettings();
                    EXPECT_EQ(v.left, 10);
                    EXPECT_EQ(v.top, 40);
                    EXPECT_EQ(v.right, 50);
                    EXPECT_EQ(v.bottom, 80);
                    EXPECT_TRUE(r.display.drawing_enabled);
                } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            auto rig_ptr = std::make_unique<RipRig>();
            RipRig& r = *rig_ptr;
            r.rip.rip_execute(c.command);
            c.check(r);
        }
    }

    TEST_F(RipLevel0Test, MalformedParametersDropTheCommand)
    {
        // Sets a fill of pattern 1, colour 2, which the dropped S command below must not change.
        rig.run_commands({ "c0E", "S0102" });
        // A non-digit inside a field that is not the last one.
        rig.run_commands({ "c0E", "L0 001010", "S0 03" });
        // The L with a space in its second field draws nothing, and the S with a space is not
        // applied.
        EXPECT_EQ(rig.count_set(), 0);
        EXPECT_EQ(rig.device.getfillsettings().pattern, 1);
        EXPECT_EQ(rig.device.getfillsettings().colour, 2);
        // Three of four line parameters: the last is 0.
        rig.rip.rip_execute("L00000A");
        // x1 is 0A = 10, so the line covers x 0 to 10 on row 0 in colour E: eleven pixels.
        EXPECT_EQ(rig.row(0, 0, 10), "EEEEEEEEEEE");
        // Two of four: nothing.
        const int before = rig.count_set();
        rig.rip.rip_execute("L1010");
        EXPECT_EQ(rig.count_set(), before);
    }

    TEST_F(RipLevel0Test, EmptyViewportClosesDrawingButNotStyles)
    {
        // v00000000 closes drawing. The colour and fill commands still take effect, while the
        // line, flood fill, bar and circle draw nothing.
        rig.run_commands({ "v00000000", "c04", "S0203", "L00000A00", "X0505", "B00000505", "C101005" });
        EXPECT_FALSE(rig.display.drawing_enabled);
        EXPECT_EQ(rig.count_set(), 0);
        EXPECT_EQ(rig.device.getcolor(), 4);
        EXPECT_EQ(rig.device.getfillsettings().pattern, 2);

        // HR = 17 x 36 + 27 = 639 and 9P = 9 x 36 + 25 = 349 reopen the full screen; the line now
        // draws pixels 0 to 10 only.
        rig.run_commands({ "v0000HR9P", "L00000A00" });
        EXPECT_TRUE(rig.display.drawing_enabled);
        EXPECT_EQ(rig.row(0, 0, 11), "44444444444.");
    }

    TEST_F(RipLevel0Test, ViewportBelowTheGraphicsBottomClosesDrawing)
    {
        rig.rip.rip_execute("c0F");
        rig.display.graphics_bottom = 200;
        // mn(201) puts the top at 201, below the graphics bottom of 200; HJ is 17 x 36 + 19 = 631.
        rig.rip.rip_execute("v00" + mn(201) + "HJ" + mn(300));
        EXPECT_FALSE(rig.display.drawing_enabled);
        // A viewport reaching past the bottom is cut to it.
        rig.rip.rip_execute("v00" + mn(100) + "HJ" + mn(300));
        EXPECT_TRUE(rig.display.drawing_enabled);
        EXPECT_EQ(rig.device.getviewsettings().bottom, 200);
    }

    TEST_F(RipLevel0Test, RefusedViewportKeepsTheOldOne)
    {
        // The first viewport spans 10 to 36. The second has left 36 and right 5, so it is refused
        // and the first stays, with drawing open.
        rig.run_commands({ "v0A0A1010", "v1010" + mn(5) + mn(5) });
        const ViewSettings v = rig.device.getviewsettings();
        EXPECT_EQ(v.left, 10);
        EXPECT_EQ(v.right, 36);
        EXPECT_TRUE(rig.display.drawing_enabled);
    }

    TEST_F(RipLevel0Test, DisabledTextWindowIgnoresTextCommands)
    {
        // All four corners 0 disable the window; the last two digits are wrap 1 and size 0.
        rig.rip.rip_execute("w0000000010");
        ASSERT_EQ(rig.window.state().enabled, 0);
        const TextWindowState before = rig.window.state();
        rig.window.textwin_set_attribute(0x47);
        // The clear, goto, home and erase commands must leave cursor, state and page untouched
        // while the window is disabled.
        rig.run_commands({ "e", "g0505", "H", ">" });
        EXPECT_EQ(rig.window.state().cursor_col, before.cursor_col);
        EXPECT_EQ(rig.window.state().cursor_row, before.cursor_row);
        EXPECT_EQ(rig.window.state().enabled, 0);
        EXPECT_EQ(rig.count_set(), 0);

        // Corners 2, 2, 36, 36 re-enable the window, after which g moves the cursor again.
        rig.rip.rip_execute("w0202101010");
        EXPECT_EQ(rig.window.state().enabled, 1);
        rig.rip.rip_execute("g0101");
        EXPECT_EQ(rig.window.textwin_cursor_column(), 2);
        EXPECT_EQ(rig.window.textwin_cursor_row(), 2);
    }

    TEST_F(RipLevel0Test, CursorOutsideTheWindowHidesTextUntilTheWindowIsSetAgain)
    {
        // A 5 x 5 window followed by a goto to column and row 9, outside it, sets enabled to -1
        // rather than 0.
        rig.rip.rip_execute("w0000050510");
        rig.rip.rip_execute("g0909");
        EXPECT_EQ(rig.window.state().enabled, -1);
        rig.rip.rip_execute("w0000050510");
        EXPECT_EQ(rig.window.state().enabled, 1);
        rig.rip.rip_execute("g0909");
        // After the goto leaves the window again, the reset brings enabled back to 1.
        rig.rip.rip_execute("*");
        EXPECT_EQ(rig.window.state().enabled, 1);
    }

    TEST_F(RipLevel0Test, TextWindowCommandSetsWindowFontWrapAndScrollRegion)
    {
        rig.rip.rip_execute("*"); // graphics on, 8 x 8 cells
        // mn(40) is "14" and mn(20) is "0K"; the final "03" is wrap digit 0 and font size 3.
        rig.rip.rip_execute("w0203" + mn(40) + mn(20) + "03");
        const TextWindowState& s = rig.window.state();
        EXPECT_EQ(s.font_size, 3);
        EXPECT_EQ(s.left, 2);
        EXPECT_EQ(s.top, 3);
        EXPECT_EQ(s.right, 40);
        EXPECT_EQ(s.bottom, 20);
        // For this window the scroll region runs from row 1 to row 18.
        EXPECT_EQ(s.scroll_top, 1);
        EXPECT_EQ(s.scroll_bottom, 18);
        EXPECT_EQ(s.wrap_mode, 1); // wrap parameter 0: cut
        EXPECT_EQ(s.enabled, 1);

        // All corners 0: disabled, wrapping, the size still taken.
        rig.rip.rip_execute("w0000000014");
        // s is a reference, so it shows the state left by each later command.
        EXPECT_EQ(s.enabled, 0);
        EXPECT_EQ(s.wrap_mode, 0);
        EXPECT_EQ(s.font_size, 4);
        // Size above 4 keeps the font.
        rig.rip.rip_execute("w0000101015");
        EXPECT_EQ(s.font_size, 4);
        EXPECT_EQ(s.wrap_mode, 0);
    }

    TEST_F(RipLevel0Test, TextWindowBringsMessagesBackUnlessItIsAStatusBar)
    {
        struct Case {
            std::string command;
            int16_t suppressed_after;
        };
        // 8 x 8 cells: 80 x 43, last column 79, last row 42.
        const std::vector<Case> cases = {
            { "w000027" + mn(42) + "10", 1 }, // full width from the left: kept
            { "w0A00" + mn(79) + mn(42) + "10", 1 }, // reaches last row and column
            { "w0000" + mn(79) + "0510", 1 }, // top bar
            { "w0001" + mn(79) + "0510", 0 }, // not at the top
            { "w0000" + mn(78) + "0510", 0 }, // short of the last column
            { "w0500" + mn(79) + "0510", 0 }, // neither left nor bottom
        };
        // With message handling -1 and text suppressed, suppression survives in these cases only
        // when the window reaches column 79 and also either reaches row 42 or starts at column 0,
        // row 0.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            auto rig_ptr = std::make_unique<RipRig>();
            RipRig& r = *rig_ptr;
            r.rip.rip_execute("*");
            r.settings.message_handling = -1;
            r.settings.text_suppressed = 1;
            r.rip.rip_execute(c.command);
            EXPECT_EQ(r.settings.text_suppressed, c.suppressed_after);
        }
        // Without message handling nothing changes.
        rig.rip.rip_execute("*");
        rig.settings.text_suppressed = 1;
        rig.rip.rip_execute("w0001" + mn(79) + "0510");
        EXPECT_EQ(rig.settings.text_suppressed, 1);
    }

    TEST_F(RipLevel0Test, EraseToEndOfLineLeavesBlackCellsWhateverTheBackground)
    {
        rig.rip.rip_execute("*");
        // Attribute 0x4E puts colour E on a background of 4, so the eight cells written next are
        // backed with colour 4.
        rig.window.textwin_set_attribute(0x4E);
        rig.window.textwin_put_string("ABCDEFGH");
        rig.rip.rip_execute("g0200");
        // The goto puts the cursor on cell 2 of row 0, so with 8-pixel cells the erase starts at x
        // 16.
        rig.rip.rip_execute(">");
        // Cells 0-1 keep their red background; from cell 2 on all is black.
        EXPECT_EQ(rig.at(0, 7), 4);
        EXPECT_EQ(rig.at(15, 7), 4);
        for (int x = 16; x < 640; ++x)
            ASSERT_EQ(rig.at(x, 3), 0) << x;
        // The attribute itself is unchanged, so the black comes from the erase and not from a
        // changed background.
        EXPECT_EQ(rig.window.textwin_get_attribute(), 0x4E);
        EXPECT_EQ(rig.window.textwin_cursor_column(), 3);
    }

    TEST_F(RipLevel0Test, PaletteCommand)
    {
        rig.rip.rip_execute("*");
        std::string all_kept = "Q";
        for (int i = 0; i < 16; ++i)
            all_kept += "73"; // 7 x 36 + 3 = 255
        // Every entry given as 255 leaves the whole palette as it was.
        rig.rip.rip_execute(all_kept);
        EXPECT_EQ(rig.device.getpalette(), kDefaultPalette);

        // Entry 1 becomes 9, entry 2 keeps its colour (128), the others 0..
        std::string mixed = "Q00" + std::string("09") + mn(128);
        for (int i = 3; i < 16; ++i)
            mixed += mn(i + 256); // low eight bits: i
        // Entry 0 becomes 0, entry 1 becomes 9, and entry 2, given as 128, keeps its default.
        // Entries 3 to 15, given as i + 256, keep their low eight bits, i.
        rig.rip.rip_execute(mixed);
        platform::Palette expected = kDefaultPalette;
        expected[1] = 9;
        for (int i = 3; i < 16; ++i)
            expected[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        expected[0] = 0;
        EXPECT_EQ(rig.device.getpalette(), expected);
    }

    TEST_F(RipLevel0Test, SlowFillsCheckForAnAbortEvenWhenTheyDrawNothing)
    {
        struct Case {
            std::string command;
            int checks;
        };
        // Bar, filled oval, pie slice, oval pie, flood fill and palette each check for an abort
        // once; line, circle and colour do not.
        const std::vector<Case> cases = {
            { "B00000505", 1 },
            { "o10100505", 1 },
            { "I1010005A05", 1 },
            { "i1010005A0505", 1 },
            { "F0505", 1 },
            { "Q" + std::string(32, '0'), 1 },
            { "L00000505", 0 },
            { "C101005", 0 },
            { "c01", 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            auto rig_ptr = std::make_unique<RipRig>();
            RipRig& r = *rig_ptr;
            r.rip.rip_execute(c.command);
            EXPECT_EQ(r.log.count("abort_check"), c.checks);
            // With drawing off the check still runs.
            r.rip.rip_execute("v00000000");
            r.rip.rip_execute(c.command);
            EXPECT_EQ(r.log.count("abort_check"), 2 * c.checks);
        }
    }

    TEST_F(RipLevel0Test, LevelsGoToTheirInterpreters)
    {
        // Level 1 and level 9 commands reach their interpreters with letter and parameters split.
        // The level-2 line, the two-digit prefix and the long digit run are neither logged nor
        // drawn.
        rig.run_commands({ "1M0102", "9Xabc", "2L00000A0A", "05Zzz", "01234567890123K" });
        std::vector<std::string> routed;
        // rfind with position 0 matches only at the start, keeping just the calls that begin with
        // "level".
        for (const std::string& call : rig.log.calls)
            if (call.rfind("level", 0) == 0)
                routed.push_back(call);
        EXPECT_EQ(routed, (std::vector<std::string> { "level1 M 0102", "level9 X abc" }));
        EXPECT_EQ(rig.count_set(), 0);
    }

    TEST_F(RipLevel0Test, FirstCommandStartsGraphicsExceptResetAndNoMore)
    {
        struct Case {
            std::string command;
            bool starts;
        };
        // The no-more command # and a digits-only text are the only cases here that leave graphics
        // off.
        const std::vector<Case> cases = {
            { "#", false }, { "c01", true }, { "2c", true }, // an ignored level still starts graphics
            { "1M", true }, { "12345", false }, // digits only: no command at all
            { "", true }, // no letter: graphics, quiet time, nothing else
            { "~", true }, // outside the table
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            auto rig_ptr = std::make_unique<RipRig>();
            RipRig& r = *rig_ptr;
            r.rip.rip_execute(c.command);
            EXPECT_EQ(r.display.graphics_active, c.starts);
        }
        // The reset starts graphics itself.
        rig.rip.rip_execute("*");
        EXPECT_TRUE(rig.display.graphics_active);
        // The reset registers the driver once, not once for the start and again for itself.
        EXPECT_EQ(rig.log.count("registerfarbgidriver"), 1);
    }

    TEST_F(RipLevel0Test, QuietTimeAndNoMore)
    {
        rig.clock.advance_ms(10000);
        const uint32_t now = rig.clock.ticks();
        rig.rip.rip_execute("c01");
        // A command opens a quiet period lasting 18 ticks from now.
        EXPECT_EQ(rig.display.rip_quiet_until, now + 18);
        rig.rip.rip_execute("1K");
        // A level-1 command leaves the quiet period as it is.
        EXPECT_EQ(rig.display.rip_quiet_until, now + 18);
        rig.rip.rip_execute("#");
        // No more ends the quiet period and empties the command buffer once.
        EXPECT_EQ(rig.display.rip_quiet_until, 0u);
        EXPECT_EQ(rig.log.count("cmdbuf_reset"), 1);
        // "no more" with parameters is still "no more" without anti-stripping.
        rig.rip.rip_execute("c01");
        rig.rip.rip_execute("#0A0Atext");
        EXPECT_EQ(rig.display.rip_quiet_until, 0u);
    }

    TEST_F(RipLevel0Test, AntiStrippingTurnsHashWithTextIntoTextAt)
    {
        auto plain = std::make_unique<RipRig>();
        // A plain rig draws the same text with the @ command, so the two pages can be compared
        // pixel for pixel.
        plain->run_commands({ "*", "c0E", "@0A0AHello" });

        rig.settings.anti_stripping = 1;
        rig.run_commands({ "*", "c0E", "#0A0AHello" });
        EXPECT_GT(rig.count_set(), 0);
        // With anti-stripping, # with text draws exactly what @ drew and, as a drawing command,
        // leaves the quiet period open.
        EXPECT_EQ(rig.device.pages()[0].pixels, plain->device.pages()[0].pixels);
        EXPECT_NE(rig.display.rip_quiet_until, 0u);

        // A bare "#" stays "no more"; level 1 "#" is not text.
        rig.rip.rip_execute("#");
        EXPECT_EQ(rig.display.rip_quiet_until, 0u);
        rig.rip.rip_execute("1#0A0AHello");
        // Level 1 receives # as an ordinary letter with its parameters.
        EXPECT_EQ(rig.log.count("level1 # 0A0AHello"), 1);
    }

    TEST_F(RipLevel0Test, ResetLeavesAnEightByEightTextWindowAndEmptiesTheCommandText)
    {
        // B0000HJ9Q draws a bar out to x 631, y 350; the reset clears it and replaces the text
        // window set by w.
        rig.run_commands({ "c04", "B0000HJ9Q", "w0505101002", "*" });
        EXPECT_EQ(rig.count_set(), 0);
        const TextWindowState& s = rig.window.state();
        EXPECT_EQ(s.font_size, 0);
        EXPECT_EQ(s.screen_cols, 80);
        EXPECT_EQ(s.screen_rows, 43);
        EXPECT_EQ(s.left, 0);
        EXPECT_EQ(s.bottom, 42);
        EXPECT_EQ(s.attribute, 15);
        EXPECT_EQ(rig.device.getcolor(), 15);
        EXPECT_EQ(rig.log.count("cmdbuf_reset"), 1);
    }

    TEST_F(RipLevel0Test, FloodFillWarnsOnceWhenMemoryIsDamagedAndStaysOffUntilReset)
    {
        // R00001010 outlines 0..36 in colour 15, so the flood fill at (8, 8) with border 15 stays
        // inside that outline.
        rig.run_commands({ "*", "c0F", "R00001010", "S0104" });
        // With memory marked damaged, the fill still paints once, then flood fill is switched off
        // and the warning plays.
        rig.rip_links.intact = false;
        rig.rip.rip_execute("F08080F");
        EXPECT_EQ(rig.at(8, 8), 4);
        EXPECT_FALSE(rig.display.floodfill_enabled);
        EXPECT_EQ(rig.log.count("play_music T120O1MNL8GEGC"), 1);
        EXPECT_EQ(rig.log.count(
                      "notice_box WARNING!  RIP scene contains a bad floodfill.  TAVO is now unstable!! 75"),
            1);

        // While flood fill is off, further fills change nothing and give no second warning.
        rig.run_commands({ "S0102", "F08080F" });
        EXPECT_EQ(rig.at(8, 8), 4);
        EXPECT_EQ(rig.log.count("play_music T120O1MNL8GEGC"), 1);

        rig.rip_links.intact = true;
        // After a reset with memory intact, flood fill is on again and the same fill paints colour
        // 2.
        rig.run_commands({ "*", "c0F", "R00001010", "S0102", "F08080F" });
        EXPECT_TRUE(rig.display.floodfill_enabled);
        EXPECT_EQ(rig.at(8, 8), 2);
    }

    TEST_F(RipLevel0Test, TextCommandsDrawAtThePositionAndMoveIt)
    {
        rig.run_commands({ "*", "c0E", "m0A0A", "TAB" });
        // Font 0 at size 1: 8 pixels a character; the position moves on.
        EXPECT_EQ(rig.device.getx(), 26);
        EXPECT_EQ(rig.device.gety(), 10);
        int lit = 0;
        for (int y = 10; y < 18; ++y)
            for (int x = 10; x < 26; ++x)
                lit += rig.at(x, y) == 14 ? 1 : 0;
        EXPECT_GT(lit, 10);
        // Every lit pixel on the page lies inside the 16 x 8 box and has colour 14.
        EXPECT_EQ(rig.count_set(), lit);

        // "T" and "@" are drawing commands.
        rig.run_commands({ "v00000000", "TAB", "@0000AB" });
        EXPECT_EQ(rig.count_set(), lit);
    }

} // namespace
} // namespace tavo::graphics::test

namespace tavo::graphics::test {
namespace {

    // Hostile scenes: every level-0 letter with parameter texts of random
    // length and digits, extreme values included. Nothing may crash or reach
    // outside the pages (the sanitizers watch); the device state stays in
    // range.
    TEST_F(RipLevel0Test, RandomCommandsStayInBounds)
    {
        constexpr const char* kLetters = "wv*eEgH>cQaWmT@YXLRBCOVoAIiZPplF=Ss#";
        constexpr const char* kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZaz zZ|\\";
        // A fixed seed makes every run replay the same 3000 commands, so a failure can be
        // reproduced from its trace.
        uint32_t state = 12345;
        const auto next = [&state](uint32_t limit) {
            // A linear congruential step. The low bits of such a generator cycle quickly, so the
            // value is taken from bit 8 up before reducing it below limit.
            state = state * 1103515245u + 12345u;
            return (state >> 8) % limit;
        };
        const size_t letter_count = std::string_view(kLetters).size();
        const size_t digit_count = std::string_view(kDigits).size();
        for (int i = 0; i < 3000; ++i) {
            std::string command;
            // About one command in eight gets a one-digit level prefix.
            if (next(8) == 0)
                command += static_cast<char>('0' + next(10));
            command += kLetters[next(static_cast<uint32_t>(letter_count))];
            // One parameter text in six runs up to 399 characters; the rest run up to 23.
            const uint32_t length = next(6) == 0 ? next(400) : next(24);
            for (uint32_t k = 0; k < length; ++k)
                command += next(3) == 0 ? 'Z' : kDigits[next(static_cast<uint32_t>(digit_count))];
            SCOPED_TRACE(command);
            rig.rip.rip_execute(command);
            const ViewSettings v = rig.device.getviewsettings();
            // After each command the viewport must stay ordered and on the page, and the colour
            // must stay within 0..15.
            ASSERT_TRUE(v.left >= 0 && v.left <= v.right && v.right <= kMaxX);
            ASSERT_TRUE(v.top >= 0 && v.top <= v.bottom && v.bottom <= kMaxY);
            ASSERT_GE(rig.device.getcolor(), 0);
            ASSERT_LE(rig.device.getcolor(), 15);
            // Text in the window after a font change that left the window
            // wider than the new screen is clipped by the window's cells.
            rig.window.textwin_put_char('A');
        }
    }

} // namespace
} // namespace tavo::graphics::test
