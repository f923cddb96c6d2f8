// The outline points of round figures and the points at whole degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "graphics/device/ellipse_points.h"

namespace tavo::graphics::test {
namespace {

    // The largest x of the outline on a row (y counted upward from the centre
    // as a positive number).
    int row_reach(const std::vector<Point>& outline, int row)
    {
        // Starting at -1 marks a row that the outline never reaches; outline y grows downward, so
        // the row above the centre is matched as -row.
        int reach = -1;
        for (const Point& p : outline) {
            if (p.y == -row)
                reach = std::max(reach, p.x);
        }
        return reach;
    }

    TEST(RoundOutline, IsAClosedSymmetricCurveWithinItsRadii)
    {
        // Radii run up to 32767, the largest value a 16-bit signed int can hold.
        for (const int radius : { 1, 2, 3, 7, 10, 29, 57, 164, 315, 1295, 32767 }) {
            SCOPED_TRACE(radius);
            // aspect_y_radius gives 0 for a radius of 1, so 1 is used here instead.
            const int y_radius = Device::aspect_y_radius(radius) == 0 ? 1 : Device::aspect_y_radius(radius);
            const std::vector<Point> outline = round_outline(radius, y_radius);
            ASSERT_FALSE(outline.empty());
            std::set<std::pair<int, int>> points;
            int max_x = 0;
            int max_y = 0;
            for (size_t i = 0; i < outline.size(); ++i) {
                const Point& p = outline[i];
                // The index wraps with the modulo, so the last point is also checked against the
                // first and the curve must close.
                const Point& next = outline[(i + 1) % outline.size()];
                // Neighbours touch, so that a fill inside cannot leak out.
                ASSERT_LE(std::max(std::abs(next.x - p.x), std::abs(next.y - p.y)), 1) << i;
                // insert reports false when the point is already in the set, which catches an
                // outline that visits a point twice.
                ASSERT_TRUE(points.insert({ p.x, p.y }).second) << "repeated point " << i;
                max_x = std::max(max_x, std::abs(p.x));
                max_y = std::max(max_y, std::abs(p.y));
            }
            // Each point needs its mirror images across both axes.
            for (const auto& [x, y] : points) {
                ASSERT_TRUE(points.contains({ -x, y }));
                ASSERT_TRUE(points.contains({ x, -y }));
            }
            // The outline reaches exactly its radii, at (radius, 0) and at the top point (0,
            // -y_radius).
            EXPECT_EQ(max_x, radius);
            EXPECT_EQ(max_y, y_radius);
            EXPECT_TRUE(points.contains({ radius, 0 }));
            EXPECT_TRUE(points.contains({ 0, -y_radius }));
        }
    }

    TEST(RoundOutline, RowsReachAsFarAsInTheReferencePictures)
    {
        // Rows near the top of circles as the reference screenshots show
        // them: large circles are flatter there than the ellipse of their two
        // radii, small ones are not.
        struct Case {
            int radius, row, reach;
        };
        // Pairs of adjacent rows near the top: for radius 315, row 244 reaches x = 28 and the row
        // just below reaches 40.
        const Case cases[] = {
            { 315, 244, 28 },
            { 315, 243, 40 },
            { 164, 127, 18 },
            { 164, 126, 27 },
            { 57, 44, 9 },
            { 57, 43, 15 },
            { 24, 18, 5 },
            { 10, 7, 3 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.radius << " row " << c.row);
            const int y_radius = Device::aspect_y_radius(c.radius);
            EXPECT_EQ(row_reach(round_outline(c.radius, y_radius), c.row), c.reach);
            // From radius 57 upward, the plain ellipse reaches less far on the same row, so
            // round_outline must produce a different curve there.
            if (c.radius >= 57) {
                EXPECT_LT(row_reach(ellipse_outline(c.radius, y_radius), c.row), c.reach);
            }
        }
    }

    TEST(RoundOutline, SmallCirclesTakeTheReferenceCorners)
    {
        struct Case {
            int radius;
            std::vector<Point> quadrant; // x >= 0, y <= 0
        };
        const Case cases[] = {
            { 3, { { 3, 0 }, { 2, -1 }, { 1, -2 }, { 0, -2 } } },
            // Both the row and the column of the turn take a point.
            { 7,
                { { 7, 0 }, { 7, -1 }, { 6, -2 }, { 6, -3 }, { 5, -3 }, { 4, -4 }, { 3, -4 }, { 2, -5 },
                    { 1, -5 }, { 0, -5 } } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.radius);
            std::vector<Point> quadrant;
            // Points are kept in the order the outline gives them, so both the points and their
            // order are compared, from (radius, 0) up to the top.
            for (const Point& p : round_outline(c.radius, Device::aspect_y_radius(c.radius))) {
                if (p.x >= 0 && p.y <= 0)
                    quadrant.push_back(p);
            }
            ASSERT_EQ(quadrant.size(), c.quadrant.size());
            for (size_t i = 0; i < quadrant.size(); ++i) {
                EXPECT_EQ(quadrant[i].x, c.quadrant[i].x) << i;
                EXPECT_EQ(quadrant[i].y, c.quadrant[i].y) << i;
            }
        }
    }

    TEST(RoundOutline, OtherRadiiGiveThePlainEllipse)
    {
        struct Case {
            int rx, ry;
        };
        // None of these vertical radii is the one aspect_y_radius gives for 10, which is 7, so
        // round_outline must match ellipse_outline point for point; a vertical radius of 0 is
        // included.
        for (const Case c : { Case { 10, 0 }, Case { 10, 4 }, Case { 10, 11 } }) {
            SCOPED_TRACE(testing::Message() << c.rx << " by " << c.ry);
            const std::vector<Point> round = round_outline(c.rx, c.ry);
            const std::vector<Point> plain = ellipse_outline(c.rx, c.ry);
            ASSERT_EQ(round.size(), plain.size());
            for (size_t i = 0; i < round.size(); ++i) {
                EXPECT_EQ(round[i].x, plain[i].x);
                EXPECT_EQ(round[i].y, plain[i].y);
            }
        }
    }

    TEST(AnglePoint, UsesSineAndCosineHeldInFractionsOf32768)
    {
        struct Case {
            const char* what;
            int angle_deg, rx, ry;
            Point expected;
        };
        // Positive y lies below the centre: 12 o'clock is (0, -50), and 340 degrees and -20
        // degrees both give (344, 98).
        const Case cases[] = {
            { "axes", 0, 100, 50, { 100, 0 } },
            { "12 o'clock", 90, 100, 50, { 0, -50 } },
            { "9 o'clock", 180, 100, 50, { -100, 0 } },
            { "6 o'clock", 270, 100, 50, { 0, 50 } },
            { "exact halves stay exact", 30, 100, 100, { 86, -50 } },
            { "exact halves stay exact", 60, 100, 100, { 50, -86 } },
            // 367 cos 19 = 347.005, but the cosine held as 30982 / 32768 gives
            // 346.99: the reference's thick circle passes through 346.
            { "cut fraction", 19, 367, 284, { 346, -92 } },
            // 234 sin 32 = 124.001; held as 17364 / 32768 it is 123.998.
            { "cut fraction", 32, 303, 234, { 256, -123 } },
            { "below the centre, rounded down before the sign turns", 340, 367, 284, { 344, 98 } },
            { "negative angles", -20, 367, 284, { 344, 98 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ": " << c.angle_deg);
            const Point p = angle_point(c.angle_deg, c.rx, c.ry);
            EXPECT_EQ(p.x, c.expected.x);
            EXPECT_EQ(p.y, c.expected.y);
        }
    }

} // namespace
} // namespace tavo::graphics::test
