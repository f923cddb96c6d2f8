/*
 * Tests how the regions object enters and leaves a dialog context. Entering sets aside the page's
 * regions, cached texts, default and cancel choices and several settings, and clears them for the
 * dialog. Leaving puts them all back. The fixture connects two recording fakes to the regions
 * object, one for drawing-state save and restore and one for clipboard parking, so each test can
 * count those calls and inspect what they were given. The RegionsTest rig (cache, links, settings,
 * device, display, query) is shared, and each test checks its state before and after calls to
 * dialog_context.
 */
#include <gtest/gtest.h>

#include "interactive/regions_rig.h"

namespace tavo::interactive::regions_test {
namespace {

    using storage::testing::bytes_of;

    // Stands in for the drawing-state keeper. A save writes colour_to_save into the record and
    // logs keep_font. A restore logs the record's colour and the flags. Together these let a test
    // check that the colour saved on entry is the one handed back on leaving.
    class RecordingKeeper final : public DrawingStateKeeper {
    public:
        void drawing_state_save(DrawingStateRecord& record, bool keep_font) override
        {
            record.colour = colour_to_save;
            saves.push_back(keep_font);
        }
        void drawing_state_restore(const DrawingStateRecord& record, int flags) override
        {
            restored_colours.push_back(record.colour);
            restore_flags.push_back(flags);
        }
        int colour_to_save = 0;
        std::vector<bool> saves;
        std::vector<int> restored_colours;
        std::vector<int> restore_flags;
    };

    // Counts park and unpark calls and records each forget argument. Tests use it to check that
    // entering parks once, leaving unparks once, and a reset request inside a dialog forgets with
    // true.
    class ParkingIcons final : public IconsAndClipboard {
    public:
        void clipboard_forget(bool forget_parked) override { forgets.push_back(forget_parked); }
        void clipboard_park() override { ++parks; }
        void clipboard_unpark() override { ++unparks; }
        int parks = 0;
        int unparks = 0;
        std::vector<bool> forgets;
    };

    class DialogContextTest : public RegionsTest {
    protected:
        // Both fakes are connected before any test body runs, so every call made by dialog_context
        // lands in these recorders.
        DialogContextTest()
        {
            regions.set_drawing_state(keeper);
            regions.set_icons(icons);
        }
        RecordingKeeper keeper;
        ParkingIcons icons;
    };

    TEST_F(DialogContextTest, DialogRegionsReplaceThePageRegionsUntilItEnds)
    {
        // The page: two regions, a default, a deferred query, a command text
        // and a text being expanded.
        add_named(rect(0, 0, 9, 9), "PAGE0");
        // PAGE1 carries both the default and the cancel flag; after leaving, the test expects
        // default_region 1 and cancel_region -1.
        add_named(rect(20, 0, 29, 9), "PAGE1", kRegionDefault | kRegionCancel);
        cache_rig.write(storage::kKeyDeferredQuery, bytes_of("DQ"));
        regions.set_deferred_query_state(2);
        cache_rig.write(storage::kKeyCommandText, bytes_of("CMD"));
        cache_rig.write(storage::kKeyExpandText, bytes_of("EXPAND"));
        links.blink = 1;
        settings.abort_keys_enabled = 1;
        settings.paging_count = 5;
        keeper.colour_to_save = 12;
        // A viewport smaller than the screen, so the checks below show that entering resets it to
        // the whole screen, from 0,0 to screen_max.
        ASSERT_TRUE(device.setviewport(10, 10, 100, 100, true));

        regions.dialog_context(true);
        EXPECT_TRUE(regions.in_dialog());
        EXPECT_EQ(regions.region_count(), 0);
        // Each stashed key, including the data of both page regions, must be empty inside the
        // dialog. Streaming the key makes a failure name which one.
        for (const storage::Key key : { storage::kKeyDeferredQuery, storage::kKeyCommandText,
                 storage::kKeyExpandText, storage::key_region_data(0), storage::key_region_data(1) })
            EXPECT_EQ(cache.cache_length(key), 0) << int { key };
        EXPECT_EQ(regions.default_region(), 0);
        EXPECT_EQ(regions.cancel_region(), -1);
        EXPECT_EQ(regions.deferred_query_state(), 0);
        EXPECT_EQ(links.blink, -1);
        EXPECT_EQ(settings.abort_keys_enabled, 0);
        EXPECT_EQ(settings.paging_count, 1);
        // Exactly one save, made with keep_font true.
        EXPECT_EQ(keeper.saves, std::vector<bool> { true });
        EXPECT_EQ(icons.parks, 1);
        // One page copy per transition: argument 0 on entering here, then 1 on leaving (checked
        // below as {0, 1}).
        EXPECT_EQ(links.page_copies, std::vector<int> { 0 });
        EXPECT_EQ(links.cmdbuf_resets, 1);
        const graphics::ViewSettings view = device.getviewsettings();
        EXPECT_EQ(view.left, 0);
        EXPECT_EQ(view.top, 0);
        EXPECT_EQ(view.right, display.screen_max_x);
        EXPECT_EQ(view.bottom, display.screen_max_y);

        // The dialog's own button: its first region is its Enter default.
        add_named(rect(300, 300, 320, 320), "DIALOG");
        cache_rig.write(storage::kKeyExpandText, bytes_of("DIALOG TEXT"));
        // No region is flagged default, and default_region reported 0 after entering. Enter
        // therefore runs the dialog's first region, and the query text is DIALOG rather than
        // anything from the page.
        EXPECT_TRUE(regions.region_key(kKeyEnter));
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "DIALOG" }));

        // Both are set to nonzero values so the checks below can show that leaving resets each of
        // them to 0.
        links.key_mode = 1;
        links.dialog_result = -1;
        regions.dialog_context(false);
        EXPECT_FALSE(regions.in_dialog());
        EXPECT_EQ(links.key_mode, 0);
        EXPECT_EQ(links.dialog_result, 0);
        EXPECT_EQ(regions.region_count(), 2);
        EXPECT_EQ(regions.region(1).x0, 20);
        EXPECT_EQ(cache_rig.read(storage::kKeyDeferredQuery), bytes_of("DQ"));
        EXPECT_EQ(cache_rig.read(storage::kKeyCommandText), bytes_of("CMD"));
        EXPECT_EQ(cache_rig.read(storage::kKeyExpandText), bytes_of("EXPAND"));
        // The saved copies in the key range kKeySavedExpandText through kKeySavedCommandText must
        // be empty once their contents are back under the live keys.
        for (int key = storage::kKeySavedExpandText; key <= storage::kKeySavedCommandText; ++key)
            EXPECT_EQ(cache.cache_length(static_cast<storage::Key>(key)), 0) << key;
        EXPECT_EQ(regions.default_region(), 1);
        EXPECT_EQ(regions.cancel_region(), -1);
        EXPECT_EQ(regions.deferred_query_state(), 2);
        EXPECT_EQ(links.blink, 1);
        EXPECT_EQ(settings.abort_keys_enabled, 1);
        EXPECT_EQ(keeper.restored_colours, std::vector<int> { 12 });
        // Leaving restores with both flags set, so the rip font and the text window come back
        // along with the colour saved on entry (12).
        EXPECT_EQ(keeper.restore_flags, std::vector<int> { kRestoreRipFont | kRestoreTextWindow });
        EXPECT_EQ(icons.unparks, 1);
        EXPECT_EQ(links.page_copies, (std::vector<int> { 0, 1 }));
        // No reset was requested during the dialog, so leaving starts no graphics.
        EXPECT_EQ(links.graphics_starts, 0);

        // The page's regions work again.
        query.calls.clear();
        EXPECT_TRUE(regions.region_key(kKeyEnter));
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "PAGE1" }));
    }

    TEST_F(DialogContextTest, EnteringOrLeavingTwiceAndTextModeChangeNothing)
    {
        // Leaving while not in a dialog does nothing: no restore is recorded.
        regions.dialog_context(false);
        EXPECT_TRUE(keeper.restore_flags.empty());
        regions.dialog_context(true);
        // A second entry while already inside makes no second save and no second park.
        regions.dialog_context(true);
        EXPECT_EQ(keeper.saves.size(), 1u);
        EXPECT_EQ(icons.parks, 1);
        regions.dialog_context(false);
        regions.dialog_context(false);
        EXPECT_EQ(keeper.restore_flags.size(), 1u);
        EXPECT_EQ(icons.unparks, 1);

        // With graphics inactive, entering is refused: in_dialog stays false and nothing new is
        // parked.
        display.graphics_active = false;
        regions.dialog_context(true);
        EXPECT_FALSE(regions.in_dialog());
        EXPECT_EQ(icons.parks, 1);
    }

    TEST_F(DialogContextTest, ResetAskedForDuringTheDialogHappensWhenItEnds)
    {
        regions.dialog_context(true);
        // With links.modal set, a reset request during the dialog forgets parked items at once
        // (argument true). Starting graphics waits until dialog_context(false).
        links.modal = true;
        regions.screen_reset_request();
        EXPECT_EQ(icons.forgets, std::vector<bool> { true });
        EXPECT_EQ(links.graphics_starts, 0);
        regions.dialog_context(false);
        EXPECT_EQ(links.graphics_starts, 1);
    }

} // namespace
} // namespace tavo::interactive::regions_test
