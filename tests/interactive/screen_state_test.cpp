// The screen state: the graphics screen with palette and viewport saved
// under a slot and restored pixel for pixel, the DOS text screen and cursor
// kept across graphics, leaving graphics, and the text window's record;
// damaged, missing and unwritable work files change nothing.
#include <gtest/gtest.h>

#include "graphics/graphics_start.h"
#include "interactive/icons_rig.h"
#include "interactive/screen_state.h"

namespace tavo::interactive::test {
namespace {

    using Io = storage::testing::MemoryFileSystem::Io;

    // Keeps the name of each link call in order, so the tests can compare both which calls
    // happened and their sequence.
    class RecordingScreenLinks final : public ScreenStateLinks {
    public:
        void dialog_context_leave() override { calls.push_back("dialog leave"); }
        void clipboard_forget() override { calls.push_back("clipboard forget"); }
        void regions_remove() override { calls.push_back("regions remove"); }
        void mouse_hide() override { calls.push_back("mouse hide"); }
        void mode_switch_pace(int mode) override { calls.push_back("pace " + std::to_string(mode)); }
        std::vector<std::string> calls;
    };

    struct ScreenRig : IconsRig {
        ScreenState screen { device, window, text_screen, work_files, display };
        RecordingScreenLinks links;
        ScreenRig()
        {
            screen.set_links(links);
            // These two lines reappear on text rows 1 and 2 after text_mode_return.
            screen.set_banner("BANNER ONE", "BANNER TWO");
        }
        std::string work_path(const std::string& name) const { return work_files.path_of(name); }
        // Every pixel different from its neighbours, every colour used.
        void paint_screen()
        {
            // Neighbours differ by 7 across and by 3 down, for example (0,0)=0, (1,0)=7, (0,1)=3,
            // and because 7 is odd, x*7 mod 16 goes through all 16 colours.
            for (int y = 0; y < graphics::kHeight; ++y)
                for (int x = 0; x < graphics::kWidth; ++x)
                    device.pages()[0].set(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
        }
        // A solid colour 3, the default palette and a full clipped viewport, all different from
        // the painted scene, so each restored part shows.
        void cover_screen()
        {
            device.pages()[0].pixels.fill(3);
            device.setallpalette(graphics::kDefaultPalette);
            device.setviewport(0, 0, 639, 349, true);
        }
    };

    // A palette that is not kDefaultPalette; cover_screen resets to the default, so a match after
    // restore proves the saved palette came back.
    constexpr platform::Palette kScenePalette { 63, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 0 };

    TEST(ScreenState, SaveAndRestoreBringBackEveryPixelThePaletteAndTheViewport)
    {
        // '\0' means no slot and gives file names without a digit; '5' puts the digit before
        // ".$AV".
        for (const char slot : { '\0', '5' }) {
            SCOPED_TRACE(slot == 0 ? "no slot" : "slot 5");
            const std::string s = slot == 0 ? "" : std::string(1, slot);
            ScreenRig rig;
            rig.paint_screen();
            const auto painted = rig.device.pages()[0].pixels;
            rig.device.setallpalette(kScenePalette);
            // clip false differs from cover_screen's true, so the restored clip flag is checked
            // too.
            rig.device.setviewport(10, 20, 300, 200, false);

            rig.screen.screen_save(slot);
            for (const std::string& name :
                { "TAVO$VP" + s + ".$AV", "TAVO$PL" + s + ".$AV", "TAVO$GR" + s + ".$AV" })
                EXPECT_TRUE(rig.files.exists(rig.work_path(name))) << name;
            // The screen file holds exactly the planar image that page_to_planes produces.
            EXPECT_EQ(rig.files.contents(rig.work_path("TAVO$GR" + s + ".$AV"))->size(), kScreenFileBytes);

            rig.cover_screen();
            rig.screen.screen_restore(slot);

            EXPECT_TRUE(rig.device.pages()[0].pixels == painted) << "every pixel comes back";
            EXPECT_EQ(rig.device.getpalette(), kScenePalette);
            const graphics::ViewSettings view = rig.device.getviewsettings();
            EXPECT_EQ(view.left, 10);
            EXPECT_EQ(view.top, 20);
            EXPECT_EQ(view.right, 300);
            EXPECT_EQ(view.bottom, 200);
            EXPECT_FALSE(view.clip);
            // Once only: the screen file goes, the viewport and palette stay.
            EXPECT_FALSE(rig.files.exists(rig.work_path("TAVO$GR" + s + ".$AV")));
            EXPECT_TRUE(rig.files.exists(rig.work_path("TAVO$VP" + s + ".$AV")));
            EXPECT_TRUE(rig.files.exists(rig.work_path("TAVO$PL" + s + ".$AV")));
            rig.cover_screen();
            rig.screen.screen_restore(slot);
            // Pixel (5,5) still has cover_screen's colour 3, because the screen file was used up
            // by the first restore.
            EXPECT_EQ(rig.device.pages()[0].get(5, 5), 3) << "a second restore finds no screen";
        }
    }

    TEST(ScreenState, PlanesFollowTheVideoMemoryLayout)
    {
        graphics::Page page;
        page.set(0, 0, 8); // plane 3, first byte, top bit
        page.set(9, 1, 1); // plane 0, row 1, second byte, second bit
        const std::vector<uint8_t> planes = page_to_planes(page);
        ASSERT_EQ(planes.size(), kScreenFileBytes);
        // Colour 8 sets only bit 3, and plane 3 comes first in the file: x=0 is the top bit 0x80
        // of its first byte.
        EXPECT_EQ(planes[0], 0x80);
        // Plane 0 comes last; row 1 starts 80 bytes in (640 / 8), x=9 is byte 1, and its bit is 7
        // - (9 % 8) = 6, that is 0x40.
        EXPECT_EQ(planes[3 * kPlaneBytes + 80 + 1], 0x40);
        // Exactly two bytes are non-zero, so no pixel spills into another plane or byte.
        EXPECT_EQ(std::count_if(planes.begin(), planes.end(), [](uint8_t b) { return b != 0; }), 2);
    }

    TEST(ScreenState, SaveInTextModeDoesNothing)
    {
        ScreenRig rig;
        rig.display.graphics_active = false;
        rig.screen.screen_save('1');
        // Not even the viewport or palette file is written when graphics are not active.
        EXPECT_TRUE(rig.files.file_names().empty());
    }

    // Whatever is wrong, a restore leaves the screen, palette and viewport
    // as they were, and a save that fails leaves no partial screen file.
    TEST(ScreenState, FailuresChangeNothing)
    {
        struct Case {
            const char* name;
            std::function<void(ScreenRig&)> before_save;
            std::function<void(ScreenRig&)> before_restore;
        };
        // Builds a step that cuts the named work file down to size bytes and puts it back in
        // place.
        const auto cut = [](const std::string& name, std::size_t size) {
            return [name, size](ScreenRig& rig) {
                auto bytes = *rig.files.contents(rig.work_path(name));
                bytes.resize(size);
                rig.add_file(rig.work_path(name), bytes);
            };
        };
        const auto nothing = [](ScreenRig&) {};
        const Case cases[] = {
            { "no screen file", nothing,
                [](ScreenRig& rig) { rig.files.remove(rig.work_path("TAVO$GR1.$AV")); } },
            { "screen file cut short", nothing, cut("TAVO$GR1.$AV", kScreenFileBytes - 1) },
            { "viewport cut short", nothing, cut("TAVO$VP1.$AV", 9) },
            { "palette cut short", nothing, cut("TAVO$PL1.$AV", 3) },
            { "viewport off the screen", nothing,
                [](ScreenRig& rig) {
                    // A ten-byte viewport record whose values lie off the screen; the restore must
                    // reject it rather than apply it.
                    rig.add_file(rig.work_path("TAVO$VP1.$AV"), { 0, 0, 0, 0, 0x80, 0x02, 0x10, 0x00, 1, 0 });
                } },
            { "a later save of the slot failing", nothing,
                [](ScreenRig& rig) {
                    rig.paint_screen();
                    // The second save of slot 1 fails at its writes; the earlier good save of that
                    // slot must not come back afterwards either.
                    rig.files.fail_io = [](Io io) { return io == Io::write; };
                    rig.screen.screen_save('1');
                    rig.files.fail_io = nullptr;
                    rig.cover_screen();
                    // The case has already painted and saved, so the cover and viewport are set
                    // again to what the checks expect.
                    rig.device.setviewport(5, 6, 7, 8, true);
                } },
            { "unreadable files", nothing,
                [](ScreenRig& rig) { rig.files.fail_io = [](Io io) { return io == Io::read; }; } },
            { "no place for work files", [](ScreenRig& rig) { rig.files.set_writable(kRunDir, false); },
                nothing },
            { "a full disk half way",
                [](ScreenRig& rig) {
                    int writes = 0;
                    // The counter is captured by copy and kept inside the stored function: the
                    // first two writes succeed and the third and later ones fail.
                    rig.files.fail_io = [writes](Io io) mutable { return io == Io::write && ++writes > 2; };
                },
                [](ScreenRig& rig) {
                    rig.files.fail_io = nullptr;
                    // The save stopped part way, and the screen file it had started must not be
                    // left behind.
                    EXPECT_FALSE(rig.files.exists(rig.work_path("TAVO$GR1.$AV"))) << "no partial screen file";
                } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ScreenRig rig;
            // The scene is painted first, so any restore that did take effect would change pixel
            // (100,100) away from 3.
            rig.paint_screen();
            c.before_save(rig);
            rig.screen.screen_save('1');
            rig.cover_screen();
            // The viewport 5,6,7,8 is what a restore that changes nothing leaves, shown by left
            // staying 5.
            rig.device.setviewport(5, 6, 7, 8, true);
            c.before_restore(rig);

            rig.screen.screen_restore('1');

            // Failures are turned off before the checks, so reading the device state is not
            // affected.
            rig.files.fail_io = nullptr;
            EXPECT_EQ(rig.device.pages()[0].get(100, 100), 3);
            EXPECT_EQ(rig.device.getpalette(), graphics::kDefaultPalette);
            EXPECT_EQ(rig.device.getviewsettings().left, 5);
        }
    }

    // Writes each character with attribute 0x1E, which the restore must also bring back.
    void write_text(ScreenRig& rig, const std::string& text, int col, int row)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            rig.text_screen.set_cell(col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), 0x1E);
    }
    std::string text_at(const ScreenRig& rig, int col, int row, int length)
    {
        std::string text;
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(rig.text_screen.character(col + i, row));
        return text;
    }

    TEST(ScreenState, TextScreenAndCursorComeBackAfterGraphicsUnderTheBanner)
    {
        ScreenRig rig;
        rig.display.graphics_active = false;
        // In text mode, with the text-mode bottom set as it would be outside graphics.
        rig.display.graphics_bottom = graphics::kTextModeBottom;
        rig.window.textwin_reset();
        write_text(rig, "TOP LINE", 0, 0);
        write_text(rig, "DOS PROMPT>", 5, 10);
        // goto(17, 11) appears later as cursor_col 16 and cursor_row 10, one less each in state().
        rig.window.textwin_goto(17, 11);

        rig.screen.text_screen_save();
        EXPECT_TRUE(rig.files.exists(rig.work_path("TAVO$TBF.$AV")));
        // Two bytes per cell, a character and an attribute, for all 80 by 25 cells: 4000 bytes.
        EXPECT_EQ(rig.files.contents(rig.work_path("TAVO$TBF.$AV"))->size(), 80u * 25u * 2u);
        EXPECT_EQ(text_at(rig, 5, 10, 11), std::string(11, ' ')) << "the screen is cleared for the viewer";
        // A second save keeps the first screen.
        write_text(rig, "VIEWER TEXT", 5, 10);
        // The screen now shows the viewer's text, but the earlier saved file is kept as it was.
        rig.screen.text_screen_save();

        rig.display.graphics_active = true;
        // Leaving graphics puts back the saved screen, clears the banner area and writes the
        // banner below it, then deletes the file.
        rig.screen.text_mode_return();

        EXPECT_FALSE(rig.display.graphics_active);
        EXPECT_EQ(text_at(rig, 5, 10, 11), "DOS PROMPT>");
        EXPECT_EQ(rig.text_screen.attribute(5, 10), 0x1E);
        EXPECT_EQ(text_at(rig, 0, 0, 8), std::string(8, ' ')) << "the banner rows are cleared";
        EXPECT_EQ(text_at(rig, 0, 1, 10), "BANNER ONE");
        EXPECT_EQ(text_at(rig, 0, 2, 10), "BANNER TWO");
        EXPECT_EQ(rig.window.state().cursor_col, 16);
        EXPECT_EQ(rig.window.state().cursor_row, 10);
        EXPECT_FALSE(rig.files.exists(rig.work_path("TAVO$TBF.$AV")));
    }

    TEST(ScreenState, MissingOrShortTextScreenFileGivesBackWhatItHolds)
    {
        struct Case {
            const char* name;
            std::size_t keep; // bytes of the file kept; 0 removes it
            bool prompt_back;
            int cursor_col;
            int cursor_row;
        };
        // Row 10 occupies bytes 1600 to 1759 of the file, so 1760 bytes still hold the prompt and
        // 1600 bytes do not; the cursor survives any cut that keeps the file.
        const Case cases[] = {
            { "whole file", 80 * 25 * 2, true, 16, 10 },
            { "cut after row 10", 80 * 11 * 2, true, 16, 10 },
            { "cut before row 10", 80 * 10 * 2, false, 16, 10 },
            { "missing", 0, false, 0, 3 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ScreenRig rig;
            rig.display.graphics_active = false;
            write_text(rig, "DOS PROMPT>", 5, 10);
            rig.window.textwin_goto(17, 11);
            rig.screen.text_screen_save();
            auto bytes = *rig.files.contents(rig.work_path("TAVO$TBF.$AV"));
            rig.files.remove(rig.work_path("TAVO$TBF.$AV"));
            if (c.keep > 0) {
                bytes.resize(c.keep);
                // The truncated bytes are put back under the same name, so the restore reads a
                // short file instead of the whole one.
                rig.add_file(rig.work_path("TAVO$TBF.$AV"), bytes);
            }
            rig.screen.text_screen_restore();
            EXPECT_EQ(text_at(rig, 5, 10, 11) == "DOS PROMPT>", c.prompt_back);
            EXPECT_EQ(rig.window.state().cursor_col, c.cursor_col);
            EXPECT_EQ(rig.window.state().cursor_row, c.cursor_row);
        }
    }

    TEST(ScreenState, LeavingGraphicsForgetsTheClipboardAndTheRegions)
    {
        ScreenRig rig;
        // The rig starts in graphics, so the first leave also removes the regions, after the
        // clipboard and the pace call.
        rig.screen.graphics_leave();
        EXPECT_EQ(
            rig.links.calls, (std::vector<std::string> { "clipboard forget", "pace 0", "regions remove" }));
        EXPECT_FALSE(rig.display.graphics_active);
        EXPECT_FALSE(rig.display.drawing_enabled);
        EXPECT_EQ(rig.display.graphics_bottom, graphics::kTextModeBottom);
        // Leaving graphics switches the text window on again.
        EXPECT_EQ(rig.window.state().enabled, 1);
        // Already in text mode there are no regions to remove.
        rig.links.calls.clear();
        // A second leave happens in text mode and skips the regions call, while the other two
        // calls still come first.
        rig.screen.graphics_leave();
        EXPECT_EQ(rig.links.calls, (std::vector<std::string> { "clipboard forget", "pace 0" }));
    }

    TEST(ScreenState, TextWindowStateIsSavedAndRestored)
    {
        ScreenRig rig;
        // Defined with 3 and 40, the window is stored as left 2 and right 39, zero-based, whereas
        // the cursor accessors give back the values passed to goto.
        rig.window.textwin_define(3, 4, 40, 20);
        rig.window.textwin_goto(5, 6);
        rig.window.textwin_set_attribute(0x1F);
        rig.screen.textwin_state_save();
        rig.window.textwin_reset();
        // The window is reset and its attribute changed, so each restored value can be told apart
        // from the current one.
        rig.window.textwin_set_attribute(7);
        rig.screen.textwin_state_restore();
        EXPECT_EQ(rig.window.state().left, 2);
        EXPECT_EQ(rig.window.state().right, 39);
        EXPECT_EQ(rig.window.textwin_cursor_column(), 5);
        EXPECT_EQ(rig.window.textwin_cursor_row(), 6);
        EXPECT_EQ(rig.window.textwin_get_attribute(), 0x1F);

        // A short record changes nothing.
        rig.add_file(rig.work_path("TAVO$TXT.$AV"), { 1, 2, 3 });
        rig.window.textwin_reset();
        rig.screen.textwin_state_restore();
        EXPECT_EQ(rig.window.state().left, 0);
    }

} // namespace
} // namespace tavo::interactive::test
