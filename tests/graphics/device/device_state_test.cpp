// Device state: palette, viewport and its refusals, styles, pages, defaults.
#include "device_fixture.h"

namespace tavo::graphics::test {
namespace {

    TEST_F(DeviceTest, StartsWithTheDefaultPaletteAndWhiteDrawing)
    {
        EXPECT_EQ(dev().getpalette(), kDefaultPalette);
        EXPECT_EQ(dev().getcolor(), 15);
        EXPECT_EQ(dev().getfillsettings().pattern, kSolidFill);
        EXPECT_EQ(dev().getfillsettings().colour, 15);
        EXPECT_EQ(dev().getlinesettings().style, kSolidLine);
        EXPECT_EQ(dev().getlinesettings().thickness, 1);
        EXPECT_EQ(dev().getwritemode(), WriteMode::copy);
        EXPECT_EQ(count_set(), 0);
    }

    // Index 3 is inside the palette and takes 63, while 16 and -1 lie outside it, so the palette
    // expected afterwards differs from the default only at index 3.
    TEST_F(DeviceTest, SetPaletteChangesOneEntryAndIgnoresEntriesOutOfRange)
    {
        dev().setpalette(3, 63);
        dev().setpalette(16, 1);
        dev().setpalette(-1, 1);
        platform::Palette expected = kDefaultPalette;
        expected[3] = 63;
        EXPECT_EQ(dev().getpalette(), expected);
    }

    TEST_F(DeviceTest, SetAllPaletteKeepsEntriesWithTheTopBitSet)
    {
        // Entries count down from 63 (63, 62, 61, ...), so every accepted entry differs from its
        // neighbours; entries 2 and 9 get the top bit set (0x80 and 0xFF), and the loop expects
        // only those two positions to keep their default value.
        std::array<uint8_t, 16> entries {};
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = static_cast<uint8_t>(63 - i);
        entries[2] = 0x80;
        entries[9] = 0xFF;
        dev().setallpalette(entries);
        const platform::Palette& palette = dev().getpalette();
        for (size_t i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            if (i == 2 || i == 9)
                EXPECT_EQ(palette[i], kDefaultPalette[i]);
            else
                EXPECT_EQ(palette[i], 63 - i);
        }
    }

    TEST_F(DeviceTest, ViewportRefusalsKeepTheOldViewport)
    {
        // This first viewport must be accepted so that each refused case below can be checked
        // against the known rectangle (10, 20) to (100, 200).
        ASSERT_TRUE(dev().setviewport(10, 20, 100, 200, true));
        struct Case {
            const char* what;
            int left, top, right, bottom;
        };
        // The screen runs from 0 to 639 across and 0 to 349 down, so a right of 640 or a bottom of
        // 350 lies one past its edge; a left past the right or a top below the bottom is refused
        // as well.
        const Case cases[] = {
            { "negative left", -1, 0, 10, 10 },
            { "negative top", 0, -1, 10, 10 },
            { "right off the screen", 0, 0, 640, 10 },
            { "bottom off the screen", 0, 0, 10, 350 },
            { "inverted across", 20, 0, 10, 10 },
            { "inverted down", 0, 20, 10, 10 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_FALSE(dev().setviewport(c.left, c.top, c.right, c.bottom, true));
            const ViewSettings view = dev().getviewsettings();
            EXPECT_EQ(view.left, 10);
            EXPECT_EQ(view.top, 20);
            EXPECT_EQ(view.right, 100);
            EXPECT_EQ(view.bottom, 200);
        }
        // A single pixel and the whole screen are both fine.
        EXPECT_TRUE(dev().setviewport(5, 5, 5, 5, true));
        // The whole screen is accepted with clipping off, and the clip flag reads back exactly as
        // it was given.
        EXPECT_TRUE(dev().setviewport(0, 0, 639, 349, false));
        EXPECT_FALSE(dev().getviewsettings().clip);
    }

    TEST_F(DeviceTest, SettingAViewportHomesThePosition)
    {
        // The position is moved away from the corner first, so reading (0, 0) afterwards shows
        // that setviewport reset it rather than leaving it in place.
        dev().moveto(7, 8);
        dev().setviewport(1, 1, 50, 50, true);
        EXPECT_EQ(dev().getx(), 0);
        EXPECT_EQ(dev().gety(), 0);
    }

    TEST_F(DeviceTest, ClearViewportClearsOnlyTheViewportAndKeepsFillSettings)
    {
        // The bar in colour 4 covers screen pixels 0 to 20, and the viewport is 5 to 9, so
        // clearing it leaves a ring of 4s around an empty square; fill style 7 in colour 2, set
        // after the bar, must survive the clear, and the position set by moveto(3, 3) is reset to
        // (0, 0).
        dev().setfillstyle(kSolidFill, 4);
        dev().bar(0, 0, 20, 20);
        dev().setviewport(5, 5, 9, 9, true);
        dev().setfillstyle(7, 2);
        dev().moveto(3, 3);
        dev().clearviewport();
        EXPECT_EQ(row(4, 3, 11), "444444444");
        EXPECT_EQ(row(5, 3, 11), "44.....44");
        EXPECT_EQ(row(9, 3, 11), "44.....44");
        EXPECT_EQ(row(10, 3, 11), "444444444");
        EXPECT_EQ(dev().getfillsettings().pattern, 7);
        EXPECT_EQ(dev().getfillsettings().colour, 2);
        EXPECT_EQ(dev().getx(), 0);
        EXPECT_EQ(dev().gety(), 0);
    }

    TEST_F(DeviceTest, StyleRefusalsKeepThePreviousSettings)
    {
        // Dashed style with thickness 3 is accepted first; style 5 and thickness 4 are each
        // refused, so the dashed, thick setting remains.
        dev().setlinestyle(kDashedLine, 0, 3);
        dev().setlinestyle(5, 0, 1); // no such style
        dev().setlinestyle(kSolidLine, 0, 4); // too thick
        EXPECT_EQ(dev().getlinesettings().style, kDashedLine);
        EXPECT_EQ(dev().getlinesettings().thickness, 3);

        // Pattern 9 in colour 3 is accepted; patterns 12 and -1 are refused along with their
        // colours.
        dev().setfillstyle(9, 3);
        dev().setfillstyle(12, 5);
        dev().setfillstyle(-1, 5);
        EXPECT_EQ(dev().getfillsettings().pattern, 9);
        EXPECT_EQ(dev().getfillsettings().colour, 3);

        // Mode 1 selects exclusive-or, and mode 2 is refused, so exclusive-or stays in force.
        dev().setwritemode(1);
        dev().setwritemode(2);
        EXPECT_EQ(dev().getwritemode(), WriteMode::exclusive_or);
    }

    TEST_F(DeviceTest, UserLinePatternIsKeptOnlyWithStyleFour)
    {
        // The pattern 0x1234 is stored together with kUserLine; the later dotted style passes
        // 0xFFFF, yet the stored pattern stays 0x1234.
        dev().setlinestyle(kUserLine, 0x1234, 1);
        dev().setlinestyle(kDottedLine, 0xFFFF, 1);
        EXPECT_EQ(dev().getlinesettings().pattern, 0x1234);
    }

    TEST_F(DeviceTest, DrawingGoesToTheActivePageAndTheVisualPageIsShown)
    {
        // With page 1 active, putpixel and getpixel both go to page 1 while page 0 stays blank;
        // the visual page only changes what visible() returns.
        dev().setactivepage(1);
        dev().putpixel(3, 4, 9);
        EXPECT_EQ(dev().pages()[1].get(3, 4), 9);
        EXPECT_EQ(dev().pages()[0].get(3, 4), 0);
        EXPECT_EQ(dev().getpixel(3, 4), 9);
        dev().setvisualpage(1);
        EXPECT_EQ(dev().visible().get(3, 4), 9);
        // Only pages 0 and 1 exist, so page 2 is refused and page 1 stays active.
        dev().setactivepage(2); // no such page
        EXPECT_EQ(dev().active_page(), 1);
    }

    TEST_F(DeviceTest, GraphDefaultsRestoresSettingsButNotPixels)
    {
        // Every setting is changed before graphdefaults; the pixel at (0, 0) inside the viewport
        // lands on screen pixel (10, 10) and must still be there once the settings go back to
        // their defaults.
        dev().setpalette(0, 9);
        dev().setcolor(3);
        dev().setviewport(10, 10, 20, 20, false);
        dev().setfillpattern(FillPattern { 1, 2, 3, 4, 5, 6, 7, 8 }, 6);
        dev().setwritemode(1);
        dev().moveto(5, 5);
        dev().putpixel(0, 0, 7);
        dev().graphdefaults();
        EXPECT_EQ(dev().getpalette(), kDefaultPalette);
        EXPECT_EQ(dev().getcolor(), 15);
        EXPECT_EQ(dev().getviewsettings().right, kMaxX);
        EXPECT_TRUE(dev().getviewsettings().clip);
        EXPECT_EQ(dev().getfillsettings().pattern, kSolidFill);
        EXPECT_EQ(dev().getfillpattern(), (FillPattern { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }));
        EXPECT_EQ(dev().getwritemode(), WriteMode::copy);
        EXPECT_EQ(dev().getx(), 0);
        EXPECT_EQ(at(10, 10), 7);
    }

    TEST_F(DeviceTest, InitgraphClearsBothPages)
    {
        // One pixel is set on each page; closegraph followed by initgraph must blank both pages
        // and make page 0 active again.
        dev().putpixel(1, 1, 5);
        dev().setactivepage(1);
        dev().putpixel(2, 2, 5);
        dev().closegraph();
        EXPECT_FALSE(dev().in_graphics());
        EXPECT_EQ(dev().initgraph(), kGraphOk);
        EXPECT_TRUE(dev().in_graphics());
        EXPECT_EQ(dev().active_page(), 0);
        EXPECT_EQ(dev().pages()[0].get(1, 1), 0);
        EXPECT_EQ(dev().pages()[1].get(2, 2), 0);
    }

    TEST_F(DeviceTest, PixelsAreViewportRelativeAndClipped)
    {
        // The viewport is 10 by 10, so (0, 0) and (9, 9) map to its screen corners (100, 50) and
        // (109, 59); x values of 10 and -1 fall outside it and are dropped, which leaves two
        // pixels set.
        dev().setviewport(100, 50, 109, 59, true);
        dev().putpixel(0, 0, 1);
        dev().putpixel(9, 9, 2);
        dev().putpixel(10, 5, 3); // right of the viewport
        dev().putpixel(-1, 5, 3); // left of it
        EXPECT_EQ(at(100, 50), 1);
        EXPECT_EQ(at(109, 59), 2);
        EXPECT_EQ(dev().getpixel(9, 9), 2);
        EXPECT_EQ(count_set(), 2);
        // Without clipping only the screen's edge limits drawing.
        dev().setviewport(100, 50, 109, 59, false);
        // With clipping off, (10, 5) lands at screen (110, 55) outside the viewport, while x =
        // -200 maps to screen x = -100, which is off the screen, so only one more pixel appears.
        dev().putpixel(10, 5, 3);
        dev().putpixel(-200, 5, 3);
        EXPECT_EQ(at(110, 55), 3);
        EXPECT_EQ(count_set(), 3);
    }

    TEST_F(DeviceTest, GetpixelOffTheScreenReadsZero)
    {
        // The bar fills every pixel with 15, so any 0 read below must come from reading off the
        // screen; (639, 349) is the last pixel on the screen and reads 15.
        dev().setfillstyle(kSolidFill, 15);
        dev().bar(0, 0, kMaxX, kMaxY);
        EXPECT_EQ(dev().getpixel(-1, 0), 0);
        EXPECT_EQ(dev().getpixel(640, 0), 0);
        EXPECT_EQ(dev().getpixel(0, 350), 0);
        EXPECT_EQ(dev().getpixel(639, 349), 15);
    }

} // namespace
} // namespace tavo::graphics::test
