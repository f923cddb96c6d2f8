// Bars, filled polygons and flood fills, plain and with patterns.
#include "device_fixture.h"

namespace tavo::graphics::test {
namespace {

    using Picture = std::vector<std::string>;

    TEST_F(DeviceTest, BarFillsItsRectangleWithoutAnOutline)
    {
        dev().setcolor(14);
        dev().setfillstyle(kSolidFill, 3);
        dev().bar(5, 2, 2, 1); // corners in any order
        EXPECT_EQ(picture(0, 0, 7, 3), (Picture { "........", "..3333..", "..3333..", "........" }));
    }

    TEST_F(DeviceTest, EmptyPatternFillsWithColourZero)
    {
        dev().setfillstyle(kSolidFill, 3);
        dev().bar(0, 0, 4, 0);
        dev().setfillstyle(kEmptyFill, 3);
        dev().bar(1, 0, 3, 0);
        EXPECT_EQ(row(0, 0, 4), "3...3");
    }

    TEST_F(DeviceTest, PatternsAreLaidOnTheScreenGrid)
    {
        // Light slash: row r has bit r set counting from the right. Inside a
        // viewport at (3,5) the pattern still follows screen coordinates.
        dev().setviewport(3, 5, 30, 30, true);
        dev().setfillstyle(3, 2);
        dev().bar(0, 0, 7, 7);
        for (int sy = 5; sy <= 12; ++sy) {
            for (int sx = 3; sx <= 10; ++sx) {
                SCOPED_TRACE(testing::Message() << sx << "," << sy);
                const bool set = (kFillPatterns[3][sy & 7] >> (7 - (sx & 7))) & 1;
                EXPECT_EQ(at(sx, sy), set ? 2 : 0);
            }
        }
    }

    TEST_F(DeviceTest, UserPatternTakesTheTopBitAsTheLeftmostPixel)
    {
        dev().setfillpattern(FillPattern { 0x81, 0x42, 0, 0, 0, 0, 0, 0 }, 6);
        EXPECT_EQ(dev().getfillsettings().pattern, kUserFill);
        dev().bar(0, 0, 9, 1);
        EXPECT_EQ(picture(0, 0, 9, 1), (Picture { "6......66.", ".6....6..6" }));
    }

    TEST_F(DeviceTest, FillpolyFillsThenOutlines)
    {
        dev().setcolor(15);
        dev().setfillstyle(kSolidFill, 4);
        const Point square[] = { { 2, 2 }, { 6, 2 }, { 6, 6 }, { 2, 6 } };
        dev().fillpoly(square);
        EXPECT_EQ(picture(1, 1, 7, 7),
            (Picture { ".......", ".FFFFF.", ".F444F.", ".F444F.", ".F444F.", ".FFFFF.", "......." }));
    }

    TEST_F(DeviceTest, FillpolyInColourZeroDrawsNoOutlineAndLeavesOutTheLowestRow)
    {
        // On white, a square and a slanted quadrilateral in drawing colour 0.
        // No black outline pixel shows, not where the fill covers the edge
        // nor where it does not reach; the lowest row (flat edge and corners)
        // keeps the background.
        dev().setfillstyle(kSolidFill, 15);
        dev().bar(0, 0, 30, 20);
        dev().setcolor(0);
        dev().setfillstyle(kSolidFill, 4);
        const Point square[] = { { 2, 2 }, { 6, 2 }, { 6, 6 }, { 2, 6 } };
        dev().fillpoly(square);
        EXPECT_EQ(picture(1, 1, 7, 7),
            (Picture { "FFFFFFF", "F44444F", "F44444F", "F44444F", "F44444F", "FFFFFFF", "FFFFFFF" }));
        // The left edge from (24,2) down to (8,10) is mostly horizontal: its
        // line pixels reach left of where the fill starts on each row.
        const Point slanted[] = { { 24, 2 }, { 28, 2 }, { 28, 10 }, { 8, 10 } };
        dev().fillpoly(slanted);
        for (int y = 0; y <= 20; ++y) {
            SCOPED_TRACE(y);
            for (int x = 7; x <= 30; ++x)
                EXPECT_NE(at(x, y), 0) << x;
        }
        EXPECT_EQ(row(10, 7, 29), std::string(23, 'F'));
        EXPECT_EQ(at(20, 9), 4);
    }

    TEST_F(DeviceTest, FillpolyFillsBetweenEdgeCrossingsOnly)
    {
        // A step: the flat edge from (22,7) to (12,7) is the bottom of the
        // right part but not the lowest row. Rows take each slanted or
        // upright edge from its top down to just above its bottom, so the
        // step's row is filled only left of the edge going down from (12,7).
        dev().setfillstyle(kSolidFill, 15);
        dev().bar(0, 0, 30, 20);
        dev().setcolor(0);
        dev().setfillstyle(kSolidFill, 4);
        const Point step[] = { { 2, 2 }, { 22, 2 }, { 22, 7 }, { 12, 7 }, { 12, 12 }, { 2, 12 } };
        dev().fillpoly(step);
        EXPECT_EQ(row(2, 1, 23), "F" + std::string(21, '4') + "F"); // the top flat edge
        EXPECT_EQ(row(6, 1, 23), "F" + std::string(21, '4') + "F");
        EXPECT_EQ(row(7, 1, 23), "F" + std::string(11, '4') + std::string(11, 'F'));
        EXPECT_EQ(row(12, 1, 23), std::string(23, 'F'));
    }

    TEST_F(DeviceTest, FillpolyOutlineInAnotherColourCoversTheLowestRow)
    {
        // The fill leaves out the lowest row; a dashed outline in colour 2
        // shows the gaps there, while the rows above are filled up to it.
        dev().setcolor(2);
        dev().setlinestyle(kDottedLine, 0, kNormalWidth);
        dev().setfillstyle(kSolidFill, 4);
        const Point square[] = { { 0, 0 }, { 15, 0 }, { 15, 6 }, { 0, 6 } };
        dev().fillpoly(square);
        EXPECT_EQ(at(7, 5), 4);
        const std::string bottom = row(6, 1, 14);
        EXPECT_EQ(bottom.find('4'), std::string::npos) << bottom;
        EXPECT_NE(bottom.find('2'), std::string::npos) << bottom;
        EXPECT_NE(bottom.find('.'), std::string::npos) << bottom;
    }

    TEST_F(DeviceTest, PolygonEdgesAreTruncatedTowardTheirUpperEnd)
    {
        // The edge from (0,0) down to (3,8) crosses row 4 at x = 1.5; the fill
        // starts at 1, the outline (rounded) at 2, so the fill shows left of it.
        dev().setcolor(15);
        dev().setfillstyle(kSolidFill, 4);
        const Point triangle[] = { { 0, 0 }, { 9, 8 }, { 3, 8 } };
        dev().fillpoly(triangle);
        EXPECT_EQ(at(1, 4), 4);
        EXPECT_EQ(at(2, 4), 15);
        EXPECT_EQ(at(0, 4), 0);
    }

    TEST_F(DeviceTest, FloodFillStopsAtTheBorderColour)
    {
        dev().rectangle(1, 1, 8, 6);
        dev().setfillstyle(kSolidFill, 2);
        dev().floodfill(4, 3, 15);
        EXPECT_EQ(picture(0, 0, 9, 7),
            (Picture {
                "..........",
                ".FFFFFFFF.",
                ".F222222F.",
                ".F222222F.",
                ".F222222F.",
                ".F222222F.",
                ".FFFFFFFF.",
                "..........",
            }));
    }

    TEST_F(DeviceTest, FloodFillPassesOtherColoursButNotTheBorder)
    {
        dev().rectangle(0, 0, 9, 4);
        dev().setcolor(7);
        dev().line(5, 1, 5, 3); // another colour is no border
        dev().setfillstyle(kSolidFill, 3);
        dev().floodfill(2, 2, 15);
        EXPECT_EQ(row(2, 0, 9), "F33333333F");
    }

    TEST_F(DeviceTest, PatternFloodFillDoesNotLeakOrStopEarly)
    {
        // The pattern paints the border colour inside the region and colour 0
        // elsewhere; because the region is found before painting, neither the
        // painted border pixels nor the cleared ones change what is filled.
        dev().rectangle(10, 10, 30, 20);
        dev().setfillpattern(FillPattern { 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55 }, 15);
        dev().floodfill(20, 15, 15);
        for (int y = 11; y <= 19; ++y) {
            for (int x = 11; x <= 29; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_EQ(at(x, y), ((x + y) % 2 == 0) ? 15 : 0);
            }
        }
        EXPECT_EQ(row(9, 0, 40), std::string(41, '.'));
        EXPECT_EQ(row(21, 0, 40), std::string(41, '.'));
        EXPECT_EQ(at(9, 15), 0);
        EXPECT_EQ(at(31, 15), 0);
    }

    TEST_F(DeviceTest, FloodFillFromABorderPixelDoesNothing)
    {
        dev().rectangle(1, 1, 8, 6);
        dev().setfillstyle(kSolidFill, 2);
        dev().floodfill(1, 3, 15);
        EXPECT_EQ(count_set(), 24);
    }

    TEST_F(DeviceTest, FloodFillThroughGaps)
    {
        // A gap inside a border lets the fill through; a gap in the first or
        // last column of the clip area does not, as in the reference pictures.
        struct Case {
            const char* what;
            int gap_x;
            bool leaks;
        };
        for (const Case c : { Case { "middle", 5, true }, Case { "first column", 0, false },
                 Case { "last column", 9, false } }) {
            SCOPED_TRACE(c.what);
            dev().cleardevice();
            dev().setviewport(0, 0, 9, 9, true);
            for (int x = 0; x <= 9; ++x) {
                if (x != c.gap_x)
                    dev().putpixel(x, 5, 15);
            }
            dev().setfillstyle(kSolidFill, 1);
            dev().floodfill(4, 2, 15);
            EXPECT_EQ(at(4, 4), 1);
            EXPECT_EQ(at(4, 7), c.leaks ? 1 : 0);
            EXPECT_EQ(at(c.gap_x, 5), c.leaks ? 1 : 0);
            // Never outside the viewport.
            EXPECT_EQ(at(10, 2), 0);
        }
    }

    // The ends of each run are looked for several pixels at a time: borders
    // at every place within such a group, runs shorter and longer than one,
    // and a post in the middle that the fill must go around.
    TEST_F(DeviceTest, FloodFillFindsBordersAtEveryPlaceInARow)
    {
        for (int left = 16; left < 32; ++left) {
            for (const int width : { 2, 3, 9, 17, 40 }) {
                SCOPED_TRACE(testing::Message() << "left " << left << " width " << width);
                dev().cleardevice();
                dev().setcolor(15);
                dev().rectangle(left, 1, left + width, 7);
                if (width > 8)
                    dev().line(left + width / 2, 3, left + width / 2, 5);
                dev().setfillstyle(kSolidFill, 2);
                dev().floodfill(left + 1, 2, 15);
                const int post = width > 8 ? 3 : 0;
                EXPECT_EQ(count_set(), 2 * (width + 1) + 2 * 5 + post + (width - 1) * 5 - post);
                EXPECT_EQ(row(4, left - 1, left + 1), ".F2");
                EXPECT_EQ(row(4, left + width - 1, left + width + 1), "2F.");
            }
        }
    }

    TEST_F(DeviceTest, FloodFillOfALargeRegionUsesNoRecursion)
    {
        dev().setfillstyle(kSolidFill, 9);
        dev().floodfill(320, 175, 15);
        EXPECT_EQ(count_set(), kWidth * kHeight);
    }

} // namespace
} // namespace tavo::graphics::test
