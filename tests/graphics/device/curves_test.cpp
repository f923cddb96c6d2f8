// Circles, arcs, ellipses and slices.
#include "device_fixture.h"

namespace tavo::graphics::test {
namespace {

    using Picture = std::vector<std::string>;

    TEST_F(DeviceTest, CirclesAreShrunkVerticallyForTheTallPixels)
    {
        struct Case {
            int radius, y_radius;
        };
        for (const Case c :
            { Case { 0, 0 }, Case { 1, 0 }, Case { 10, 7 }, Case { 29, 22 }, Case { 100, 77 } }) {
            SCOPED_TRACE(c.radius);
            EXPECT_EQ(Device::aspect_y_radius(c.radius), c.y_radius);
        }
    }

    TEST_F(DeviceTest, CircleOfRadiusTen)
    {
        // The shape the reference pictures show for a circle of radius 10.
        dev().circle(10, 7, 10);
        EXPECT_EQ(picture(0, 0, 20, 14),
            (Picture {
                ".......FFFFFFF.......",
                "....FFF.......FFF....",
                "...F.............F...",
                "..F...............F..",
                ".F.................F.",
                "F...................F",
                "F...................F",
                "F...................F",
                "F...................F",
                "F...................F",
                ".F.................F.",
                "..F...............F..",
                "...F.............F...",
                "....FFF.......FFF....",
                ".......FFFFFFF.......",
            }));
    }

    TEST_F(DeviceTest, SmallEllipsesStepLikeTheReference)
    {
        struct Case {
            const char* what;
            int rx, ry;
            Picture expected;
        };
        const Case cases[] = {
            { "zero radius is drawn as radius one", 0, 0, { ".....", "..F..", ".F.F.", "..F..", "....." } },
            { "3 by 2", 3, 2, { "..FFF..", ".F...F.", "F.....F", ".F...F.", "..FFF.." } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            dev().cleardevice();
            const int half = static_cast<int>(c.expected[0].size()) / 2;
            const int rows = static_cast<int>(c.expected.size());
            dev().ellipse(half, rows / 2, 0, 360, c.rx, c.ry);
            EXPECT_EQ(picture(0, 0, 2 * half, rows - 1), c.expected);
        }
    }

    TEST_F(DeviceTest, NarrowEllipsesAreClosedOutlines)
    {
        // Both a tall and a flat ellipse must hold a fill inside them; the flat
        // one reaches only 35 pixels out at its middle row, as the reference
        // pictures draw it.
        struct Case {
            int rx, ry;
        };
        for (const Case c : { Case { 3, 7 }, Case { 36, 3 }, Case { 1, 12 }, Case { 60, 2 } }) {
            SCOPED_TRACE(testing::Message() << c.rx << "x" << c.ry);
            dev().cleardevice();
            dev().ellipse(100, 50, 0, 360, c.rx, c.ry);
            dev().setfillstyle(kSolidFill, 2);
            dev().floodfill(100, 50, 15);
            EXPECT_EQ(at(100, 50), 2);
            EXPECT_EQ(at(0, 0), 0);
            EXPECT_LT(count_set(), (2 * c.rx + 3) * (2 * c.ry + 3));
        }
        dev().cleardevice();
        dev().ellipse(100, 50, 0, 360, 36, 3);
        EXPECT_EQ(at(135, 50), 15);
        EXPECT_EQ(at(136, 50), 0);
        EXPECT_EQ(at(65, 50), 15);
    }

    TEST_F(DeviceTest, ArcEndPointsAreRoundedDown)
    {
        // 29 cos 36 = 23.46 and 22 sin 36 = 12.93: the start is (+23, -12) from
        // the centre, the end at 216 degrees (-24, +13).
        dev().arc(100, 100, 36, 216, 29);
        const ArcCoords ends = dev().getarccoords();
        EXPECT_EQ(ends.x, 100);
        EXPECT_EQ(ends.x_start, 123);
        EXPECT_EQ(ends.y_start, 88);
        EXPECT_EQ(ends.x_end, 76);
        EXPECT_EQ(ends.y_end, 113);
    }

    TEST_F(DeviceTest, ArcsCoverOnlyTheirAngles)
    {
        dev().ellipse(50, 50, 0, 90, 20, 10);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (at(x, y) == 0)
                    continue;
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_GE(x, 50);
                EXPECT_LE(y, 50);
            }
        }
        EXPECT_EQ(at(70, 50), 15);
        EXPECT_EQ(at(50, 40), 15);
        // Crossing 3 o'clock: from 315 to 45 degrees.
        dev().cleardevice();
        dev().ellipse(50, 50, 315, 45, 20, 10);
        EXPECT_EQ(at(70, 50), 15);
        EXPECT_EQ(at(30, 50), 0);
        EXPECT_EQ(at(50, 40), 0);
    }

    TEST_F(DeviceTest, ArcEndingWhereItStartsDrawsNothing)
    {
        // The reference picture shows no point for such an arc; its end
        // points are still reported.
        dev().ellipse(127, 123, 278, 278, 78, 41);
        EXPECT_EQ(count_set(), 0);
        const ArcCoords ends = dev().getarccoords();
        EXPECT_EQ(ends.x_start, 137);
        EXPECT_EQ(ends.y_start, 164);
        EXPECT_EQ(ends.x_end, 137);
        EXPECT_EQ(ends.y_end, 164);
        // A whole turn is still a whole ellipse.
        dev().ellipse(127, 123, 0, 360, 78, 41);
        EXPECT_GT(count_set(), 0);
    }

    TEST_F(DeviceTest, ThickCirclesAreChainsOfThickLines)
    {
        // The chain through the points of every degree meets 12 o'clock in a
        // single point whose upper copy stands alone above the curve.
        dev().setlinestyle(kSolidLine, 0, 3);
        dev().circle(50, 50, 10);
        EXPECT_EQ(row(42, 44, 56), "......F......");
        EXPECT_EQ(row(43, 44, 56), "FFFFFFFFFFFF.");
        EXPECT_EQ(row(41, 40, 60), ".....................");
    }

    TEST_F(DeviceTest, FilledEllipseHasItsOutlineInTheDrawingColour)
    {
        dev().setcolor(14);
        dev().setfillstyle(kSolidFill, 1);
        dev().fillellipse(50, 50, 10, 5);
        EXPECT_EQ(row(50, 39, 61), ".E1111111111111111111E.");
        EXPECT_EQ(at(50, 45), 14);
        EXPECT_EQ(at(50, 46), 1);
        EXPECT_EQ(at(50, 44), 0);
    }

    TEST_F(DeviceTest, SlicesTakeTheirAnglesInIncreasingOrder)
    {
        dev().setfillstyle(kSolidFill, 2);
        dev().pieslice(50, 50, 90, 0, 20);
        const std::vector<uint8_t> reversed(dev().pages()[0].pixels.begin(), dev().pages()[0].pixels.end());
        dev().cleardevice();
        dev().pieslice(50, 50, 0, 90, 20);
        EXPECT_TRUE(std::equal(reversed.begin(), reversed.end(), dev().pages()[0].pixels.begin()));
        // The quarter to the upper right is filled, the rest is not.
        EXPECT_EQ(at(55, 45), 2);
        EXPECT_EQ(at(45, 45), 0);
        EXPECT_EQ(at(55, 55), 0);
        // Radii in the drawing colour.
        EXPECT_EQ(at(60, 50), 15);
        EXPECT_EQ(at(50, 40), 15);
    }

    TEST_F(DeviceTest, EmptySliceLeavesOnlyItsCentre)
    {
        dev().sector(50, 50, 72, 72, 29, 29);
        EXPECT_EQ(at(50, 50), 15);
        EXPECT_EQ(count_set(), 1);
    }

    TEST_F(DeviceTest, ThickSliceOutlineChainsItsOutlinePoints)
    {
        // Near the top of a tall slice the outline steps diagonally; each
        // diagonal link is a level thick line, so the row below the top is
        // nine pixels wide, as the reference picture shows.
        dev().setlinestyle(kSolidLine, 0, 3);
        dev().sector(100, 100, 36, 144, 10, 29);
        EXPECT_EQ(row(72, 94, 106), "..FFFFFFFFF..");
        // The same on its side, near 9 o'clock.
        dev().cleardevice();
        dev().sector(100, 100, 36, 324, 29, 10);
        EXPECT_EQ(at(72, 96), 15);
        EXPECT_EQ(at(72, 104), 15);
    }

    TEST_F(DeviceTest, SliceFillStaysInsideTheRadiusToItsEnd)
    {
        // The radius to 144 degrees runs from (100, 100) to (91, 83); the fill
        // must not show to its left.
        dev().setcolor(10);
        dev().setfillstyle(kSolidFill, 2);
        dev().sector(100, 100, 36, 144, 10, 29);
        for (int y = 84; y < 100; ++y) {
            SCOPED_TRACE(y);
            int x = 80;
            while (at(x, y) == 0)
                ++x;
            EXPECT_EQ(at(x, y), 10);
        }
    }

    TEST_F(DeviceTest, CurvesAreClippedToTheViewport)
    {
        dev().setviewport(10, 10, 29, 29, true);
        dev().circle(10, 10, 15);
        EXPECT_EQ(row(9, 0, 40), std::string(41, '.'));
        EXPECT_EQ(at(9, 20), 0);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                if (x < 10 || x > 29 || y < 10 || y > 29) {
                    SCOPED_TRACE(testing::Message() << x << "," << y);
                    EXPECT_EQ(at(x, y), 0);
                }
            }
        }
        EXPECT_GT(count_set(), 0);
    }

} // namespace
} // namespace tavo::graphics::test
