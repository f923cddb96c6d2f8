// Straight lines: rounding, direction, styles, thickness, write modes and
// clipping, on small pictures in the screen's top left corner.
#include "device_fixture.h"

namespace tavo::graphics::test {
namespace {

    using Picture = std::vector<std::string>;

    TEST_F(DeviceTest, LinesRoundHalvesTowardTheirLowerEnd)
    {
        // Lines are drawn downward; where the ideal line passes exactly between
        // two pixels the one nearer the lower end is taken. A line going down
        // to the right and one going up to the right are therefore not mirror
        // images of each other.
        struct Case {
            const char* what;
            int x0, y0, x1, y1;
            Picture expected;
        };
        const Case cases[] = {
            { "down right", 0, 0, 4, 2, { "F....", ".FF..", "...FF" } },
            { "same line given backwards", 4, 2, 0, 0, { "F....", ".FF..", "...FF" } },
            { "up right", 0, 2, 4, 0, { "....F", "..FF.", "FF..." } },
            { "steep", 0, 0, 2, 4, { "F....", ".F...", ".F...", "..F..", "..F.." } },
            { "single point", 2, 1, 2, 1, { ".....", "..F..", "....." } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            dev().cleardevice();
            dev().line(c.x0, c.y0, c.x1, c.y1);
            EXPECT_EQ(picture(0, 0, 4, static_cast<int>(c.expected.size()) - 1), c.expected);
            EXPECT_EQ(row(static_cast<int>(c.expected.size()), 0, 5), "......");
        }
    }

    TEST_F(DeviceTest, LineStylesLayTheirLowBitFirstFromTheStartOfTheLine)
    {
        struct Case {
            const char* what;
            int style;
            uint16_t pattern;
            int x0, x1;
            const char* expected;
        };
        const Case cases[] = {
            { "dotted", kDottedLine, 0, 0, 6, "..FF..F" },
            { "dotted, level line drawn from its first point", kDottedLine, 0, 6, 0, "F..FF.." },
            { "dashed", kDashedLine, 0, 0, 11, "...FFFFF...F" },
            { "centre", kCenterLine, 0, 0, 15, "...FFFF...FFFFFF" },
            { "user pattern repeats every 16", kUserLine, 0x0003, 0, 17, "FF..............FF" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            dev().cleardevice();
            dev().setlinestyle(c.style, c.pattern, 1);
            dev().line(c.x0, 0, c.x1, 0);
            EXPECT_EQ(row(0, 0, 17).substr(0, std::string(c.expected).size()), c.expected);
        }
    }

    TEST_F(DeviceTest, SteepStyledLinesStartAtTheirUpperEnd)
    {
        dev().setlinestyle(kDottedLine, 0, 1);
        dev().line(0, 6, 0, 0);
        std::string column;
        for (int y = 0; y <= 6; ++y)
            column += at(0, y) ? 'F' : '.';
        EXPECT_EQ(column, "..FF..F");
    }

    TEST_F(DeviceTest, ThickLinesAreThreeLinesAcrossTheirMajorAxis)
    {
        dev().setlinestyle(kSolidLine, 0, 3);
        dev().line(2, 2, 5, 2);
        dev().line(9, 1, 9, 4);
        EXPECT_EQ(picture(0, 0, 11, 5),
            (Picture { "............", "..FFFF..FFF.", "..FFFF..FFF.", "..FFFF..FFF.", "........FFF.",
                "............" }));
    }

    TEST_F(DeviceTest, ExclusiveOrLinesUndoThemselves)
    {
        dev().setfillstyle(kSolidFill, 5);
        dev().bar(0, 0, 3, 0);
        dev().setwritemode(1);
        dev().line(2, 0, 6, 0);
        EXPECT_EQ(row(0, 0, 7), "55AAFFF.");
        dev().line(2, 0, 6, 0);
        EXPECT_EQ(row(0, 0, 7), "5555....");
        // Single pixels are always copied.
        dev().putpixel(0, 0, 1);
        EXPECT_EQ(at(0, 0), 1);
    }

    TEST_F(DeviceTest, RectangleAndPolylines)
    {
        dev().rectangle(1, 1, 4, 3);
        const Point zigzag[] = { { 6, 1 }, { 8, 3 }, { 10, 1 } };
        dev().drawpoly(zigzag);
        EXPECT_EQ(picture(0, 0, 11, 4),
            (Picture { "............", ".FFFF.F...F.", ".F..F..F.F..", ".FFFF...F...", "............" }));
    }

    TEST_F(DeviceTest, LinetoAndLinerelMoveThePosition)
    {
        dev().moveto(1, 1);
        dev().lineto(3, 1);
        dev().linerel(0, 2);
        EXPECT_EQ(dev().getx(), 3);
        EXPECT_EQ(dev().gety(), 3);
        EXPECT_EQ(picture(0, 0, 4, 4), (Picture { ".....", ".FFF.", "...F.", "...F.", "....." }));
        dev().line(0, 0, 4, 0); // line leaves the position alone
        EXPECT_EQ(dev().getx(), 3);
    }

    TEST_F(DeviceTest, LinesAreClippedAtEveryViewportEdge)
    {
        struct Case {
            const char* what;
            int x0, y0, x1, y1;
            Point first_inside, last_inside, first_outside;
        };
        // Viewport (10,10)-(19,19); line coordinates are viewport-relative.
        const Case cases[] = {
            { "left", -5, 3, 4, 3, { 10, 13 }, { 14, 13 }, { 9, 13 } },
            { "right", 5, 3, 14, 3, { 15, 13 }, { 19, 13 }, { 20, 13 } },
            { "top", 3, -5, 3, 4, { 13, 10 }, { 13, 14 }, { 13, 9 } },
            { "bottom", 3, 5, 3, 14, { 13, 15 }, { 13, 19 }, { 13, 20 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            dev().cleardevice();
            dev().setviewport(10, 10, 19, 19, true);
            dev().line(c.x0, c.y0, c.x1, c.y1);
            dev().setviewport(0, 0, kMaxX, kMaxY, true);
            EXPECT_EQ(at(c.first_inside.x, c.first_inside.y), 15);
            EXPECT_EQ(at(c.last_inside.x, c.last_inside.y), 15);
            EXPECT_EQ(at(c.first_outside.x, c.first_outside.y), 0);
            EXPECT_EQ(count_set(), 5);
        }
    }

    TEST_F(DeviceTest, AClippedLineIsDrawnFromItsCutEnd)
    {
        // The end outside the viewport is moved onto the edge, its new y found
        // from that end and truncated: (19,5) becomes (9,3), and the line is then
        // drawn from (0,0) to (9,3). Unclipped it would pass through (9,2).
        dev().setviewport(0, 0, 9, 9, true);
        dev().line(0, 0, 19, 5);
        EXPECT_EQ(at(9, 3), 15);
        EXPECT_EQ(at(9, 2), 0);
        EXPECT_EQ(at(10, 3), 0);
        EXPECT_EQ(count_set(), 10);
    }

    TEST_F(DeviceTest, LinesWithoutClippingStopAtTheScreenEdge)
    {
        dev().setviewport(630, 0, 639, 9, false);
        dev().line(0, 0, 30, 0);
        EXPECT_EQ(at(639, 0), 15);
        EXPECT_EQ(count_set(), 10);
    }

} // namespace
} // namespace tavo::graphics::test
