/*
 * Checks the region table that turns clicks and keys into host queries. Regions are stored in the
 * cache: a table of records plus a data record per region holding its style and text, and group
 * records for radio buttons. A click goes through mouse_poll, which tracks the region under the
 * pointer (drawing its highlight through the button fake) and activates it on release, handing
 * host text to the query fake. Keys pick regions by hot key, default, cancel or navigation. Mouse
 * fields, radio buttons, check boxes, the quiet period and killing the table are covered too.
 */
#include <gtest/gtest.h>

#include "interactive/explode_effect.h"
#include "interactive/regions_rig.h"

namespace tavo::interactive::regions_test {
namespace {

    using storage::testing::bytes_of;

    // ---- clicks through the mouse poll ----

    TEST_F(RegionsTest, ClickInOverlapActivatesTheRegionAddedLater)
    {
        // Both rectangles hold (75, 75); the region added later wins there, while (20, 20) and
        // (140, 140) each lie in one region only.
        mouse_ready();
        add_named(rect(10, 10, 100, 100), "FIRST");
        add_named(rect(50, 50, 150, 150), "SECOND");

        click(75, 75);
        click(20, 20);
        click(140, 140);

        EXPECT_EQ(query.texts(), (std::vector<std::string> { "SECOND", "FIRST", "SECOND" }));
        ASSERT_EQ(query.calls.size(), 3u);
        // Each query reads the clicked host text record, and its argument is the data key of the
        // chosen region: index 1 for SECOND, index 0 for FIRST.
        EXPECT_EQ(query.calls[0].key, storage::kKeyClickedHostText);
        EXPECT_EQ(query.calls[0].argument, storage::key_region_data(1));
        EXPECT_EQ(query.calls[1].argument, storage::key_region_data(0));
        // The clicked host text is a scratch record, gone afterwards.
        EXPECT_EQ(cache.cache_length(storage::kKeyClickedHostText), 0);
    }

    TEST_F(RegionsTest, PressAndReleaseBetweenPollsTrackThenActivate)
    {
        mouse_ready();
        add_named(rect(10, 10, 100, 100), "QUICK");
        // The press and the release both happen before the next poll, so one poll sees a click
        // that began and ended in between.
        mouse.quick_click(30, 40);

        // That first poll only tracks: region 0 becomes current and its highlight is drawn in
        // absolute mode with the region's full text, but no query runs yet.
        EXPECT_EQ(regions.mouse_poll(true) & kMouseLeft, kMouseLeft);
        EXPECT_EQ(regions.current_region(), 0);
        EXPECT_TRUE(query.calls.empty());
        ASSERT_EQ(buttons.calls.size(), 1u);
        EXPECT_EQ(buttons.calls[0].mode, kButtonAbsolute);
        EXPECT_EQ(buttons.calls[0].text, "<>QUICK<>QUICK");

        // The second poll activates the tracked region, asks the query and leaves no region
        // current.
        regions.mouse_poll(true);
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "QUICK" }));
        EXPECT_EQ(regions.current_region(), -1);
        // A plain button's press highlight is taken off again.
        EXPECT_EQ(buttons.calls.size(), 2u);
        EXPECT_FALSE(regions.highlight_on());
    }

    TEST_F(RegionsTest, PointerMovingInsideTheCurrentRegionRedrawsNothing)
    {
        mouse_ready();
        add_named(rect(10, 10, 100, 100), "A");
        add_named(rect(200, 10, 300, 100), "B");
        // Every position, the edge at x 100 included, lies inside A, so only the first press draws
        // A's highlight.
        for (const int x : { 20, 40, 60, 100 }) {
            mouse.press(x, 50);
            regions.mouse_poll(true);
        }
        EXPECT_EQ(buttons.calls.size(), 1u);
        mouse.press(250, 50); // onto B: A's highlight off, B's on
        regions.mouse_poll(true);
        // A was drawn twice, highlight on and then off, and B once, on.
        EXPECT_EQ(buttons.redraws_at(10, 10), 2);
        EXPECT_EQ(buttons.redraws_at(200, 10), 1);
        EXPECT_EQ(regions.current_region(), 1);
        EXPECT_TRUE(regions.highlight_on());
    }

    TEST_F(RegionsTest, ClicksWaitForTheQuietPeriodOrTheEndOfTheScene)
    {
        mouse_ready();
        add_named(rect(10, 10, 100, 100), "LATE");
        // 18 ticks of quiet from now: clicks in that time draw nothing, query nothing and set no
        // key.
        display.rip_quiet_until = clock.ticks() + 18;

        click(50, 50);
        EXPECT_TRUE(query.calls.empty());
        EXPECT_TRUE(buttons.calls.empty());
        EXPECT_EQ(run.last_key, 0);
        // With no default region, Enter is refused as well.
        EXPECT_FALSE(regions.region_key(kKeyEnter)); // no default: not taken

        // "#" ends the quiet period at once.
        display.rip_quiet_until = 0;
        click(50, 50);
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "LATE" }));
    }

    TEST_F(RegionsTest, QuietPeriodEndsByItself)
    {
        mouse_ready();
        add_named(rect(10, 10, 100, 100), "LATER");
        display.rip_quiet_until = clock.ticks() + 18;
        // Advancing by exactly 18 ticks' worth of milliseconds reaches the deadline, and that is
        // enough for the click to count.
        clock.advance_ms(platform::ms_from_ticks(18));
        click(50, 50);
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "LATER" }));
    }

    TEST_F(RegionsTest, ClickOutsideEveryRegionIsEnterOrTheDeferredQuery)
    {
        mouse_ready();
        add_named(rect(10, 10, 100, 100), "IN");
        // A click outside every region with no deferred query sets the region key as last key and
        // asks no query.
        click(300, 300);
        EXPECT_EQ(run.last_key, core::kLastKeyRegion);
        EXPECT_TRUE(query.calls.empty());

        struct Case {
            int state;
            int state_meanwhile;
        };
        // State 1 is still 1 while the query runs; state 2 reads 3 during the query and is back to
        // 2 afterwards. Both hand the stored text with argument 0 and leave last key at 0.
        for (const Case c : { Case { 1, 1 }, Case { 2, 3 } }) {
            SCOPED_TRACE(c.state);
            query.calls.clear();
            run.last_key = 0;
            cache_rig.write(storage::kKeyDeferredQuery, bytes_of(std::string("$QUERY$") + '\0'));
            regions.set_deferred_query_state(c.state);
            click(300, 300);
            ASSERT_EQ(query.calls.size(), 1u);
            EXPECT_EQ(query.calls[0].key, storage::kKeyDeferredQuery);
            EXPECT_EQ(query.calls[0].flags, kQueryClickBase);
            EXPECT_EQ(query.calls[0].argument, 0);
            EXPECT_EQ(query.calls[0].text, "$QUERY$");
            EXPECT_EQ(query.calls[0].deferred_state, c.state_meanwhile);
            EXPECT_EQ(regions.deferred_query_state(), c.state);
            EXPECT_EQ(run.last_key, 0);
        }
    }

    // ---- adding ----

    TEST_F(RegionsTest, RegionsAreStoredInScreenPixelsWhateverTheViewport)
    {
        // With the viewport's origin at (100, 50), the rectangle (10, 20)-(30, 40) is stored as
        // (110, 70)-(130, 90).
        ASSERT_TRUE(device.setviewport(100, 50, 400, 300, true));
        add_named(rect(10, 20, 30, 40), "V");
        const RegionRecord stored = regions.region(0);
        EXPECT_EQ(stored.x0, 110);
        EXPECT_EQ(stored.y0, 70);
        EXPECT_EQ(stored.x1, 130);
        EXPECT_EQ(stored.y1, 90);

        // The click is in screen pixels and lands on it.
        mouse_ready();
        click(120, 80);
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "V" }));
    }

    TEST_F(RegionsTest, FullTableGivesUpItsLastRegionForTheNewOne)
    {
        // Fills all 128 slots with one-pixel regions whose x matches their index.
        for (int i = 0; i < storage::kRegionCount; ++i)
            ASSERT_NE(add(rect(i, 0, i, 0), style_with(0), "<><>" + std::to_string(i)), 0) << i;
        ASSERT_EQ(regions.region_count(), 128);

        // The 129th region overwrites slot 127, so the count stays 128 and slot 126 keeps its x of
        // 126.
        ASSERT_NE(add(rect(500, 300, 510, 310), style_with(0), "<><>NEW"), 0);
        EXPECT_EQ(regions.region_count(), 128);
        EXPECT_EQ(regions.region(127).x0, 500);
        EXPECT_EQ(regions.region(126).x0, 126);

        // Its data record is the new one's too.
        mouse_ready();
        // The click hands "NEW", so slot 127's data record was replaced along with its rectangle.
        click(505, 305);
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "NEW" }));
    }

    TEST_F(RegionsTest, DataRecordHoldsTheStyleThenTheTextCutAtItsEnd)
    {
        const ButtonStyle style = style_with(0x0002, 0x0010, 3);
        // Text after the first NUL ("junk") is not part of the text parameter.
        cache_rig.write(storage::kKeyTextParam, bytes_of(std::string("ICON<>Label<>host") + '\0' + "junk"));
        ASSERT_NE(regions.region_add(rect(1, 2, 3, 4), style, storage::kKeyTextParam, 0), 0);

        const ButtonStyle::Bytes style_bytes = style.to_bytes();
        Bytes expected(style_bytes.begin(), style_bytes.end());
        const Bytes text = bytes_of(std::string("ICON<>Label<>host") + '\0');
        // Expected record: the style's bytes, then the text through its NUL; the text parameter
        // record is left holding the same trimmed text.
        expected.insert(expected.end(), text.begin(), text.end());
        EXPECT_EQ(cache_rig.read(storage::key_region_data(0)), expected);
        EXPECT_EQ(cache_rig.read(storage::kKeyTextParam), text);
    }

    TEST_F(RegionsTest, RadioRegionCreatesItsGroupStateOnce)
    {
        const uint16_t radio = 1 << kStyleRadio;
        // Group 5 has no record yet, so the first radio region creates it holding the single byte
        // 1.
        add(rect(0, 0, 9, 9), style_with(radio, 0, 5), "<>a<>a");
        EXPECT_EQ(cache_rig.read(storage::key_group(5)), Bytes { 1 });

        cache_rig.write(storage::key_group(5), Bytes { 7, 7 });
        // A group record that already exists is kept as it is, here {7, 7}.
        add(rect(0, 0, 9, 9), style_with(radio, 0, 5), "<>b<>b");
        EXPECT_EQ(cache_rig.read(storage::key_group(5)), (Bytes { 7, 7 }));

        // Group numbers past the group records create no record elsewhere.
        for (const uint16_t group :
            { uint16_t { 37 }, uint16_t { 200 }, uint16_t { 247 }, uint16_t { 0xFFFF } }) {
            SCOPED_TRACE(group);
            add(rect(0, 0, 9, 9), style_with(radio, 0, group), "<>c<>c");
        }
        for (int key = storage::kKeyGroupFirst; key <= storage::kKeyGroupLast; ++key) {
            if (key != storage::key_group(5)) {
                EXPECT_EQ(cache.cache_length(static_cast<storage::Key>(key)), 0) << key;
            }
        }
        EXPECT_EQ(cache.cache_length(7 + 200), 0);
        EXPECT_EQ(cache.cache_length(7 + 247), 0);
    }

    TEST_F(RegionsTest, ButtonCreatedSelectedRunsItsHostTextAtOnce)
    {
        struct Case {
            const char* name;
            uint16_t flags2;
            std::string text;
            int flags;
            std::string handed;
        };
        // Check boxes use their own flag; raw text hands the whole text; a text with nothing after
        // the second separator is handed whole as well.
        const std::vector<Case> cases {
            { "button", 0, "ICON<>Label<>HOST", kQuerySelectedAtCreation, "HOST" },
            { "check box", 1 << kStyleCheckBox, "ICON<>Label<>HOST", kQuerySelectedCheckBox, "HOST" },
            { "raw text", 1 << kStyleRawText, "ICON<>Label<>HOST", kQuerySelectedAtCreation,
                "ICON<>Label<>HOST" },
            { "nothing after the label", 0, "ICON<>Label<>", kQuerySelectedAtCreation, "ICON<>Label<>" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            regions.regions_kill(false);
            query.calls.clear();
            RegionRecord r = rect(0, 0, 9, 9);
            r.selected = 1;
            query.answer = 7;
            // A region added already selected runs its query at once, reading the text parameter
            // key with argument 0, and add returns the query's answer, here 7.
            EXPECT_EQ(add(r, style_with(0, c.flags2), c.text), 7);
            ASSERT_EQ(query.calls.size(), 1u);
            EXPECT_EQ(query.calls[0].key, storage::kKeyTextParam);
            EXPECT_EQ(query.calls[0].flags, c.flags);
            EXPECT_EQ(query.calls[0].argument, 0);
            EXPECT_EQ(query.calls[0].text, c.handed);
        }
    }

    TEST_F(RegionsTest, RegionThatTheCacheCannotHoldIsRefusedAndHarmless)
    {
        add_named(rect(0, 0, 9, 9), "KEPT");
        // Nothing more fits: the arena is full and the spill file fails.
        cache_rig.files.fail_io = [](storage::testing::MemoryFileSystem::Io) { return true; };
        for (int key = 100; cache.cache_get(static_cast<storage::Key>(key), nullptr, 256); ++key) { }
        const int alarms_before = cache_rig.alarms();

        // The refused region makes add return 0 and raises the cache's alarm count.
        EXPECT_EQ(add_named(rect(20, 0, 29, 9), "LOST", kRegionDefault), 0);
        EXPECT_GT(cache_rig.alarms(), alarms_before);

        // Whatever part of it got in, keys and clicks stay safe and the first
        // region still works.
        mouse_ready();
        // Tracking and activating every slot, whatever part of the refused region did get in, must
        // not disturb region 0, which still hands "KEPT".
        for (int i = 0; i < regions.region_count(); ++i) {
            regions.region_track(i, 0, 0);
            regions.region_activate(i, 0, 0);
        }
        regions.region_key(kKeyEnter);
        regions.region_key(kKeyEnd);
        query.calls.clear();
        regions.region_activate(0, 0, 0);
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "KEPT" }));
    }

    TEST_F(RegionsTest, DefaultAndCancelFlagsNameTheNewRegion)
    {
        add_named(rect(0, 0, 9, 9), "A");
        add_named(rect(0, 0, 9, 9), "B", kRegionDefault);
        add_named(rect(0, 0, 9, 9), "C", kRegionCancel);
        // The default and cancel marks follow the regions added with those flags: index 1 for B
        // and index 2 for C.
        EXPECT_EQ(regions.default_region(), 1);
        EXPECT_EQ(regions.cancel_region(), 2);
    }

    // ---- mouse fields ----

    TEST_F(RegionsTest, MouseFieldKeepsCoordinatesAsGivenAndAllItsTextIsHostText)
    {
        // The command text record holds the whole command before the field is defined.
        cache_rig.write(storage::kKeyCommandText, bytes_of(std::string("1M00001122<>text<>") + '\0'));
        // Corners are kept as given, even when the first lies below and right of the second, and
        // the hot key is 0; defining the field also refreshes the command buffer.
        regions.mouse_field_define(30, 40, 10, 20, false, false, "<>text<>");
        EXPECT_GT(links.refreshes, 0);
        const RegionRecord stored = regions.region(0);
        EXPECT_EQ(stored.x0, 30);
        EXPECT_EQ(stored.y0, 40);
        EXPECT_EQ(stored.x1, 10);
        EXPECT_EQ(stored.y1, 20);
        EXPECT_EQ(stored.hot_key, 0);
        // The command text now begins with the text parameter.
        EXPECT_EQ(cache_rig.read(storage::kKeyCommandText), bytes_of(std::string("<>text<>") + '\0'));

        // An empty field over (0, 0)-(50, 50) is added second, so a click at (5, 5) lands on it
        // and hands "" with just the base flag.
        regions.mouse_field_define(0, 0, 50, 50, false, false, "");
        mouse_ready();
        click(5, 5);
        // Home makes region 0 current, and Enter hands all of that field's text, separators
        // included.
        regions.region_key(kKeyHome);
        regions.region_key(kKeyEnter);
        ASSERT_EQ(query.calls.size(), 2u);
        EXPECT_EQ(query.calls[0].text, "");
        EXPECT_EQ(query.calls[0].flags, kQueryClickBase); // raw text, highlight taken off
        EXPECT_EQ(query.calls[0].argument, storage::key_region_data(1));
        EXPECT_EQ(query.calls[1].text, "<>text<>");
    }

    TEST_F(RegionsTest, MouseFieldWithResetExplodesResetsTheWindowAndRequestsAScreenReset)
    {
        struct Case {
            bool invert;
            bool reset;
        };
        for (const Case c :
            { Case { false, false }, Case { true, false }, Case { false, true }, Case { true, true } }) {
            SCOPED_TRACE(::testing::Message() << "invert " << c.invert << " reset " << c.reset);
            regions.regions_kill(false);
            // A fresh RecordingLinks sets the counters back to zero for each case.
            links = RecordingLinks {};
            buttons.calls.clear();
            display.reset_requested = false;
            regions.mouse_field_define(100, 100, 200, 200, c.invert, c.reset, "HOST");
            mouse_ready();
            const auto before = device.active().pixels;
            const uint64_t start_ms = clock.milliseconds();

            click(150, 150);

            // The highlight redraws carry the invert flag only when asked for.
            ASSERT_FALSE(buttons.calls.empty());
            // Every highlight draw carries style flag 1 exactly when the field was defined with
            // invert.
            for (const DrawCall& call : buttons.calls)
                EXPECT_EQ(call.style.flag(1), c.invert);
            EXPECT_EQ(links.window_resets, c.reset ? 1 : 0);
            EXPECT_EQ(display.reset_requested, c.reset);
            EXPECT_EQ(links.graphics_starts, c.reset ? 1 : 0);
            // The explode takes 33 steps of 5 ms and leaves no trace.
            EXPECT_EQ(clock.milliseconds() - start_ms >= 33 * kExplodeStepMs, c.reset);
            EXPECT_EQ(device.active().pixels, before);
        }
    }

    TEST_F(RegionsTest, ScreenResetRequestRunsAPendingModalStepInsteadOfTheReset)
    {
        // With a modal step pending, the request still marks a reset as wanted but runs that step
        // once instead of restarting graphics.
        links.modal = true;
        regions.screen_reset_request();
        EXPECT_TRUE(display.reset_requested);
        EXPECT_EQ(links.modal_runs, 1);
        EXPECT_EQ(links.graphics_starts, 0);
    }

    // ---- radio buttons and check boxes ----

    TEST_F(RegionsTest, RadioButtonDeselectsTheOthersOfItsGroupOnly)
    {
        mouse_ready();
        const uint16_t radio = 1 << kStyleRadio;
        // Builds a radio button in the given group; a selected one is marked by writing straight
        // into its record in the region table in the cache, not through the region calls.
        const auto radio_button = [&](int x, int group, uint8_t selected) {
            RegionRecord r = rect(x, 0, x + 20, 20);
            r.group = static_cast<uint8_t>(group);
            add(r, style_with(radio, 0, static_cast<uint16_t>(group)), "<>r<>R" + std::to_string(x));
            if (selected) {
                auto table = cache.cache_get(storage::kKeyRegionTable);
                table[static_cast<std::size_t>(regions.region_count() - 1) * 12 + 10] = 1;
            }
        };
        radio_button(0, 2, 1);
        radio_button(100, 2, 0);
        radio_button(200, 3, 1); // another group
        radio_button(300, 2, 0);

        // Clicking the group-2 button at x 100 deselects group 2's other selected button at x 0;
        // group 3's button at x 200 stays selected and is not redrawn.
        click(110, 10);

        EXPECT_EQ(regions.region(0).selected, 0);
        EXPECT_EQ(regions.region(1).selected, 1);
        EXPECT_EQ(regions.region(2).selected, 1);
        EXPECT_EQ(regions.region(3).selected, 0);
        // The old choice was redrawn unselected; the new one keeps its press
        // highlight as its selected look.
        EXPECT_EQ(buttons.redraws_at(0, 0), 1);
        EXPECT_EQ(buttons.calls.back().region.selected, 0);
        EXPECT_EQ(buttons.redraws_at(100, 0), 1);
        EXPECT_EQ(buttons.redraws_at(200, 0), 0);
        EXPECT_TRUE(regions.highlight_on());
        ASSERT_EQ(query.calls.size(), 1u);
        // The query gets base, cooked and highlighted flags, with the host text after the second
        // separator, "R100".
        EXPECT_EQ(query.calls[0].flags, kQueryClickBase | kQueryClickCooked | kQueryClickHighlighted);
        EXPECT_EQ(query.calls[0].text, "R100");
    }

    TEST_F(RegionsTest, CheckBoxTogglesWithEachClick)
    {
        mouse_ready();
        add(rect(0, 0, 20, 20), style_with(0, 1 << kStyleCheckBox), "<>c<>CHECK");
        // Each click flips selected, 0 to 1 to 0 to 1, and the highlighted flag is present only on
        // the clicks that select.
        const int check_box = kQueryClickBase | kQueryClickCooked | kQueryClickCheckBox;

        click(10, 10);
        EXPECT_EQ(regions.region(0).selected, 1);
        click(10, 10);
        EXPECT_EQ(regions.region(0).selected, 0);
        click(10, 10);
        EXPECT_EQ(regions.region(0).selected, 1);

        ASSERT_EQ(query.calls.size(), 3u);
        EXPECT_EQ(query.calls[0].flags, check_box | kQueryClickHighlighted);
        EXPECT_EQ(query.calls[1].flags, check_box);
        EXPECT_EQ(query.calls[2].flags, check_box | kQueryClickHighlighted);
        // Every press toggled the look once; nothing took it off again.
        EXPECT_EQ(buttons.calls.size(), 3u);
    }

    TEST_F(RegionsTest, HostTextIsWhatFollowsTheSecondSeparator)
    {
        struct Case {
            std::string text;
            std::string host;
        };
        // Host text is all that follows the second "<>", later separators included; with fewer
        // than two separators it is empty.
        const std::vector<Case> cases {
            { "ICON<>Label<>Host<>more", "Host<>more" },
            { "<><>", "" },
            { "<>only one separator", "" },
            { "no separator", "" },
            { "", "" },
        };
        mouse_ready();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            regions.regions_kill(false);
            query.calls.clear();
            add(rect(0, 0, 20, 20), style_with(0), c.text);
            click(5, 5);
            ASSERT_EQ(query.calls.size(), 1u);
            EXPECT_EQ(query.calls[0].text, c.host);
            EXPECT_EQ(query.calls[0].key, storage::kKeyClickedHostText);
        }
    }

    // ---- keys ----

    TEST_F(RegionsTest, EnterActivatesTheDefaultRegionUnlessJustViewing)
    {
        add_named(rect(0, 0, 9, 9), "A");
        add_named(rect(20, 0, 29, 9), "B", kRegionDefault);

        // While just viewing, Enter is refused even though a default region exists.
        settings.just_view = 1;
        EXPECT_FALSE(regions.region_key(kKeyEnter));
        EXPECT_TRUE(query.calls.empty());

        settings.just_view = 0;
        EXPECT_TRUE(regions.region_key(kKeyEnter));
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "B" }));

        // A current region comes before the default.
        regions.region_key(kKeyHome);
        EXPECT_TRUE(regions.region_key(kKeyEnter));
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "B", "A" }));
    }

    TEST_F(RegionsTest, EnterAndEscWithoutTheirRegionsAreNotTaken)
    {
        add_named(rect(0, 0, 9, 9), "A");
        // Without a default or cancel region, Enter and Esc are refused, and so is a plain letter
        // with no hot key.
        EXPECT_FALSE(regions.region_key(kKeyEnter));
        EXPECT_FALSE(regions.region_key(kKeyEsc));
        EXPECT_FALSE(regions.region_key('x'));
        EXPECT_TRUE(query.calls.empty());

        add_named(rect(0, 0, 9, 9), "CANCEL", kRegionCancel);
        EXPECT_TRUE(regions.region_key(kKeyEsc));
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "CANCEL" }));
    }

    TEST_F(RegionsTest, NavigationKeysFromNoCurrentRegion)
    {
        struct Case {
            const char* name;
            int32_t key;
            int target;
        };
        // From no current region, forward keys and Home or PgUp pick the first of the four
        // regions; backward keys and End or PgDn pick the last, index 3.
        const std::vector<Case> cases {
            { "Tab", kKeyTab, 0 },
            { "Right", kKeyRight, 0 },
            { "Down", kKeyDown, 0 },
            { "Shift-Tab", kKeyShiftTab, 3 },
            { "Up", kKeyUp, 3 },
            { "Left", kKeyLeft, 3 },
            { "Home", kKeyHome, 0 },
            { "PgUp", kKeyPgUp, 0 },
            { "End", kKeyEnd, 3 },
            { "PgDn", kKeyPgDn, 3 },
        };
        for (int i = 0; i < 4; ++i)
            add_named(rect(i * 20, 0, i * 20 + 9, 9), "R" + std::to_string(i));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Tracking index -1 clears the current region before each key.
            regions.region_track(-1, -1, -1);
            ASSERT_EQ(regions.current_region(), -1);
            EXPECT_TRUE(regions.region_key(c.key));
            EXPECT_EQ(regions.current_region(), c.target);
        }
    }

    TEST_F(RegionsTest, TabAndShiftTabWrapAround)
    {
        for (int i = 0; i < 3; ++i)
            add_named(rect(i * 20, 0, i * 20 + 9, 9), "R" + std::to_string(i));
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            regions.region_key(kKeyTab);
            seen.push_back(regions.current_region());
        }
        for (int i = 0; i < 4; ++i) {
            regions.region_key(kKeyShiftTab);
            seen.push_back(regions.current_region());
        }
        // Three regions wrap both ways: 0, 1, 2, 0, then 2, 1, 0, 2. The first Tab only draws a
        // highlight, and each of the seven later moves draws one off and one on, 1 + 14 draws.
        EXPECT_EQ(seen, (std::vector<int> { 0, 1, 2, 0, 2, 1, 0, 2 }));
        // Each move took one highlight off and put one on.
        EXPECT_EQ(buttons.calls.size(), 1u + 2u * 7u);
    }

    TEST_F(RegionsTest, HotKeysComeFirstAndIgnoreLetterCase)
    {
        add_named(rect(0, 0, 9, 9), "DEFAULT", kRegionDefault);
        // A region whose hot key is 13 takes kKeyEnter ahead of the default region.
        add_named(rect(20, 0, 29, 9, 13), "ENTER");
        add_named(rect(40, 0, 49, 9, 'q'), "QUIT");
        add_named(rect(60, 0, 69, 9, kKeyF1), "F1");
        add_named(rect(80, 0, 89, 9, kKeyTab), "TAB");

        struct Case {
            int32_t key;
            const char* host;
        };
        // Hot keys match either letter case, and F1 or Tab set as hot keys fire their regions
        // instead of running an application or moving the selection.
        for (const Case c : { Case { kKeyEnter, "ENTER" }, Case { 'Q', "QUIT" }, Case { 'q', "QUIT" },
                 Case { kKeyF1, "F1" }, Case { kKeyTab, "TAB" } }) {
            SCOPED_TRACE(c.host);
            query.calls.clear();
            EXPECT_TRUE(regions.region_key(c.key));
            EXPECT_EQ(query.texts(), (std::vector<std::string> { c.host }));
        }
        EXPECT_TRUE(links.apps.empty());
    }

    TEST_F(RegionsTest, KeyedRegionFiresEvenWhenAnotherIsSelected)
    {
        add_named(rect(0, 0, 9, 9), "SELECTED");
        add_named(rect(20, 0, 29, 9, 'q'), "QUIT");
        add_named(rect(40, 0, 49, 9), "CANCEL", kRegionCancel);
        struct Case {
            int32_t key;
            const char* host;
        };
        for (const Case c :
            { Case { 'q', "QUIT" }, Case { kKeyEsc, "CANCEL" }, Case { kKeyEnter, "SELECTED" } }) {
            SCOPED_TRACE(c.host);
            query.calls.clear();
            buttons.calls.clear();
            // Home makes region 0 current before each key; the keyed region fires instead of it
            // and leaves no region current.
            regions.region_key(kKeyHome);
            ASSERT_EQ(regions.current_region(), 0);
            EXPECT_TRUE(regions.region_key(c.key));
            EXPECT_EQ(query.texts(), (std::vector<std::string> { c.host }));
            // The selection's highlight came off before the keyed region's
            // went on and off.
            EXPECT_EQ(buttons.redraws_at(0, 0) % 2, 0);
            EXPECT_EQ(regions.current_region(), -1);
        }
    }

    TEST_F(RegionsTest, FunctionKeysRunApplicationsWhileRegionsExist)
    {
        // With no regions, F1 is refused.
        EXPECT_FALSE(regions.region_key(kKeyF1));
        add_named(rect(0, 0, 9, 9), "A");
        for (const int32_t key : { kKeyF1, 0x3C00, kKeyF10, kKeyShiftF1, 0x5500, kKeyShiftF10 })
            EXPECT_TRUE(regions.region_key(key)) << key;
        // F1 through F10 run applications 1 through 10 and the shifted keys their negatives, so
        // 0x3C00 runs 2 and 0x5500 runs -2; the two codes below are refused.
        EXPECT_EQ(links.apps, (std::vector<int> { 1, 2, 10, -1, -2, -10 }));
        EXPECT_FALSE(regions.region_key(0x3B01)); // not a key the keyboard delivers
        EXPECT_FALSE(regions.region_key(0x4500));
    }

    TEST_F(RegionsTest, DialogKeyModesTakeEveryKey)
    {
        // Key mode 1 passes each key to entry; key mode 2 sets the dialog result to -1 and runs
        // the modal step once.
        links.key_mode = 1;
        EXPECT_TRUE(regions.region_key('a'));
        EXPECT_EQ(links.entry_keys, (std::vector<int32_t> { 'a' }));
        links.key_mode = 2;
        EXPECT_TRUE(regions.region_key('b'));
        EXPECT_EQ(links.dialog_result, -1);
        EXPECT_EQ(links.modal_runs, 1);
    }

    // ---- removing ----

    TEST_F(RegionsTest, KillForgetsRegionsAndKeepsGroupsWhenAsked)
    {
        // One radio region in group 4 that is both default and cancel, plus a deferred query and
        // region 0 made current.
        add(rect(0, 0, 9, 9), style_with(1 << kStyleRadio, 0, 4), "<>r<>R", kRegionDefault | kRegionCancel);
        cache_rig.write(storage::kKeyDeferredQuery, bytes_of("Q"));
        regions.set_deferred_query_state(1);
        regions.region_key(kKeyHome);

        // Killing with groups kept clears the regions, the current one, their data records and the
        // deferred query record, but keeps group 4's record and the deferred state.
        regions.regions_kill(true);
        EXPECT_EQ(regions.region_count(), 0);
        EXPECT_EQ(regions.current_region(), -1);
        EXPECT_EQ(cache.cache_length(storage::key_region_data(0)), 0);
        EXPECT_EQ(cache.cache_length(storage::kKeyDeferredQuery), 0);
        EXPECT_EQ(cache_rig.read(storage::key_group(4)), Bytes { 1 });
        EXPECT_EQ(regions.default_region(), 0);
        EXPECT_EQ(regions.deferred_query_state(), 1);

        // Killing without groups also drops the group record, sets default and cancel to -1 and
        // the deferred state to 0.
        regions.regions_kill(false);
        EXPECT_EQ(cache.cache_length(storage::key_group(4)), 0);
        EXPECT_EQ(regions.default_region(), -1);
        EXPECT_EQ(regions.cancel_region(), -1);
        EXPECT_EQ(regions.deferred_query_state(), 0);
    }

    TEST_F(RegionsTest, RemovingTheHighlightLeavesNoRegionCurrent)
    {
        mouse_ready();
        add_named(rect(10, 10, 100, 100), "A");
        add_named(rect(200, 10, 300, 100), "B");
        mouse.press(50, 50);
        regions.mouse_poll(true);
        // Tracking -1 takes A's highlight off, so the move onto B draws only B's highlight: A is
        // drawn twice in all, B once.
        regions.region_track(-1, -1, -1);
        EXPECT_EQ(regions.current_region(), -1);
        mouse.press(250, 50);
        regions.mouse_poll(true);
        // A was highlighted and unhighlighted once each; B once.
        EXPECT_EQ(buttons.redraws_at(10, 10), 2);
        EXPECT_EQ(buttons.redraws_at(200, 10), 1);
    }

} // namespace
} // namespace tavo::interactive::regions_test
