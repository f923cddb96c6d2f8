/*
 * These tests check TextDrawer by drawing text on a Device and reading back the pixels of page 0,
 * either as a bounding box with a pixel count or as a picture of "." and "#" rows. Bitmap text
 * uses the default font. Stroked text uses a font image from build_chr that is registered in
 * memory, or loaded through a MemoryFileSystem. Because that file system records every path
 * opened, the tests can check file names and how often fonts are loaded. gtest builds a fresh
 * fixture for each test, so each test starts with an initialised device and default text settings.
 */
#include "graphics/device/text/text_drawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/text/chr_builder.h"
#include "graphics/text/memory_files.h"

namespace tavo::graphics {
namespace {

    using testing::build_chr;
    using testing::l_shape_font;
    using testing::MemoryFileSystem;

    // A bounding box together with its lit-pixel count. The defaults (0,0)-(-1,-1) with 0 pixels
    // are what lit() returns for a blank page.
    struct Box {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
        int count = 0;
        bool operator==(const Box&) const = default;
    };

    // Lets gtest print a Box when an EXPECT_EQ on boxes fails.
    std::ostream& operator<<(std::ostream& out, const Box& b)
    {
        return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ") " << b.count
                   << " px";
    }

    class TextDrawerTest : public ::testing::Test {
    protected:
        TextDrawerTest() { device->initgraph(); }

        // The lit pixels of page 0, in screen coordinates.
        Box lit() const
        {
            // The minimums start at the screen size and the maximums at -1, so the first lit pixel
            // sets all four edges.
            Box box { kWidth, kHeight, -1, -1, 0 };
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (device->pages()[0].get(x, y) == 0)
                        continue;
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
            }
            // A blank page gives the default Box rather than the inverted starting box, so tests
            // can compare against Box {}.
            return box.count == 0 ? Box {} : box;
        }

        // A screen rectangle as rows of "." (colour 0) and "#".
        std::vector<std::string> picture(int left, int top, int right, int bottom) const
        {
            // Both corners are inclusive, and any non-zero colour prints as "#".
            std::vector<std::string> rows;
            for (int y = top; y <= bottom; ++y) {
                std::string row;
                for (int x = left; x <= right; ++x)
                    row += device->pages()[0].get(x, y) == 0 ? '.' : '#';
                rows.push_back(row);
            }
            return rows;
        }

        void clear() { device->cleardevice(); }

        // Members are built in declaration order, so the device and the file system exist before
        // text takes a reference and a pointer to them.
        std::unique_ptr<Device> device = std::make_unique<Device>();
        MemoryFileSystem files;
        TextDrawer text { *device, &files };
    };

    // cp437 block characters make bitmap text easy to check by hand.
    constexpr char kFull[] = "\xDB";
    constexpr char kUpperHalf[] = "\xDF";
    constexpr char kLeftHalf[] = "\xDD";

    TEST_F(TextDrawerTest, BitmapGlyphHangsFromItsTopLeft)
    {
        device->setcolor(14);
        text.outtextxy(3, 2, kUpperHalf);
        const std::vector<std::string> expected = {
            ".............",
            ".............",
            "...########..",
            "...########..",
            "...########..",
            "...########..",
            ".............",
            ".............",
        };
        // The upper-half glyph's cell spans x 3-10 and y 2-9 from its top-left corner, but only
        // its top four rows, y 2-5, are lit.
        EXPECT_EQ(picture(0, 0, 12, 7), expected);
        // The glyph is drawn in the current colour, 14, not just as non-zero.
        EXPECT_EQ(device->pages()[0].get(3, 2), 14);
    }

    TEST_F(TextDrawerTest, BitmapSizesScaleEachPixel)
    {
        for (int size = 1; size <= 10; ++size) {
            SCOPED_TRACE(size);
            clear();
            text.settextstyle(kDefaultFont, kHorizDir, size);
            text.outtextxy(1, 1, kLeftHalf);
            // At size s the left-half glyph is 4s wide and 8s tall, starting at (1,1). For s = 3
            // that gives (1,1)-(12,24) with 4*3 * 8*3 = 288 pixels.
            EXPECT_EQ(lit(), (Box { 1, 1, 4 * size, 8 * size, 32 * size * size }));
            // Every bitmap character advances 8s, so three of them measure 24s.
            EXPECT_EQ(text.textwidth("abc"), 24 * size);
            EXPECT_EQ(text.textheight("abc"), 8 * size);
        }
    }

    TEST_F(TextDrawerTest, HorizontalJustification)
    {
        struct Case {
            int horiz;
            int vert;
            Box box;
        };
        // Two full cells (16 x 8) at (100, 100).
        const Case cases[] = {
            { kLeftText, kTopText, { 100, 100, 115, 107, 128 } },
            { kCenterText, kTopText, { 92, 100, 107, 107, 128 } },
            { kRightText, kTopText, { 84, 100, 99, 107, 128 } },
            { kLeftText, 1, { 100, 96, 115, 103, 128 } },
            { kLeftText, kBottomText, { 100, 92, 115, 99, 128 } },
            { kCenterText, 1, { 92, 96, 107, 103, 128 } },
        };
        // Horizontal centring moves the 16-pixel text left by 8, and right justification by 16, so
        // it ends at x 99. The vertical value 1 centres and moves it up 4; bottom justification
        // moves it up 8, so the last row is y 99.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.horiz) + "," + std::to_string(c.vert));
            clear();
            text.settextjustify(c.horiz, c.vert);
            text.outtextxy(100, 100, "\xDB\xDB");
            EXPECT_EQ(lit(), c.box);
        }
    }

    // Measured on reference screenshots: ten characters at (324, 36), left
    // and top justified, fill x 324 - 8n to 323 and y 36 to 36 + 80n - 1.
    TEST_F(TextDrawerTest, VerticalBitmapTextLiesLeftOfXAndBelowY)
    {
        for (int size = 1; size <= 3; ++size) {
            SCOPED_TRACE(size);
            clear();
            text.settextstyle(kDefaultFont, kVertDir, size);
            text.outtextxy(324, 36, "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB");
            // Vertical cells are 8s wide, ending at x 323, and each takes 8s rows down from y 36.
            // For s = 2 that is (308,36)-(323,195), with 10 * 16 * 16 = 2560 pixels.
            EXPECT_EQ(lit(), (Box { 324 - 8 * size, 36, 323, 36 + 80 * size - 1, 640 * size * size }));
        }
    }

    TEST_F(TextDrawerTest, VerticalGlyphsTurnAQuarterLeftAndReadUpward)
    {
        text.settextstyle(kDefaultFont, kVertDir, 1);
        // The first character is the lower one; a glyph's top rows lie on the
        // left and its left columns at the bottom.
        text.outtextxy(20, 10, std::string(kLeftHalf) + kUpperHalf);
        const std::vector<std::string> expected = {
            "............", // y 8
            "............",
            "..####......", // upper half: the left four columns, whole cell height
            "..####......", "..####......", "..####......", "..####......", "..####......", "..####......",
            "..####......",
            "............", // left half: the bottom four rows, whole cell width
            "............", "............", "............", "..########..", "..########..", "..########..",
            "..########..",
            "............", // y 26
        };
        // Both cells span x 12-19, left of x 20. The second character occupies y 10-17 and the
        // first y 18-25.
        EXPECT_EQ(picture(10, 8, 21, 26), expected);
    }

    TEST_F(TextDrawerTest, OuttextMovesOnlyForLeftHorizontalText)
    {
        struct Case {
            int direction;
            int horiz;
            int size;
            int expected_x;
        };
        // Only left-justified horizontal text moves the position, by the text width: "AB" is 16
        // wide at size 1, giving 26, and 32 wide at size 2, giving 42. The y coordinate never
        // changes.
        const Case cases[] = {
            { kHorizDir, kLeftText, 1, 26 },
            { kHorizDir, kLeftText, 2, 42 },
            { kHorizDir, kCenterText, 1, 10 },
            { kHorizDir, kRightText, 1, 10 },
            { kVertDir, kLeftText, 1, 10 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.horiz));
            text.settextstyle(kDefaultFont, c.direction, c.size);
            text.settextjustify(c.horiz, kTopText);
            device->moveto(10, 20);
            text.outtext("AB");
            EXPECT_EQ(device->getx(), c.expected_x);
            EXPECT_EQ(device->gety(), 20);
        }
    }

    TEST_F(TextDrawerTest, OuttextDrawsAtThePosition)
    {
        device->moveto(5, 6);
        text.outtext(kFull);
        text.outtext(kFull);
        // The first call moves the position to x 13, so the two cells cover x 5-20 with 2 * 64
        // pixels.
        EXPECT_EQ(lit(), (Box { 5, 6, 20, 13, 128 }));
    }

    TEST_F(TextDrawerTest, BitmapCharactersAreClippedWhole)
    {
        // Viewport 31 pixels wide: the fourth cell (24-31) does not fit.
        device->setviewport(10, 10, 40, 40, true);
        text.outtextxy(0, 0, "\xDB\xDB\xDB\xDB");
        // The cells end at viewport x 7, 15, 23 and 31. The viewport is x 0-30, so the last cell
        // is dropped and three cells of 64 pixels remain, at screen x 10-33.
        EXPECT_EQ(lit(), (Box { 10, 10, 33, 17, 192 }));

        clear();
        text.outtextxy(-4, 30, "\xDB\xDB"); // first cell starts left, second reaches below
        // The first cell starts at x -4, outside the viewport, and the second fits across but its
        // rows 30-37 pass the viewport's last row, 30, so nothing is drawn.
        EXPECT_EQ(lit(), Box {});
        text.outtextxy(-4, 0, "\xDB\xDB");
        // Only the second cell, at viewport x 4-11 (screen 14-21), fits.
        EXPECT_EQ(lit(), (Box { 14, 10, 21, 17, 64 }));

        // Without clipping only the screen limits them.
        clear();
        device->setviewport(10, 10, 40, 40, false);
        text.outtextxy(0, 0, "\xDB\xDB\xDB\xDB");
        // All four cells are drawn, reaching screen x 41 past the viewport's right edge.
        EXPECT_EQ(lit(), (Box { 10, 10, 41, 17, 256 }));
        clear();
        text.outtextxy(620, 0, "\xDB\xDB"); // the second cell would pass x 639
        // Viewport x 620 is screen x 630. The second cell would span 638-645, so it is dropped
        // whole.
        EXPECT_EQ(lit(), (Box { 630, 10, 637, 17, 64 }));
    }

    class StrokedTextTest : public TextDrawerTest {
    protected:
        StrokedTextTest()
        {
            // The number expected from registration is the one installuserfont gives the name
            // "TRIP".
            const auto image = build_chr(l_shape_font("TRIP"));
            EXPECT_EQ(text.registerfarbgifont(image), 1);
            device->setcolor(9);
        }
    };

    TEST_F(StrokedTextTest, BaselineHangsTheScaledAscentBelowY)
    {
        text.settextstyle(1, kHorizDir, 4); // factor 1
        text.outtextxy(20, 20, "A");
        const std::vector<std::string> expected = {
            "..........", // y 18
            "..........",
            "..#.......", // y 20: the capital line
            "..#.......",
            "..#.......",
            "..#.......",
            "..#.......",
            "..#.......",
            "..#.......",
            "..#.......",
            "..#.......",
            "..#.......",
            "..######..", // y 30: the baseline
            "..........",
        };
        // At size 4 the ascent is 10, so the baseline is at y 30. The stem is at x 20 and the base
        // stroke runs to x 25.
        EXPECT_EQ(picture(18, 18, 27, 31), expected);
        EXPECT_EQ(device->pages()[0].get(20, 20), 9);
    }

    TEST_F(StrokedTextTest, SizesScaleEveryCoordinateTruncated)
    {
        struct Case {
            int size;
            Box box; // of "A" at (20, 20)
            int width_aac;
            int height;
        };
        // The ascent 10 and the stroke to x 5 scaled: 3/5 -> 6 and 3,
        // 2/3 -> 6 and 3, 4/3 -> 13 and 6, 4 -> 40 and 20.
        const Case cases[] = {
            { 1, { 20, 20, 23, 26, 10 }, 4 + 4 + 2, 6 },
            { 2, { 20, 20, 23, 26, 10 }, 5 + 5 + 2, 6 },
            { 4, { 20, 20, 25, 30, 16 }, 20, 10 },
            { 5, { 20, 20, 26, 33, 20 }, 10 + 10 + 5, 13 },
            { 10, { 20, 20, 40, 60, 61 }, 80, 40 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.size);
            clear();
            text.settextstyle(1, kHorizDir, c.size);
            text.outtextxy(20, 20, "A");
            EXPECT_EQ(lit(), c.box);
            // Width is the sum of each character's truncated scaled width. At size 5, A is 8*4/3
            // -> 10 and C is 4*4/3 -> 5, giving 25 rather than 20*4/3 -> 26.
            EXPECT_EQ(text.textwidth("AAC"), c.width_aac);
            EXPECT_EQ(text.textheight("AAC"), c.height);
        }
    }

    TEST_F(StrokedTextTest, DescendersReachBelowTheBaseline)
    {
        text.settextstyle(1, kHorizDir, 4);
        text.outtextxy(20, 20, "B");
        // The descender stroke of "B" at x 21 runs from the baseline, y 30, down to y 33.
        EXPECT_EQ(lit(), (Box { 21, 30, 21, 33, 4 }));
    }

    TEST_F(StrokedTextTest, Justification)
    {
        struct Case {
            int horiz;
            int vert;
            Box box; // of "A" (width 8, ascent 10) at (50, 50)
        };
        // Centring moves the 8-wide glyph left by 4 and right justification by 8. Vertical value 1
        // raises the glyph by half the ascent, 5. Bottom justification puts the baseline at y 50.
        const Case cases[] = {
            { kLeftText, kTopText, { 50, 50, 55, 60, 16 } },
            { kCenterText, kTopText, { 46, 50, 51, 60, 16 } },
            { kRightText, kTopText, { 42, 50, 47, 60, 16 } }, { kLeftText, 1, { 50, 45, 55, 55, 16 } },
            { kLeftText, kBottomText, { 50, 40, 55, 50, 16 } }, // on the baseline
        };
        text.settextstyle(1, kHorizDir, 4);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.horiz) + "," + std::to_string(c.vert));
            clear();
            text.settextjustify(c.horiz, c.vert);
            text.outtextxy(50, 50, "A");
            EXPECT_EQ(lit(), c.box);
        }
    }

    // Measured on reference screenshots: a vertical stroked text has its
    // capital line at x + (top of capitals) and its baseline at x + ascent.
    TEST_F(StrokedTextTest, VerticalTextTurnsAQuarterLeft)
    {
        text.settextstyle(1, kVertDir, 4);
        text.outtextxy(100, 50, "AC");
        // Text width 12: the pen starts at y 62. The stem runs along y 62
        // from the capital line (x 100) to the baseline (x 110); the base
        // stroke runs up the baseline to y 57.
        const std::vector<std::string> expected = {
            "..............", // y 55
            "..............",
            "............#.", // y 57
            "............#.",
            "............#.",
            "............#.",
            "............#.",
            "..###########.", // y 62
            "..............",
        };
        // The pixels spanning x 98-111 and y 55-63 contain the whole turned glyph, plus a blank
        // margin.
        EXPECT_EQ(picture(98, 55, 111, 63), expected);
    }

    TEST_F(StrokedTextTest, OuttextAdvancesByTheScaledWidths)
    {
        text.settextstyle(1, kHorizDir, 1);
        device->moveto(0, 0);
        text.outtext("AAC");
        // At size 1, A advances 4 and C advances 2, so "AAC" ends at x 10.
        EXPECT_EQ(device->getx(), 10);
    }

    TEST_F(StrokedTextTest, StrokesIgnoreLineSettingsAndWriteMode)
    {
        device->setlinestyle(kDashedLine, 0, kThickWidth);
        device->setwritemode(1);
        text.settextstyle(1, kHorizDir, 4);
        text.outtextxy(20, 20, "A");
        text.outtextxy(20, 20, "A"); // exclusive-or would take it away again
        // The glyph survives the second draw, even though the write mode is exclusive-or. The
        // checks after it show that drawing text leaves the line style, thickness and write mode
        // unchanged.
        EXPECT_EQ(lit(), (Box { 20, 20, 25, 30, 16 }));
        EXPECT_EQ(device->getlinesettings().style, kDashedLine);
        EXPECT_EQ(device->getlinesettings().thickness, kThickWidth);
        EXPECT_EQ(device->getwritemode(), WriteMode::exclusive_or);
    }

    TEST_F(StrokedTextTest, StrokesAreClippedToTheViewport)
    {
        device->setviewport(0, 0, 22, 100, true);
        text.settextstyle(1, kHorizDir, 4);
        text.outtextxy(20, 20, "A");
        // With the right edge at x 22, the 11-pixel stem and the two base pixels at x 21-22
        // remain, 13 pixels in all.
        EXPECT_EQ(lit(), (Box { 20, 20, 22, 30, 13 }));
    }

    TEST_F(StrokedTextTest, CharactersOutsideTheFontAreSkipped)
    {
        text.settextstyle(1, kHorizDir, 4);
        // Characters the font lacks add no width and draw nothing, so only A's 8 counts.
        EXPECT_EQ(text.textwidth("xAx"), 8);
        text.outtextxy(20, 20, "xAx");
        EXPECT_EQ(lit(), (Box { 20, 20, 25, 30, 16 }));
    }

    TEST_F(TextDrawerTest, UnloadableFontsFallBackToTheBitmapFontAtSizeOne)
    {
        struct Case {
            int font;
            int direction;
            int size;
            TextSettings expected;
        };
        // Any font that cannot be had falls back to the bitmap font at size 1, and the requested
        // direction is kept. For the bitmap font, sizes are clamped to 1-10, and an unknown
        // direction, 2, becomes horizontal.
        const Case cases[] = {
            { 3, kVertDir, 5, { kDefaultFont, kVertDir, 1, kLeftText, kTopText } }, // no SANS.CHR
            { 11, kHorizDir, 4, { kDefaultFont, kHorizDir, 1, kLeftText, kTopText } }, // no such number
            { -2, kHorizDir, 3, { kDefaultFont, kHorizDir, 1, kLeftText, kTopText } },
            { 0, kHorizDir, 0, { kDefaultFont, kHorizDir, 1, kLeftText, kTopText } }, // size kept to 1-10
            { 0, kHorizDir, 15, { kDefaultFont, kHorizDir, 10, kLeftText, kTopText } },
            { 0, 2, 3, { kDefaultFont, kHorizDir, 3, kLeftText, kTopText } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.font);
            text.settextstyle(c.font, c.direction, c.size);
            const TextSettings got = text.gettextsettings();
            EXPECT_EQ(got.font, c.expected.font);
            EXPECT_EQ(got.direction, c.expected.direction);
            EXPECT_EQ(got.charsize, c.expected.charsize);
            // A null current font means the bitmap font is in use.
            EXPECT_EQ(text.current_font(), nullptr);
        }
        text.settextstyle(3, kHorizDir, 5);
        // A failed load sets kGraphFontNotFound, and a later successful settextstyle resets it to
        // 0.
        EXPECT_EQ(text.text_result(), kGraphFontNotFound);
        text.settextstyle(0, kHorizDir, 5);
        EXPECT_EQ(text.text_result(), 0);
    }

    TEST_F(TextDrawerTest, FontsLoadFromTheFontDirectory)
    {
        files.add("C:\\FONTS\\SANS.CHR", build_chr(l_shape_font("SANS")));
        // The directory has no trailing separator, and the opened path shows a backslash is added.
        text.set_font_dir("C:\\FONTS");
        text.settextstyle(3, kHorizDir, 4);
        EXPECT_EQ(text.gettextsettings().font, 3);
        EXPECT_EQ(text.gettextsettings().charsize, 4);
        ASSERT_NE(text.current_font(), nullptr);
        ASSERT_EQ(files.opened.size(), 1u);
        EXPECT_EQ(files.opened[0], "C:\\FONTS\\SANS.CHR");

        // Loaded once: selecting it again reads no file.
        text.settextstyle(0, kHorizDir, 1);
        text.settextstyle(3, kHorizDir, 2);
        // The font was cached on the first load, so switching back to it opens nothing.
        EXPECT_EQ(files.opened.size(), 1u);
        EXPECT_EQ(text.gettextsettings().font, 3);
    }

    TEST_F(TextDrawerTest, FontFileNames)
    {
        struct Case {
            const char* dir;
            const char* path;
        };
        const Case cases[] = {
            { "", "GOTH.CHR" },
            { "C:\\FONTS\\", "C:\\FONTS\\GOTH.CHR" },
            { "fonts/", "fonts/GOTH.CHR" },
            { "D:", "D:GOTH.CHR" },
        };
        // A separator is added only to a non-empty directory that does not already end in "\", "/"
        // or ":". No file exists here, so every case opens again, exactly once.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.dir);
            files.opened.clear();
            text.set_font_dir(c.dir);
            text.settextstyle(4, kHorizDir, 1);
            ASSERT_EQ(files.opened.size(), 1u);
            EXPECT_EQ(files.opened[0], c.path);
        }
    }

    TEST_F(TextDrawerTest, DamagedFontFileIsRefused)
    {
        auto image = build_chr(l_shape_font("GOTH"));
        image.resize(image.size() - 3);
        files.add("GOTH.CHR", image);
        text.settextstyle(4, kHorizDir, 6);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        EXPECT_EQ(text.gettextsettings().charsize, 1);
        text.outtextxy(0, 0, kFull); // drawn in the bitmap font
        // A file cut short by 3 bytes is rejected, and the text draws as one 8x8 bitmap cell.
        EXPECT_EQ(lit(), (Box { 0, 0, 7, 7, 64 }));
    }

    TEST_F(TextDrawerTest, AMissingFontIsLookedForAgain)
    {
        text.settextstyle(5, kHorizDir, 4);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        files.add("SCRI.CHR", build_chr(l_shape_font("SCRI")));
        // A failed lookup is not remembered, so the same request reads the newly added file.
        text.settextstyle(5, kHorizDir, 4);
        EXPECT_EQ(text.gettextsettings().font, 5);
    }

    TEST_F(TextDrawerTest, WithoutAFileSystemOnlyRegisteredFontsServe)
    {
        // This drawer has no file system, so numbered fonts cannot load from files. The registered
        // "BOLD" image takes the number 10, which installuserfont also gives that name.
        TextDrawer bare(*device);
        bare.settextstyle(1, kHorizDir, 4);
        EXPECT_EQ(bare.gettextsettings().font, kDefaultFont);
        EXPECT_EQ(bare.registerfarbgifont(build_chr(l_shape_font("BOLD"))), 10);
        bare.settextstyle(10, kHorizDir, 4);
        EXPECT_EQ(bare.gettextsettings().font, 10);
    }

    TEST_F(TextDrawerTest, InstallUserFontNumbers)
    {
        struct Case {
            const char* name;
            int number;
        };
        const Case cases[] = {
            { "TRIP", 1 },
            { "bold", 10 },
            { "EURO", 9 },
            { "ABCD", 11 },
            { "abcd", 11 },
            { "NEW2", 12 },
            { "", kGraphError },
            { "..\\X", kGraphError },
            { "TOOLONG", kGraphError },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Known names keep their fixed numbers in any case. New names take the next free
            // number from 11, and the same new name returns the same number again. Empty,
            // path-like and seven-letter names give kGraphError.
            EXPECT_EQ(text.installuserfont(c.name), c.number);
        }
        // The loop fills numbers 13 to kMaxFonts. After that, a new name is refused, but known
        // names still return their numbers.
        for (int n = 13; n <= kMaxFonts; ++n)
            EXPECT_EQ(text.installuserfont("F" + std::to_string(n)), n);
        EXPECT_EQ(text.installuserfont("MORE"), kGraphError);
        EXPECT_EQ(text.installuserfont("LITT"), 2); // known names still answer
    }

    TEST_F(TextDrawerTest, RegisterFromMemory)
    {
        // An unknown name in a registered image takes the next user number, 11, and
        // installuserfont then returns that same number.
        EXPECT_EQ(text.registerfarbgifont(build_chr(l_shape_font("ZZZZ"))), 11);
        EXPECT_EQ(text.installuserfont("ZZZZ"), 11);
        text.settextstyle(11, kHorizDir, 4);
        EXPECT_EQ(text.gettextsettings().font, 11);
        EXPECT_TRUE(files.opened.empty());

        auto damaged = build_chr(l_shape_font("SIMP"));
        // Changing the first byte makes the image invalid. Font 6 then has neither a registration
        // nor a file, so it falls back.
        damaged[0] = 'Q';
        EXPECT_EQ(text.registerfarbgifont(damaged), kGraphInvalidFont);
        text.settextstyle(6, kHorizDir, 4); // SIMP: not registered, no file
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
    }

    TEST_F(TextDrawerTest, DefaultsAndJustificationRefusals)
    {
        text.settextstyle(0, kVertDir, 7);
        text.settextjustify(kCenterText, 1);
        // A bad horizontal value rejects the whole call, so the vertical value is not applied
        // either. The -1 vertical value below is rejected the same way.
        text.settextjustify(3, kTopText); // refused whole
        text.settextjustify(kLeftText, -1);
        EXPECT_EQ(text.gettextsettings().horiz, kCenterText);
        EXPECT_EQ(text.gettextsettings().vert, 1);
        // text_defaults restores the font, direction, size and both justifications.
        text.text_defaults();
        const TextSettings s = text.gettextsettings();
        EXPECT_EQ(s.font, kDefaultFont);
        EXPECT_EQ(s.direction, kHorizDir);
        EXPECT_EQ(s.charsize, 1);
        EXPECT_EQ(s.horiz, kLeftText);
        EXPECT_EQ(s.vert, kTopText);
    }

} // namespace
} // namespace tavo::graphics
