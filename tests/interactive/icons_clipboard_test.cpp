// The clipboard: taking screen areas into page 1, pasting them back, writing
// them out as icon files, and parking them in a work file.
#include <gtest/gtest.h>

#include "interactive/icons_rig.h"

namespace tavo::interactive::test {
namespace {

    // to_clipboard chooses the target: -1 puts the icon in the clipboard only, 0 on the screen
    // only, 1 in both.
    TEST_F(IconsTest, IconLoadGoesToScreenClipboardOrBoth)
    {
        struct Case {
            int to_clipboard;
            bool on_screen;
            bool in_clipboard;
        };
        for (const Case c : { Case { -1, false, true }, Case { 0, true, false }, Case { 1, true, true } }) {
            SCOPED_TRACE(c.to_clipboard);
            // Each case gets a new rig so nothing drawn or taken in an earlier case carries over.
            auto fresh_store = std::make_unique<IconsRig>();
            IconsRig& fresh = *fresh_store;
            fresh.add_icon("ICONS\\A.ICN", 12, 7);
            fresh.icons.icon_load(10, 20, 0, c.to_clipboard, "A");
            EXPECT_EQ(fresh.shows(10, 20, 12, 7), c.on_screen);
            // Counts over the whole 640 by 350 screen, so an icon sent only to the clipboard must
            // leave every pixel unset.
            EXPECT_EQ(fresh.count_set(0, 0, 639, 349) == 0, !c.on_screen);
            EXPECT_EQ(fresh.icons.clip_width(), c.in_clipboard ? 12 : 0);
            EXPECT_EQ(fresh.icons.clip_height(), c.in_clipboard ? 7 : 0);
            if (c.in_clipboard) {
                // The clipboard picture lives on page 1 at its top-left corner.
                EXPECT_TRUE(fresh.shows(0, 0, 12, 7, pattern_colour, 1));
                // The origin is where the icon was drawn, 10,20, even when it went only to the
                // clipboard.
                EXPECT_EQ(fresh.icons.clip_origin_x(), 10);
                EXPECT_EQ(fresh.icons.clip_origin_y(), 20);
                // A paste elsewhere copies the icon there.
                fresh.icons.clipboard_put(300, 200, 0);
                EXPECT_TRUE(fresh.shows(300, 200, 12, 7));
            }
            // Loading into the clipboard uses page 1, but the active page must be 0 again
            // afterwards.
            EXPECT_EQ(fresh.device.active_page(), 0);
        }
    }

    TEST_F(IconsTest, ExclusiveOrPasteTwiceLeavesTheScreenAsItWas)
    {
        rig.paint(0, 0, 20, 10);
        // Corners are inclusive, so 0..19 by 0..9 takes the whole 20 by 10 area painted above.
        rig.icons.clipboard_get(0, 0, 19, 9, true);
        rig.paint(100, 100, 30, 30);
        const auto before = graphics::test::page_picture(rig.device, 100, 100, 129, 129);
        // Mode 1 combines by exclusive or, so the first paste changes the picture and a second
        // paste at the same place undoes it.
        rig.icons.clipboard_put(105, 107, 1);
        EXPECT_NE(graphics::test::page_picture(rig.device, 100, 100, 129, 129), before);
        rig.icons.clipboard_put(105, 107, 1);
        EXPECT_EQ(graphics::test::page_picture(rig.device, 100, 100, 129, 129), before);
    }

    TEST_F(IconsTest, CornersInAnyOrderTakeTheSameArea)
    {
        rig.paint(40, 30, 15, 8);
        struct Corners {
            int x0, y0, x1, y1;
        };
        // The same area given by each of its four pairs of opposite corners.
        for (const Corners c : { Corners { 40, 30, 54, 37 }, Corners { 54, 30, 40, 37 },
                 Corners { 40, 37, 54, 30 }, Corners { 54, 37, 40, 30 } }) {
            SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
            // Forgets and blanks page 1 first, so each case has to copy the picture again to pass.
            rig.icons.clipboard_forget(true);
            rig.device.pages()[1].pixels.fill(0);
            rig.icons.clipboard_get(c.x0, c.y0, c.x1, c.y1, true);
            // 40..54 inclusive is 15 columns and 30..37 is 8 rows, whichever corner comes first.
            EXPECT_EQ(rig.icons.clip_width(), 15);
            EXPECT_EQ(rig.icons.clip_height(), 8);
            EXPECT_EQ(rig.icons.clip_origin_x(), 40);
            EXPECT_EQ(rig.icons.clip_origin_y(), 30);
            EXPECT_TRUE(rig.shows(0, 0, 15, 8, pattern_colour, 1));
        }
    }

    TEST_F(IconsTest, AreaOffTheScreenChangesNothingAndBelowTheGraphicsEmpties)
    {
        rig.paint(0, 0, 5, 5);
        rig.icons.clipboard_get(0, 0, 4, 4, true);
        // x 640 and y 350 each lie one past the screen; such an area is refused, and the 5-wide
        // clipboard from before stays.
        for (const auto& [x1, y1] : { std::pair { 640, 10 }, std::pair { 10, 350 } }) {
            rig.icons.clipboard_get(0, 0, x1, y1, true);
            EXPECT_EQ(rig.icons.clip_width(), 5);
        }
        rig.icons.clipboard_get(-1, 0, 4, 4, true);
        EXPECT_EQ(rig.icons.clip_width(), 5);

        // With the viewport at row 100, the area ends at relative row 101, absolute row 201, past
        // the graphics bottom of 200, and the clipboard is emptied, not kept.
        rig.display.graphics_bottom = 200;
        rig.device.setviewport(0, 100, 639, 200, true);
        rig.icons.clipboard_get(0, 0, 4, 101, true);
        EXPECT_EQ(rig.icons.clip_width(), 0);
        EXPECT_EQ(rig.icons.clip_height(), 0);
    }

    TEST_F(IconsTest, ClipboardLivesAtTheViewportsTopLeftOfPageOne)
    {
        rig.paint(110, 60, 10, 5);
        // The corners given next are relative to this viewport, whose top-left is 100,50.
        rig.device.setviewport(100, 50, 400, 300, true);
        rig.icons.clipboard_get(10, 10, 19, 14, true);
        // The origin is kept in absolute terms: relative 10,10 plus 100,50 is 110,60.
        EXPECT_EQ(rig.icons.clip_origin_x(), 110);
        EXPECT_EQ(rig.icons.clip_origin_y(), 60);
        // The picture sits at the viewport's top-left on page 1, not at page 1's own corner.
        EXPECT_TRUE(rig.shows(100, 50, 10, 5, pattern_colour, 1));
        rig.icons.clipboard_put(0, 100, 0);
        // A paste at relative 0,100 lands at absolute 100,150.
        EXPECT_TRUE(rig.shows(100, 150, 10, 5));
    }

    TEST_F(IconsTest, PasteStopsAtTheGraphicsBottom)
    {
        struct Case {
            int view_top;
            int y; // viewport-relative
        };
        // Both cases paste at absolute row 90: 0 plus 90, and 40 plus 50.
        for (const Case c : { Case { 0, 90 }, Case { 40, 50 } }) {
            SCOPED_TRACE(c.view_top);
            rig.device.cleardevice();
            rig.display.graphics_bottom = 100;
            rig.device.setviewport(0, c.view_top, 639, 349, true);
            rig.paint(0, c.view_top, 10, 20);
            rig.icons.clipboard_get(0, 0, 9, 19, true);
            rig.icons.clipboard_put(50, c.y, 0);
            // Absolute rows 90 to 100 come through, the rest stay blank.
            EXPECT_TRUE(rig.shows(50, 90, 10, 11));
            EXPECT_EQ(rig.count_set(0, 101, 639, 349), 0);
        }
    }

    TEST_F(IconsTest, IconRowsBelowTheGraphicsBottomStillFillTheClipboard)
    {
        rig.add_icon("ICONS\\TALL.ICN", 8, 10);
        rig.display.graphics_bottom = 100;
        // A 10-row icon at row 95 with the bottom at 100: only rows 95 to 100, 6 rows, are drawn.
        rig.icons.icon_load(20, 95, 0, 1, "TALL");
        EXPECT_TRUE(rig.shows(20, 95, 8, 6));
        EXPECT_EQ(rig.count_set(0, 101, 639, 349), 0);
        // The clipboard still gets all 10 rows.
        EXPECT_EQ(rig.icons.clip_height(), 10);
        EXPECT_TRUE(rig.shows(0, 0, 8, 10, pattern_colour, 1));
    }

    TEST_F(IconsTest, WriteIconRefusesProgramFiles)
    {
        rig.paint(0, 0, 8, 8);
        rig.icons.clipboard_get(0, 0, 7, 7, true);
        // .EXE, .BAT and .COM are refused in any letter case and anywhere in the name, so
        // "X.COM.ICN" is refused too.
        for (const char* name : { "PIC.EXE", "pic.bat", "X.COM.ICN", "A.BAT.ICN", "run.Exe" }) {
            SCOPED_TRACE(name);
            rig.icons.clipboard_write_icon(name);
            EXPECT_TRUE(rig.files.file_names().empty());
        }
        rig.icons.clipboard_forget(true);
        // An empty clipboard writes nothing, even under a name that is allowed.
        rig.icons.clipboard_write_icon("EMPTY");
        EXPECT_TRUE(rig.files.file_names().empty());
    }

    TEST_F(IconsTest, WriteIconNeverOverwritesAndMovesOnToTheNextDirectory)
    {
        const std::vector<uint8_t> old { 1, 2, 3 };
        rig.add_file("ICONS\\OLD.ICN", old);
        rig.paint(0, 0, 8, 8);
        rig.icons.clipboard_get(0, 0, 7, 7, true);
        const std::vector<uint8_t> picture = icon_bytes(8, 8, pattern_colour);

        // The lower-case name is written as OLD.ICN; with ICONS\OLD.ICN present, the write goes to
        // the program directory instead of overwriting.
        rig.icons.clipboard_write_icon("old");
        EXPECT_EQ(*rig.files.contents("ICONS\\OLD.ICN"), old);
        ASSERT_NE(rig.files.contents("PROG\\OLD.ICN"), nullptr);
        EXPECT_EQ(*rig.files.contents("PROG\\OLD.ICN"), picture);

        // Icon and program directories are now taken, so the current directory gets the file.
        rig.icons.clipboard_write_icon("OLD");
        ASSERT_NE(rig.files.contents("OLD.ICN"), nullptr);
        EXPECT_EQ(*rig.files.contents("OLD.ICN"), picture);

        // Every place holds one: nothing more is written and nothing changes.
        rig.paint(0, 0, 8, 8);
        // One pixel is changed so that a write here would show in the contents checked below.
        rig.device.pages()[0].set(0, 0, 9);
        rig.icons.clipboard_get(0, 0, 7, 7, true);
        rig.icons.clipboard_write_icon("OLD");
        // Still three files, and all contents are as before.
        EXPECT_EQ(rig.files.file_names().size(), 3u);
        EXPECT_EQ(*rig.files.contents("ICONS\\OLD.ICN"), old);
        EXPECT_EQ(*rig.files.contents("PROG\\OLD.ICN"), picture);
        EXPECT_EQ(*rig.files.contents("OLD.ICN"), picture);
    }

    TEST_F(IconsTest, WriteIconKeepsToTheSearchedDirectories)
    {
        rig.files.add_directory("C:\\DOS");
        rig.paint(0, 0, 4, 4);
        rig.icons.clipboard_get(0, 0, 3, 3, true);
        // Drive and directory parts are dropped and only the base name is written, always in the
        // icon directory.
        rig.icons.clipboard_write_icon("C:\\DOS\\EVIL.ICN");
        rig.icons.clipboard_write_icon("..\\UP");
        rig.icons.clipboard_write_icon("../../UP2");
        // A wildcard name writes nothing, so only three files result.
        rig.icons.clipboard_write_icon("*.ICN");
        EXPECT_EQ(rig.files.file_names(),
            (std::vector<std::string> { "ICONS\\EVIL.ICN", "ICONS\\UP.ICN", "ICONS\\UP2.ICN" }));
    }

    // What the page copy of the text blinking does to page 1.
    void overwrite_clipboard_page(IconsRig& rig)
    {
        // Parks first, then overwrites page 1 and forgets the size, so only the parked copy can
        // bring the picture back.
        rig.icons.clipboard_park();
        rig.device.pages()[1].pixels.fill(7);
        rig.icons.clipboard_forget_size();
    }

    TEST_F(IconsTest, ParkedClipboardComesBackOnUnpark)
    {
        rig.paint(0, 0, 13, 6);
        rig.icons.clipboard_get(0, 0, 12, 5, true);
        overwrite_clipboard_page(rig);
        EXPECT_TRUE(rig.icons.clip_parked());
        EXPECT_TRUE(rig.files.exists(kParkPath));
        // Parked and emptied: a paste does nothing.
        rig.icons.clipboard_put(200, 200, 0);
        // With the size forgotten, the paste draws nothing.
        EXPECT_EQ(rig.count_set(200, 200, 212, 205), 0);

        rig.icons.clipboard_unpark();
        EXPECT_FALSE(rig.icons.clip_parked());
        // Unparking reads the park file back and removes it.
        EXPECT_FALSE(rig.files.exists(kParkPath));
        EXPECT_EQ(rig.icons.clip_width(), 13);
        EXPECT_EQ(rig.icons.clip_height(), 6);
        rig.icons.clipboard_put(200, 200, 0);
        EXPECT_TRUE(rig.shows(200, 200, 13, 6));

        // The next park can create the file again.
        overwrite_clipboard_page(rig);
        EXPECT_TRUE(rig.files.exists(kParkPath));
    }

    TEST_F(IconsTest, PasteAndWriteOfAParkedClipboardBringItBackFirst)
    {
        // The second pass starts from the state the first left behind, an unparked clipboard.
        for (const bool paste : { true, false }) {
            SCOPED_TRACE(paste ? "paste" : "write");
            rig.paint(0, 0, 13, 6);
            rig.icons.clipboard_get(0, 0, 12, 5, true);
            // Parked, and page 1 used for something else, the size kept.
            rig.icons.clipboard_park();
            rig.device.pages()[1].pixels.fill(7);
            if (paste) {
                rig.icons.clipboard_put(200, 200, 0);
                // The picture is pasted, not the sevens, so the paste unparked first.
                EXPECT_TRUE(rig.shows(200, 200, 13, 6));
            } else {
                rig.icons.clipboard_write_icon("BACK");
                ASSERT_TRUE(rig.files.exists("ICONS\\BACK.ICN"));
                EXPECT_EQ(*rig.files.contents("ICONS\\BACK.ICN"), icon_bytes(13, 6, pattern_colour));
            }
            EXPECT_FALSE(rig.icons.clip_parked());
            EXPECT_FALSE(rig.files.exists(kParkPath));
        }
    }

    // A user's file named like the park file is neither read nor removed.
    TEST_F(IconsTest, ParkingLeavesAUsersFileOfTheSameNameAlone)
    {
        // A user's icon with the same file name in the icon directory, every pixel colour 9,
        // differs from the picture taken below.
        rig.add_icon("ICONS\\TAVO$CLX.$AV", 13, 6, [](int, int) { return 9; });
        const auto user_file = *rig.files.contents("ICONS\\TAVO$CLX.$AV");
        rig.paint(0, 0, 13, 6);
        rig.icons.clipboard_get(0, 0, 12, 5, true);
        overwrite_clipboard_page(rig);
        rig.icons.clipboard_unpark();
        rig.icons.clipboard_put(100, 100, 0);
        // The pasted picture is the one taken, not the user's colour-9 file.
        EXPECT_TRUE(rig.shows(100, 100, 13, 6));
        ASSERT_TRUE(rig.files.exists("ICONS\\TAVO$CLX.$AV"));
        EXPECT_EQ(*rig.files.contents("ICONS\\TAVO$CLX.$AV"), user_file);
        // After park and unpark the user's file is the only file left; the park file went
        // elsewhere and was removed.
        EXPECT_EQ(rig.files.file_names(), std::vector<std::string> { "ICONS\\TAVO$CLX.$AV" });
    }

    TEST_F(IconsTest, ClipboardThatCannotBeParkedIsNotTakenForParked)
    {
        struct Case {
            const char* name;
            bool run_writable;
            bool writes_fail;
        };
        const Case cases[] = {
            { "no private directory", false, false },
            { "a full disk", true, true },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            IconsRig fresh;
            // With the run directory not writable, or with every write failing, parking fails.
            fresh.files.set_writable(kRunDir, c.run_writable);
            if (c.writes_fail)
                fresh.files.fail_io = [](storage::testing::MemoryFileSystem::Io io) {
                    return io == storage::testing::MemoryFileSystem::Io::write;
                };
            fresh.paint(0, 0, 4, 4);
            fresh.icons.clipboard_get(0, 0, 3, 3, true);
            overwrite_clipboard_page(fresh);
            // A failed park is not recorded as parked.
            EXPECT_FALSE(fresh.icons.clip_parked());
            fresh.icons.clipboard_unpark();
            // Unparking then brings back nothing, and the clipboard stays empty.
            EXPECT_EQ(fresh.icons.clip_width(), 0);
            EXPECT_TRUE(fresh.files.file_names().empty()) << "no partial park file";
        }
    }

    TEST_F(IconsTest, SavedClipboardIsLoadedOnceAndPastedWhereItWasTaken)
    {
        rig.device.setviewport(100, 50, 400, 300, true);
        rig.paint(110, 60, 13, 6);
        rig.icons.clipboard_get(10, 10, 22, 15, true);
        rig.icons.clipboard_save();
        EXPECT_TRUE(rig.files.exists("RUN\\TAVO-1\\TAVO$CLP.$AV"));
        // The origin file holds 110 and 60 as two-byte values, low byte first.
        EXPECT_EQ(*rig.files.contents("RUN\\TAVO-1\\TAVO$CSZ.$AV"), (std::vector<uint8_t> { 110, 0, 60, 0 }));

        // Cleared and the page used for something else.
        rig.icons.clipboard_forget(true);
        rig.device.pages()[1].pixels.fill(7);
        rig.device.pages()[0].pixels.fill(0);

        // Loading restores size and origin from the files even though page 1 was overwritten.
        rig.icons.clipboard_load();
        EXPECT_EQ(rig.icons.clip_width(), 13);
        EXPECT_EQ(rig.icons.clip_height(), 6);
        EXPECT_EQ(rig.icons.clip_origin_x(), 110);
        EXPECT_EQ(rig.icons.clip_origin_y(), 60);
        // The picture file is removed on load, so a second load finds nothing.
        EXPECT_FALSE(rig.files.exists("RUN\\TAVO-1\\TAVO$CLP.$AV")) << "a saved clipboard loads once";

        rig.icons.clipboard_paste_saved();
        EXPECT_TRUE(rig.shows(110, 60, 13, 6));
        // 13 by 6 is 78 pixels; the paste at the saved origin 110,60 draws nothing else.
        EXPECT_EQ(rig.count_set(0, 0, 639, 349), 13 * 6) << "nothing else drawn";
        const graphics::ViewSettings view = rig.device.getviewsettings();
        // Pasting at an absolute origin moves the viewport; afterwards it is 100,50 to 400,300
        // again.
        EXPECT_EQ(view.left, 100) << "the viewport is put back";
        EXPECT_EQ(view.bottom, 300);
    }

    TEST_F(IconsTest, SecondSaveKeepsTheFirstPictureWithItsOrigin)
    {
        rig.paint(0, 0, 13, 6);
        rig.icons.clipboard_get(0, 0, 12, 5, true);
        rig.icons.clipboard_save();
        // A second area is taken and saved over the first.
        rig.icons.clipboard_get(100, 100, 103, 103, true);
        rig.icons.clipboard_save();
        rig.icons.clipboard_forget(true);
        rig.icons.clipboard_load();
        // The load gives back the first picture, 13 wide with origin 0,0, not the 4 by 4 one taken
        // later.
        EXPECT_EQ(rig.icons.clip_width(), 13);
        EXPECT_EQ(rig.icons.clip_origin_x(), 0);
        EXPECT_EQ(rig.icons.clip_origin_y(), 0);
    }

    // Whatever is wrong with the saved clipboard, a load leaves the
    // clipboard as it was.
    TEST_F(IconsTest, DamagedSavedClipboardIsNotLoaded)
    {
        struct Case {
            const char* name;
            std::function<void(IconsRig&)> damage;
        };
        // Each case spoils one part of the saved files: a missing or short origin, or a missing,
        // cut-short or header-only picture.
        const Case cases[] = {
            { "no origin", [](IconsRig& r) { r.files.remove("RUN\\TAVO-1\\TAVO$CSZ.$AV"); } },
            { "short origin",
                [](IconsRig& r) {
                    r.add_file("RUN\\TAVO-1\\TAVO$CSZ.$AV", { 1, 0, 2 });
                } },
            { "no picture", [](IconsRig& r) { r.files.remove("RUN\\TAVO-1\\TAVO$CLP.$AV"); } },
            { "picture cut short",
                [](IconsRig& r) {
                    auto bytes = icon_bytes(13, 6, pattern_colour);
                    bytes.resize(bytes.size() - 20);
                    r.add_file("RUN\\TAVO-1\\TAVO$CLP.$AV", bytes);
                } },
            { "header only",
                [](IconsRig& r) {
                    r.add_file("RUN\\TAVO-1\\TAVO$CLP.$AV", { 0xFF, 0xFF, 0xFF });
                } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            IconsRig fresh;
            fresh.paint(0, 0, 13, 6);
            fresh.icons.clipboard_get(0, 0, 12, 5, true);
            fresh.icons.clipboard_save();
            c.damage(fresh);
            // The clipboard now holds something else.
            fresh.paint(200, 200, 4, 4);
            // A 4 by 4 area at 200,200 now fills the clipboard; a refused load must keep it.
            fresh.icons.clipboard_get(200, 200, 203, 203, true);

            fresh.icons.clipboard_load();

            // Width 4 and origin 200 show that the size and origin were not taken from the damaged
            // save.
            EXPECT_EQ(fresh.icons.clip_width(), 4);
            EXPECT_EQ(fresh.icons.clip_origin_x(), 200);
            EXPECT_TRUE(fresh.shows(0, 0, 4, 4, pattern_colour, 1)) << "the clipboard page is untouched";
        }
    }

} // namespace
} // namespace tavo::interactive::test
