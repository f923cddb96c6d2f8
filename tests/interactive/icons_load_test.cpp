// Icon loading from damaged, oversized and missing files: nothing crashes,
// the rows a file holds are drawn, and a missing icon shows its box.
#include <gtest/gtest.h>

#include <algorithm>

#include "interactive/icon_file.h"
#include "interactive/icons_rig.h"

namespace tavo::interactive::test {
namespace {

    // The file below is cut inside its rows, and the load is sent to the clipboard (the fourth
    // argument is 1). The rows that arrived whole must still be drawn, and the header's size must
    // still be reported.
    TEST_F(IconsTest, TruncatedIconDrawsTheRowsItHolds)
    {
        std::vector<uint8_t> bytes = icon_bytes(16, 10, pattern_colour);
        // For width 16 each plane is (16 - 1) / 8 + 1 = 2 bytes, so a row of four planes is 8
        // bytes. That makes 4 + 4 * 8 + 5 = 41 bytes: the header, rows 0 to 3, and 5 of the 8
        // bytes of row 4.
        bytes.resize(4 + 4 * 8 + 5); // four whole rows and part of a fifth
        rig.add_file("ICONS\\CUT.ICN", bytes);
        // The name has no extension or directory, yet the file was added as ICONS\CUT.ICN, so the
        // load is expected to find it there.
        rig.icons.icon_load(30, 30, 0, 1, "CUT");
        EXPECT_TRUE(rig.shows(30, 30, 16, 4));
        // Rows from y = 34 down must stay blank, so the partial fifth row is not drawn at all.
        EXPECT_EQ(rig.count_set(0, 34, 639, 349), 0);
        // A clipboard load that did not get every row leaves the size alone.
        EXPECT_EQ(rig.icons.clip_width(), 0);
        // The header was read whole, so the size it gives (width - 1 = 15, height - 1 = 9) is
        // reported even though rows are missing.
        EXPECT_EQ(rig.icons.icon_w1(), 15);
        EXPECT_EQ(rig.icons.icon_h1(), 9);
    }

    // Headers of 0 to 3 bytes are shorter than the four bytes a header needs. Each round first
    // loads a good 5 x 6 icon so that the reported size is nonzero (4, 5). The zeros checked
    // afterwards therefore come from the short load resetting them, not from an untouched start.
    TEST_F(IconsTest, HeaderTooShortDrawsNothingAndReportsNoSize)
    {
        for (const size_t length : { 0u, 1u, 2u, 3u }) {
            SCOPED_TRACE(length);
            rig.add_icon("ICONS\\GOOD.ICN", 5, 6);
            rig.icons.icon_load(0, 0, 0, 0, "GOOD");
            // The good icon's pixels are cleared, so any pixel counted afterwards comes from the
            // short load.
            rig.device.cleardevice();
            std::vector<uint8_t> bytes = icon_bytes(16, 10, pattern_colour);
            bytes.resize(length);
            rig.add_file("ICONS\\SHORT.ICN", bytes);
            rig.icons.icon_load(30, 30, 0, 1, "SHORT");
            EXPECT_EQ(rig.icons.icon_w1(), 0);
            EXPECT_EQ(rig.icons.icon_h1(), 0);
            EXPECT_EQ(rig.count_set(0, 0, 639, 349), 0);
        }
    }

    // Each case gives a header of w1 and h1 (size minus one). A width of 640 or a height of 350
    // still fits the screen; one pixel more in either does not, and neither does 0xFFFF. The load
    // goes to the clipboard, so its width is checked too.
    TEST_F(IconsTest, IconLargerThanTheScreenIsNotDrawn)
    {
        struct Case {
            int w1;
            int h1;
            bool drawn;
        };
        for (const Case c : { Case { 639, 0, true }, Case { 0, 349, true }, Case { 640, 0, false },
                 Case { 0, 350, false }, Case { 0xFFFF, 0xFFFF, false } }) {
            SCOPED_TRACE(::testing::Message() << c.w1 << "x" << c.h1);
            rig.device.cleardevice();
            // The clipboard is emptied so that its width afterwards reflects this case's load
            // alone.
            rig.icons.clipboard_forget(true);
            // Header and rows of colour 15; an oversize icon's rows are never
            // read, so it gets only a few.
            std::vector<uint8_t> bytes { static_cast<uint8_t>(c.w1 & 0xFF), static_cast<uint8_t>(c.w1 >> 8),
                static_cast<uint8_t>(c.h1 & 0xFF), static_cast<uint8_t>(c.h1 >> 8) };
            // A fitting icon gets all h1 + 1 rows. An oversize one gets two rows, since none of
            // them should be read.
            const int rows = c.drawn ? c.h1 + 1 : 2;
            // The width is capped at 640, so the 0xFFFF case builds rows the width of the screen
            // rather than of 65536 pixels.
            bytes.resize(4 + static_cast<size_t>(icon_row_bytes(std::min(c.w1 + 1, 640)) * rows), 0xFF);
            // The file is removed first, so each case starts with a new file holding only its own
            // bytes.
            rig.files.remove("ICONS\\BIG.ICN");
            rig.add_file("ICONS\\BIG.ICN", bytes);
            rig.icons.icon_load(0, 0, 0, 1, "BIG");
            EXPECT_EQ(rig.count_set(0, 0, 639, 349) > 0, c.drawn);
            EXPECT_EQ(rig.icons.clip_width() > 0, c.drawn);
            // Even an icon that is not drawn reports the size its header gave, for example 0xFFFF
            // by 0xFFFF.
            EXPECT_EQ(rig.icons.icon_w1(), c.w1);
            EXPECT_EQ(rig.icons.icon_h1(), c.h1);
        }
    }

    // The file system is made to fail reads partway through a good 16 x 10 icon. The load must
    // stop without drawing past what it got, and without filling the clipboard.
    TEST_F(IconsTest, FailingReadsEndTheLoadQuietly)
    {
        rig.add_icon("ICONS\\A.ICN", 16, 10);
        int reads = 0;
        // Only reads fail, and only from the fifth read on: the first four succeed and every later
        // one fails.
        rig.files.fail_io = [&reads](storage::testing::MemoryFileSystem::Io io) {
            return io == storage::testing::MemoryFileSystem::Io::read && ++reads > 4;
        };
        rig.icons.icon_load(0, 0, 0, 1, "A");
        // The two header words and two rows came through.
        EXPECT_TRUE(rig.shows(0, 0, 16, 2));
        EXPECT_EQ(rig.count_set(0, 2, 639, 349), 0);
        // Not every row arrived, so the clipboard keeps no image.
        EXPECT_EQ(rig.icons.clip_width(), 0);
    }

    // Forty files of random bytes are loaded at random positions. No pixel may land outside the
    // rectangle from (x, y) to (x + w1, y + h1), where w1 and h1 are the size the load reports.
    // Nothing may reach page 1.
    TEST_F(IconsTest, ArbitraryBytesDrawOnlyInsideTheRectangleTheirHeaderGives)
    {
        // Small headers, so that random rows fit the screen and get drawn.
        uint32_t seed = 12345;
        // A fixed-seed linear congruential generator, so every run sees the same bytes and a
        // failure repeats.
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<uint8_t>(seed >> 16);
        };
        int drawn = 0;
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(round);
            rig.device.cleardevice();
            rig.device.pages()[1].pixels.fill(0);
            // Lengths run from 0 to 255 * 3 = 765 bytes, so some files are too short even for a
            // header.
            std::vector<uint8_t> bytes(static_cast<size_t>(next()) * 3);
            for (uint8_t& b : bytes)
                b = next();
            // Zeroing the high bytes of width and height keeps w1 and h1 below 256. With x below
            // 256 too, x + w1 is at most 510 and always inside the 640-pixel width.
            if (bytes.size() > 3) {
                bytes[1] = 0;
                bytes[3] = 0;
            }
            rig.files.remove("ICONS\\JUNK.ICN");
            rig.add_file("ICONS\\JUNK.ICN", bytes);
            const int x = next();
            const int y = next();
            // The third argument cycles through 0 to 4. The fourth is 0, so this is not a
            // clipboard load.
            rig.icons.icon_load(x, y, round % 5, 0, "JUNK");
            const int x1 = x + rig.icons.icon_w1();
            const int y1 = y + rig.icons.icon_h1();
            int outside = 0;
            for (int py = 0; py < 350; ++py)
                for (int px = 0; px < 640; ++px)
                    outside += (px < x || px > x1 || py < y || py > y1) && rig.at(px, py) != 0 ? 1 : 0;
            EXPECT_EQ(outside, 0);
            drawn += rig.count_set(0, 0, 639, 349) > 0 ? 1 : 0;
            // Page 1 was zeroed at the start of the round, so all 640 * 350 of its pixels must
            // still be 0.
            EXPECT_EQ(std::count(rig.device.pages()[1].pixels.begin(), rig.device.pages()[1].pixels.end(), 0),
                640 * 350);
        }
        // The property held where there was something to hold it for.
        EXPECT_GE(drawn, 10);
    }

    // A negative x or y stops the load for an existing icon and for a missing one alike: no
    // picture and no missing-icon box, and the clipboard stays empty.
    TEST_F(IconsTest, NegativePositionLoadsNothing)
    {
        rig.add_icon("ICONS\\A.ICN", 4, 4);
        for (const auto& [x, y] : { std::pair { -1, 0 }, std::pair { 0, -1 } }) {
            rig.icons.icon_load(x, y, 0, 1, "A");
            rig.icons.icon_load(x, y, 0, 1, "MISSING");
        }
        EXPECT_EQ(rig.count_set(0, 0, 639, 349), 0);
        EXPECT_EQ(rig.icons.clip_width(), 0);
    }

    // Only BTN.ICN exists, so the hot name falls back to it. Each colour is inverted within four
    // bits, for example pattern colour 1 becomes ~1 & 15 = 14.
    TEST_F(IconsTest, HotIconWithoutItsFileShowsTheNormalIconInverted)
    {
        rig.add_icon("ICONS\\BTN.ICN", 9, 5);
        rig.icons.icon_load(5, 5, 0, 1, "BTN.HIC");
        EXPECT_TRUE(rig.shows(5, 5, 9, 5, [](int x, int y) { return ~pattern_colour(x, y) & 15; }));
        // The clipboard width is the icon's full width of 9, not the header's width - 1 of 8.
        EXPECT_EQ(rig.icons.clip_width(), 9);

        // With its own file the hot icon is shown as it is.
        rig.add_icon("ICONS\\BTN.HIC", 9, 5);
        rig.icons.icon_load(50, 5, 0, 0, "BTN.HIC");
        EXPECT_TRUE(rig.shows(50, 5, 9, 5));
    }

    // The viewport, colour, fill, line style, position and text window are all set away from the
    // rig's defaults. That way, restoring them after the missing-icon box can be seen in every
    // field.
    TEST_F(IconsTest, MissingIconShowsItsBoxAndPutsTheStateBack)
    {
        rig.device.setviewport(10, 10, 600, 300, true);
        rig.device.setcolor(3);
        rig.device.setfillstyle(5, 2);
        rig.device.setlinestyle(graphics::kCenterLine, 0, 3);
        rig.device.moveto(17, 19);
        rig.window.textwin_set_font(0);
        rig.window.textwin_define(2, 3, 20, 10);
        rig.window.textwin_set_attribute(0x1E);
        DrawingStateRecord before;
        // The state is captured before the load so that each field can be compared after it.
        rig.drawing.drawing_state_save(before, false);

        rig.icons.icon_load(70, 80, 0, 0, "NOPE");
        // A missing icon reports a fixed size of 100 by 32 (size minus one), which is the 101 x 33
        // box.
        EXPECT_EQ(rig.icons.icon_w1(), 100);
        EXPECT_EQ(rig.icons.icon_h1(), 32);
        // The box sits at absolute (70, 80), whatever the viewport, and is 101
        // x 33 pixels: every pixel of it is coloured, none around it.
        EXPECT_EQ(rig.count_set(70, 80, 170, 112), 101 * 33);
        // Four 10-pixel bands around the box, above, below, left and right, must be blank, so the
        // box does not spill over its edge.
        EXPECT_EQ(rig.count_set(60, 70, 180, 79) + rig.count_set(60, 113, 180, 122)
                + rig.count_set(60, 80, 69, 112) + rig.count_set(171, 80, 180, 112),
            0);
        int red = 0;
        int border = 0;
        int text = 0;
        // Tallies the three colours the test names red, border and text over the whole box.
        for (int y = 80; y <= 112; ++y)
            for (int x = 70; x <= 170; ++x) {
                red += rig.at(x, y) == 4 ? 1 : 0;
                border += rig.at(x, y) == 10 ? 1 : 0;
                text += rig.at(x, y) == 15 ? 1 : 0;
            }
        EXPECT_GT(red, 0);
        // A dotted outline: part of the edge only.
        EXPECT_GT(border, 0);
        EXPECT_LT(border, 2 * (101 + 33));
        EXPECT_GT(text, 0);

        // A second capture, compared field by field with the first, shows that drawing the box put
        // every setting back.
        DrawingStateRecord after;
        rig.drawing.drawing_state_save(after, false);
        EXPECT_EQ(after.view.left, before.view.left);
        EXPECT_EQ(after.view.bottom, before.view.bottom);
        EXPECT_EQ(after.colour, before.colour);
        EXPECT_EQ(after.fill.pattern, before.fill.pattern);
        EXPECT_EQ(after.fill.colour, before.fill.colour);
        EXPECT_EQ(after.line.style, before.line.style);
        EXPECT_EQ(after.line.thickness, before.line.thickness);
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.text_window, before.text_window);
    }

    // The box at (520, 300) reaches x = 620. The long name's text must be cut off rather than
    // wrapped onto rows above the box or scrolling the screen.
    TEST_F(IconsTest, MissingIconTextStaysOnItsRowsNearTheScreenEdge)
    {
        rig.icons.icon_load(520, 300, 0, 0, "AVERYLONGICONNAMETHATRUNSOFF.ICN");
        // Cut at the screen's right edge: nothing wrapped onto the next rows
        // or scrolled the screen.
        EXPECT_EQ(rig.count_set(0, 0, 639, 299), 0);
        EXPECT_EQ(rig.count_set(0, 0, 519, 349), 0);
        EXPECT_GT(rig.count_set(520, 300, 620, 332), 0);
    }

    // The fourth argument is the clipboard flag. With -1, a missing icon draws nothing; with 1, it
    // draws its box. In both cases the clipboard, filled beforehand, is emptied.
    TEST_F(IconsTest, MissingIconForTheClipboardDrawsNothingAndEmptiesIt)
    {
        struct Case {
            const char* name;
            int to_clipboard;
            bool box;
        };
        for (const Case c : { Case { "GONE", -1, false }, Case { "GONE.HIC", -1, false },
                 Case { "GONE", 1, true }, Case { "GONE.HIC", 1, true } }) {
            SCOPED_TRACE(::testing::Message() << c.name << " " << c.to_clipboard);
            rig.device.cleardevice();
            rig.paint(0, 0, 4, 4);
            // The 4 x 4 painted block is copied to the clipboard, so its width is nonzero before
            // the load.
            rig.icons.clipboard_get(0, 0, 3, 3, true);
            // The screen is cleared so that only pixels drawn by the load are counted.
            rig.device.cleardevice();
            rig.icons.icon_load(200, 200, 0, c.to_clipboard, c.name);
            EXPECT_EQ(rig.icons.clip_width(), 0);
            // The box is exactly 101 x 33 set pixels at (200, 200); the next line requires the
            // rest of the screen to be blank when there is no box.
            EXPECT_EQ(rig.count_set(200, 200, 300, 232) == 101 * 33, c.box);
            EXPECT_EQ(rig.count_set(0, 0, 639, 349) == 0, !c.box);
        }
    }

} // namespace
} // namespace tavo::interactive::test
