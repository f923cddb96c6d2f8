/*
 * Checks the mouse side of the region table against the rig's fake mouse driver. mouse_init probes
 * the driver and stores the outcome in settings: an absent mouse is reset once and then never
 * touched again, while a present one gets the pointer shown. Show and hide reach the driver only
 * when the shown state changes. mouse_read reports whether the pointer moved. mouse_poll holds
 * back a right press for kRightConfirmMs and reports it only if the button is still down by then.
 * Without tracking, a poll changes no region.
 */
#include <gtest/gtest.h>

#include "interactive/regions_rig.h"

namespace tavo::interactive::regions_test {
namespace {

    using MouseDriverTest = RegionsTest;

    TEST_F(MouseDriverTest, NoMouseIsTriedOnceAndThenLeftAlone)
    {
        // With no buttons fitted the first init marks the mouse absent in settings; the second
        // init answers 0 from that setting and does not reset the driver again, so resets stays 1.
        mouse.buttons_fitted = 0;
        EXPECT_EQ(regions.mouse_init(), 0);
        EXPECT_EQ(settings.mouse_state, kMouseAbsent);
        EXPECT_EQ(regions.mouse_init(), 0);
        EXPECT_EQ(mouse.resets, 1);

        // Once the mouse is absent, polls, shows and hides never reach the driver, even with a
        // click waiting in it.
        mouse.quick_click(10, 10);
        EXPECT_EQ(regions.mouse_poll(true), 0);
        regions.mouse_show();
        regions.mouse_hide();
        EXPECT_EQ(mouse.reads, 0);
        EXPECT_EQ(mouse.shows + mouse.hides, 0);
        EXPECT_FALSE(regions.mouse_cursor_shown());

        // Keys still reach the regions.
        add_named(rect(0, 0, 9, 9), "KEY", kRegionDefault);
        EXPECT_TRUE(regions.region_key(kKeyEnter));
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "KEY" }));
    }

    TEST_F(MouseDriverTest, MouseSwitchedOffIsNeverReset)
    {
        // A mouse already marked absent in settings is never probed, so the driver is not reset
        // even once.
        settings.mouse_state = kMouseAbsent;
        EXPECT_EQ(regions.mouse_init(), 0);
        EXPECT_EQ(mouse.resets, 0);
    }

    TEST_F(MouseDriverTest, InitShowsThePointerAndPlacesItOnlyInGraphics)
    {
        for (const bool graphics : { true, false }) {
            SCOPED_TRACE(graphics);
            // Each pass resets the setting and the fake's counters, so both passes probe the
            // driver afresh.
            settings.mouse_state = kMouseUntried;
            display.graphics_active = graphics;
            mouse.placed.reset();
            mouse.shows = 0;
            // A found mouse makes init return 2 and shows the pointer once.
            EXPECT_EQ(regions.mouse_init(), 2);
            EXPECT_EQ(settings.mouse_state, kMousePresent);
            EXPECT_EQ(mouse.shows, 1);
            EXPECT_TRUE(regions.mouse_cursor_shown());
            if (graphics) {
                ASSERT_TRUE(mouse.placed.has_value());
                // The pointer is placed at three quarters of each screen maximum, e.g. 639 * 3 / 4
                // = 479 in integer arithmetic; outside graphics it is not placed at all.
                EXPECT_EQ(mouse.placed->x, display.screen_max_x * 3 / 4);
                EXPECT_EQ(mouse.placed->y, display.screen_max_y * 3 / 4);
            } else {
                EXPECT_FALSE(mouse.placed.has_value());
            }
        }
    }

    TEST_F(MouseDriverTest, ShowAndHideReachTheDriverOnlyOnAChange)
    {
        // init's own show counts, so show is a no-op here; hide gives hides 1, the second hide is
        // a no-op, the next show gives shows 2, and the last show is a no-op.
        regions.mouse_init();
        regions.mouse_show();
        regions.mouse_hide();
        regions.mouse_hide();
        regions.mouse_show();
        regions.mouse_show();
        EXPECT_EQ(mouse.shows, 2);
        EXPECT_EQ(mouse.hides, 1);

        // The text cursor's view of the pointer goes the same way.
        graphics::CursorMouse& pointer = regions.cursor_mouse();
        // The cursor view shares the same shown flag, so only the first of these hides reaches the
        // driver.
        pointer.hide_pointer();
        pointer.hide_pointer();
        EXPECT_FALSE(pointer.pointer_shown());
        EXPECT_EQ(mouse.hides, 2);
    }

    TEST_F(MouseDriverTest, ReadTellsWhetherThePointerMoved)
    {
        regions.mouse_init();
        // Moving to (5, 6) makes the first read report 1; an unchanged position reports 0 on the
        // next read.
        mouse.state = { 5, 6, 0 };
        EXPECT_EQ(regions.mouse_read(), 1);
        EXPECT_EQ(regions.mouse_read(), 0);
        mouse.state.buttons = kMouseLeft;
        // A change of buttons alone reports 0 but is still taken up by mouse_buttons.
        EXPECT_EQ(regions.mouse_read(), 0);
        EXPECT_EQ(regions.mouse_buttons(), kMouseLeft);
        mouse.state.y = 7;
        EXPECT_EQ(regions.mouse_read(), 1);
        EXPECT_EQ(regions.mouse_x(), 5);
        EXPECT_EQ(regions.mouse_y(), 7);
    }

    TEST_F(MouseDriverTest, RightPressCountsOnlyWhenStillHeldAQuarterSecondLater)
    {
        struct Case {
            const char* name;
            std::optional<uint64_t> let_go_after_ms;
            bool counts;
        };
        // "Let go just before" releases one millisecond inside the confirmation window and is not
        // counted; "let go after" releases 50 ms beyond it, so the press is still held when the
        // check is made.
        const std::vector<Case> cases {
            { "held", std::nullopt, true },
            { "let go at once", 10, false },
            { "let go just before", kRightConfirmMs - 1, false },
            { "let go after", kRightConfirmMs + 50, true },
        };
        regions.mouse_init();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Moving the clock a second on each pass keeps an earlier confirmation from covering
            // this press.
            clock.advance_ms(1000); // well past the last confirmation
            const uint64_t start_ms = clock.milliseconds();
            mouse.state.buttons = kMouseRight;
            mouse.presses[1] = 1;
            mouse.right_let_go_at_ms.reset();
            if (c.let_go_after_ms)
                mouse.right_let_go_at_ms = start_ms + *c.let_go_after_ms;
            EXPECT_EQ((regions.mouse_poll(false) & kMouseRight) != 0, c.counts);
            // Every case waits out the full confirmation time, counted or not.
            EXPECT_GE(clock.milliseconds() - start_ms, static_cast<uint64_t>(kRightConfirmMs));
        }
    }

    TEST_F(MouseDriverTest, HeldRightButtonIsConfirmedOnlyOnce)
    {
        regions.mouse_init();
        mouse.state.buttons = kMouseRight;
        // Only this first poll waits; the later polls report the right button at once, so the
        // clock moves by exactly the five 100 ms steps.
        regions.mouse_poll(false);
        const uint64_t confirmed_ms = clock.milliseconds();
        for (int i = 0; i < 5; ++i) {
            clock.advance_ms(100);
            EXPECT_EQ(regions.mouse_poll(false) & kMouseRight, kMouseRight);
        }
        EXPECT_EQ(clock.milliseconds(), confirmed_ms + 500);
    }

    TEST_F(MouseDriverTest, RightClickBetweenPollsWithTheLeftButtonDownIsNotConfirmed)
    {
        regions.mouse_init();
        mouse.state.buttons = kMouseLeft;
        mouse.presses[1] = 1;
        const uint64_t start_ms = clock.milliseconds();
        // With the left button down, a right press counted between polls is reported beside it
        // without any wait.
        EXPECT_EQ(regions.mouse_poll(false), kMouseLeft | kMouseRight);
        EXPECT_EQ(clock.milliseconds(), start_ms);
    }

    TEST_F(MouseDriverTest, PollWithoutTrackingLeavesRegionsAlone)
    {
        // mouse_poll(false) reports the button but leaves the current region at -1 and causes no
        // button draw, no query and no last key.
        mouse_ready();
        add_named(rect(0, 0, 99, 99), "A");
        mouse.press(10, 10);
        EXPECT_EQ(regions.mouse_poll(false), kMouseLeft);
        EXPECT_EQ(regions.current_region(), -1);
        mouse.release();
        regions.mouse_poll(false);
        EXPECT_TRUE(buttons.calls.empty());
        EXPECT_TRUE(query.calls.empty());
        EXPECT_EQ(run.last_key, 0);
    }

} // namespace
} // namespace tavo::interactive::regions_test
