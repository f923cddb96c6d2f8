// Graphics start-up: the text mode check, the first start and the reset on a
// screen already in graphics, the region-requested reset, mode-switch pacing
// and the fall-back to a text-only terminal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rip_level0_fixture.h"

namespace tavo::graphics::test {
namespace {

    class GraphicsStartTest : public RipLevel0Test {
    protected:
        // Returns the log entries from index first onward. A test can note the log size before a
        // step and then compare only that step's calls.
        std::vector<std::string> calls_from(size_t first) const
        {
            return { rig.log.calls.begin() + static_cast<std::ptrdiff_t>(first), rig.log.calls.end() };
        }
    };

    TEST_F(GraphicsStartTest, TextModeStartAcceptsTheUsableModes)
    {
        struct Case {
            int mode;
            bool settable;
            bool result;
            int mode_sets;
        };
        // Modes 3, 2, 7 and 64 are taken as they are. Mode 1 makes one attempt to set mode 3,
        // which succeeds. Mode 19, with mode 3 not settable, fails after that one attempt.
        const std::vector<Case> cases = {
            { 3, true, true, 0 }, { 2, true, true, 0 }, { 7, true, true, 0 }, { 64, true, true, 0 },
            { 1, true, true, 1 }, // 40 columns: mode 3 is set
            { 19, false, false, 1 }, // mode 3 does not take: failure
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            // Each case gets a fresh rig on the heap, so no mode or window state carries over
            // between cases.
            auto rig_ptr = std::make_unique<RipRig>();
            RipRig& r = *rig_ptr;
            r.start_links.mode = c.mode;
            r.start_links.mode_settable = c.settable;
            EXPECT_EQ(r.start.text_mode_start(), c.result);
            EXPECT_EQ(r.log.count("set_video_mode 3"), c.mode_sets);
            if (c.result) {
                // On success the window uses font size 2 and has a tab stop at column 8.
                EXPECT_EQ(r.window.state().font_size, 2);
                EXPECT_EQ(r.window.textwin_is_tab_stop(8), 1);
            }
        }
    }

    TEST_F(GraphicsStartTest, FirstStartLeavesEightByFourteenCellsAndTheRipDefaults)
    {
        rig.settings.font_dir = "FONTS";
        rig.start.graphics_start();
        const core::DisplayState& d = rig.display;
        EXPECT_TRUE(d.graphics_active);
        EXPECT_TRUE(d.drawing_enabled);
        EXPECT_TRUE(d.floodfill_enabled);
        // The graphics screen is 640 x 350, so the last pixel column and row are 639 and 349.
        EXPECT_EQ(d.graphics_bottom, 349);
        EXPECT_EQ(d.screen_max_x, 639);
        EXPECT_EQ(d.screen_max_y, 349);
        EXPECT_TRUE(rig.device.in_graphics());
        EXPECT_EQ(rig.text.font_dir(), "FONTS");
        const TextWindowState& s = rig.window.state();
        EXPECT_EQ(s.font_size, 2);
        // Font size 2 gives 14-pixel rows: 350 / 14 = 25 rows of 80 columns.
        EXPECT_EQ(s.screen_cols, 80);
        EXPECT_EQ(s.screen_rows, 25);
        EXPECT_EQ(s.attribute, 7);
        EXPECT_EQ(s.enabled, 1);
        EXPECT_TRUE(rig.start.driver_registered());
        EXPECT_EQ(rig.start.last_mode(), 1);

        // The first start registers the driver after clearing the dialog result and before
        // clearing the button style; the later reset below leaves out only that registration.
        const std::vector<std::string> expected = {
            "modal_cancel",
            "clipboard_forget",
            "dialog_context 0",
            "regions_kill 0",
            "text_screen_save",
            "dialog_result_clear",
            "registerfarbgidriver",
            "button_style_clear",
            "mouse_init",
        };
        EXPECT_EQ(rig.log.calls, expected);
    }

    TEST_F(GraphicsStartTest, ResetInGraphicsRestoresEveryDrawingSetting)
    {
        rig.start.graphics_start();
        // These commands change colour, fill, line style, write mode, palette, position, viewport,
        // text style and fill pattern, and draw a bar and a text window. Every default checked
        // below is therefore restored from a changed value.
        rig.run_commands({ "c04", "S0302", "=02000003", "W01", "a0110", "m0A0A", "v0A0A5050", "Y000103",
            "s0102030405060708", "B00000505", "w0A0A101001" });
        rig.display.floodfill_enabled = false;
        rig.text.settextjustify(kCenterText, kBottomText);
        rig.device.setactivepage(1);
        rig.device.setvisualpage(1);
        rig.device.setbkcolor(3);
        rig.display.cursor_suppressed = false;
        // Log position before the reset, so only the reset's calls are compared.
        const size_t first = rig.log.calls.size();

        rig.start.graphics_start();

        EXPECT_EQ(rig.device.getcolor(), 15);
        EXPECT_EQ(rig.device.getfillsettings().pattern, kSolidFill);
        EXPECT_EQ(rig.device.getfillsettings().colour, 15);
        EXPECT_EQ(rig.device.getlinesettings().style, kSolidLine);
        EXPECT_EQ(rig.device.getlinesettings().thickness, 1);
        EXPECT_EQ(rig.device.getwritemode(), WriteMode::copy);
        EXPECT_EQ(rig.display.rip_write_mode, 0);
        EXPECT_EQ(rig.device.getpalette(), kDefaultPalette);
        EXPECT_EQ(rig.device.getx(), 0);
        EXPECT_EQ(rig.device.gety(), 0);
        EXPECT_EQ(rig.device.getbkcolor(), 0);
        const ViewSettings v = rig.device.getviewsettings();
        EXPECT_EQ(v.left, 0);
        EXPECT_EQ(v.top, 0);
        EXPECT_EQ(v.right, 639);
        EXPECT_EQ(v.bottom, 349);
        EXPECT_EQ(rig.device.active_page(), 0);
        EXPECT_EQ(rig.device.visual_page(), 0);
        const TextSettings t = rig.text.gettextsettings();
        EXPECT_EQ(t.font, 0);
        EXPECT_EQ(t.direction, 0);
        EXPECT_EQ(t.charsize, 1);
        EXPECT_EQ(t.horiz, kLeftText);
        EXPECT_EQ(t.vert, kTopText);
        EXPECT_TRUE(rig.display.floodfill_enabled);
        EXPECT_FALSE(rig.display.cursor_suppressed); // put back as it was
        // No pixel is left set: the reset clears the page.
        EXPECT_EQ(rig.count_set(), 0);

        // Already in graphics: 8 x 8 cells, white, no new driver.
        const TextWindowState& s = rig.window.state();
        EXPECT_EQ(s.font_size, 0);
        // A reset already in graphics switches to 8 x 8 cells: 350 / 8 gives 43 whole rows, the
        // last numbered 42, while scroll_bottom reads 43.
        EXPECT_EQ(s.screen_rows, 43);
        EXPECT_EQ(s.attribute, 15);
        EXPECT_EQ(s.left, 0);
        EXPECT_EQ(s.bottom, 42);
        EXPECT_EQ(s.cursor_col, 0);
        EXPECT_EQ(s.cursor_row, 0);
        EXPECT_EQ(s.scroll_bottom, 43);
        const std::vector<std::string> expected = {
            "modal_cancel",
            "clipboard_forget",
            "dialog_context 0",
            "regions_kill 0",
            "text_screen_save",
            "dialog_result_clear",
            "button_style_clear",
            "mouse_init",
        };
        EXPECT_EQ(calls_from(first), expected);
    }

    TEST_F(GraphicsStartTest, MouseIsInitialisedOnlyInStatesZeroAndOne)
    {
        struct Case {
            int16_t state;
            int inits;
            int16_t after;
        };
        // State 0 initialises and stays 0. State 1 initialises and moves to 2. States 2 and -1
        // skip the initialisation and are left as they are.
        const std::vector<Case> cases = { { 0, 1, 0 }, { 1, 1, 2 }, { 2, 0, 2 }, { -1, 0, -1 } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.state);
            auto rig_ptr = std::make_unique<RipRig>();
            RipRig& r = *rig_ptr;
            r.settings.mouse_state = c.state;
            r.start.graphics_start();
            EXPECT_EQ(r.log.count("mouse_init"), c.inits);
            EXPECT_EQ(r.settings.mouse_state, c.after);
        }
    }

    TEST_F(GraphicsStartTest, RegionRequestedResetAsksFirstUnlessAborting)
    {
        rig.start.graphics_start();
        // A bar in fill colour 4 marks pixel (0, 0), so the test can see whether the screen gets
        // cleared.
        rig.run_commands({ "S0104", "B00000505" });
        rig.display.floodfill_enabled = false;

        rig.display.reset_requested = true;
        size_t first = rig.log.calls.size();
        rig.start.graphics_start();
        // With a reset requested, the start only posts the $RESET$ notice with length 7, clears
        // the request and turns flood fill back on; the page is not cleared.
        EXPECT_EQ(calls_from(first), (std::vector<std::string> { "notice_box $RESET$ 7" }));
        EXPECT_FALSE(rig.display.reset_requested);
        EXPECT_TRUE(rig.display.floodfill_enabled); // the first step still ran
        EXPECT_EQ(rig.at(0, 0), 4);

        rig.display.reset_requested = true;
        rig.run.abort_requested = true;
        first = rig.log.calls.size();
        // With an abort pending as well, the dispatcher line is started first, then the usual
        // sequence runs and clears the screen.
        rig.start.graphics_start();
        ASSERT_GE(rig.log.calls.size(), first + 2);
        EXPECT_EQ(rig.log.calls[first], "dispatcher_line_start");
        EXPECT_EQ(rig.log.calls[first + 1], "modal_cancel");
        EXPECT_EQ(rig.at(0, 0), 0);
    }

    TEST_F(GraphicsStartTest, ModeSwitchesAreEighteenTicksApart)
    {
        rig.clock.advance_ms(5000);
        const uint32_t t0 = rig.clock.ticks();
        rig.start.graphics_start(); // the first switch of a run does not wait
        EXPECT_EQ(rig.clock.ticks(), t0);
        // 200 ms is about 3.6 ticks, so 18 ticks between switches is close to one second.
        EXPECT_EQ(rig.start.next_switch_ticks(), t0 + 18);

        rig.start.graphics_start(); // resets do not switch modes
        rig.start.graphics_start();
        EXPECT_EQ(rig.clock.ticks(), t0);

        rig.clock.advance_ms(200); // about 3.6 ticks
        // Only about 3.6 of the 18 ticks have passed, so the switch back to text waits until at
        // least t0 + 18, and less than two ticks beyond.
        rig.start.mode_switch_pace(0); // back to text: waits the second out
        const uint32_t t1 = rig.clock.ticks();
        EXPECT_GE(t1, t0 + 18);
        EXPECT_LT(t1, t0 + 20);
        // Marking graphics inactive makes the next start a real mode switch, which again waits 18
        // ticks counted from the text switch.
        rig.display.graphics_active = false;
        rig.start.graphics_start();
        EXPECT_GE(rig.clock.ticks(), t1 + 18);
        EXPECT_TRUE(rig.display.graphics_active);

        // A switch long after the last one does not wait.
        rig.start.mode_switch_pace(0);
        // 10 s is far past the 18-tick gap, so the switch to mode 1 returns at once.
        rig.clock.advance_ms(10000);
        const uint32_t t2 = rig.clock.ticks();
        rig.start.mode_switch_pace(1);
        EXPECT_EQ(rig.clock.ticks(), t2);
    }

    TEST_F(GraphicsStartTest, FailureLeavesATextOnlyTerminal)
    {
        // A negative driver answer makes the graphics start fail; the line command below is what
        // triggers that start.
        rig.start_links.driver_answer = -3;
        rig.window.textwin_set_enabled(0);
        rig.rip.rip_execute("L00000A0A");

        // Failure turns RIP off, closes drawing, moves graphics_bottom to 10000 and re-enables the
        // text window disabled above.
        EXPECT_EQ(rig.settings.rip_enabled, 0);
        EXPECT_FALSE(rig.display.graphics_active);
        EXPECT_FALSE(rig.display.drawing_enabled);
        EXPECT_EQ(rig.display.graphics_bottom, 10000);
        EXPECT_EQ(rig.window.state().enabled, 1);
        EXPECT_FALSE(rig.start.driver_registered());
        EXPECT_EQ(rig.log.count("text_screen_restore"), 1);
        EXPECT_EQ(rig.log.count("dispatch_string \r\nUnable to switch to EGA 640x350x16 mode."), 1);
        // The start stops before clearing the button style, and nothing is drawn.
        EXPECT_EQ(rig.log.count("button_style_clear"), 0);
        EXPECT_EQ(rig.count_set(), 0);

        // The driver is asked again next time.
        rig.start_links.driver_answer = 0;
        rig.start.graphics_start();
        EXPECT_TRUE(rig.display.graphics_active);
        // Two registrations are logged: the failed attempt and this one.
        EXPECT_EQ(rig.log.count("registerfarbgidriver"), 2);
    }

} // namespace
} // namespace tavo::graphics::test
