// Small scenes with pixels known exactly: the viewport offset, a fill that
// stops at its border, the Bezier curve's vertices and end point, polygons.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "rip_level0_fixture.h"

namespace tavo::graphics::test {
namespace {

    // The same rig drawn directly with the device, for comparison.
    std::unique_ptr<RipRig> reference_rig()
    {
        auto r = std::make_unique<RipRig>();
        r->rip.rip_execute("*");
        return r;
    }

    TEST_F(RipLevel0Test, DrawingIsOffsetByTheViewportAndClippedToIt)
    {
        // Viewport (100,50)-(300,200).
        rig.run_commands({ "v2S1E8C5K", "c0F", "L00000A00", "X0005", "L5A005U00" });
        EXPECT_EQ(rig.row(50, 98, 112), "..FFFFFFFFFFF..");
        EXPECT_EQ(rig.at(100, 55), 15);
        EXPECT_EQ(rig.at(0, 0), 0);
        // 190 to 210 inside the viewport: cut at its right edge, x = 300.
        EXPECT_EQ(rig.row(50, 288, 302), "..FFFFFFFFFFF..");
        // Clearing the viewport clears only its rectangle.
        rig.run_commands({ "v0000HR9P", "c0E", "L00000000", "v2S1E8C5K", "E" });
        EXPECT_EQ(rig.at(0, 0), 14);
        EXPECT_EQ(rig.at(100, 50), 0);
        EXPECT_EQ(rig.device.getx(), 0);
    }

    TEST_F(RipLevel0Test, FloodFillStopsAtItsBorder)
    {
        // Outline (2,2)-(8,6) in white, a solid red fill from inside.
        rig.run_commands({ "*", "c0F", "R02020806", "S0104", "F05040F" });
        const std::vector<std::string> expected = {
            "...........",
            "...........",
            "..FFFFFFF..",
            "..F44444F..",
            "..F44444F..",
            "..F44444F..",
            "..FFFFFFF..",
            "...........",
        };
        EXPECT_EQ(rig.picture(0, 0, 10, 7), expected);
        EXPECT_EQ(rig.count_set(), 35);
    }

    TEST_F(RipLevel0Test, FloodFillOnItsBorderColourFillsNothing)
    {
        rig.run_commands({ "*", "c0F", "R02020806", "S0104", "F02020F" });
        EXPECT_EQ(rig.at(2, 2), 15);
        EXPECT_EQ(rig.at(5, 4), 0);
        // Seeded on a pixel of the border colour the fill does nothing,
        // whatever lies around it: the background here is border colour 0.
        rig.rip.rip_execute("F0A0A00");
        EXPECT_EQ(rig.at(10, 10), 0);
        EXPECT_EQ(rig.count_set(), 20);
    }

    TEST_F(RipLevel0Test, BezierVerticesFollowTheIntegerCurve)
    {
        // Control points (0,0) (0,30) (30,30) (30,0) in three segments:
        // X = ((0*3 + 0*i)*3 + 90 i^2)*3 - 60 i^3, over 27, truncated:
        // i = 1: 210/27 = 7, i = 2: 600/27 = 22; Y: 540/27 = 20 for both.
        rig.run_commands({ "*", "c0F", "Z0000000U0U0U0U0003" });

        auto ref = reference_rig();
        const std::array<Point, 4> vertices { { { 0, 0 }, { 7, 20 }, { 22, 20 }, { 30, 0 } } };
        ref->device.moveto(vertices[0].x, vertices[0].y);
        for (size_t i = 1; i < vertices.size(); ++i)
            ref->device.lineto(vertices[i].x, vertices[i].y);

        EXPECT_EQ(rig.device.pages()[0].pixels, ref->device.pages()[0].pixels);
        EXPECT_EQ(rig.device.getx(), 30);
        EXPECT_EQ(rig.device.gety(), 0);
    }

    TEST_F(RipLevel0Test, BezierSegmentCounts)
    {
        // One segment: the straight line from the first to the last point.
        rig.run_commands({ "*", "c0F", "Z0A0A50505050140A01" });
        auto straight = reference_rig();
        straight->device.line(10, 10, 40, 10);
        EXPECT_EQ(rig.device.pages()[0].pixels, straight->device.pages()[0].pixels);

        // Count 0: nothing drawn, the position stays.
        auto none = reference_rig();
        none->run_commands({ "c0F", "m0305", "Z0A0A50505050140A00" });
        EXPECT_EQ(none->count_set(), 0);
        EXPECT_EQ(none->device.getx(), 3);
        EXPECT_EQ(none->device.gety(), 5);

        // Counts above 128 are 128.
        auto many = reference_rig();
        many->run_commands({ "c0F", "Z0A0A50509010140AZZ" });
        auto max = reference_rig();
        max->run_commands({ "c0F", "Z0A0A50509010140A3K" });
        EXPECT_GT(max->count_set(), 0);
        EXPECT_EQ(many->device.pages()[0].pixels, max->device.pages()[0].pixels);
        EXPECT_EQ(many->device.getx(), 40);
        EXPECT_EQ(many->device.gety(), 10);
    }

    // With 128 segments the partial sums of the curve pass 2^31 for
    // coordinates across the screen; the wrapping arithmetic still lands
    // every vertex where exact arithmetic puts it.
    TEST_F(RipLevel0Test, BezierWithManySegmentsAcrossTheScreen)
    {
        // (0,349) (639,0) (0,0) (639,349), 128 segments.
        rig.run_commands({ "*", "c0F", "Z009PHR000000HR9P3K" });

        const std::array<int64_t, 4> xs { 0, 639, 0, 639 };
        const std::array<int64_t, 4> ys { 349, 0, 0, 349 };
        const int64_t n = 128;
        const auto exact = [n](const std::array<int64_t, 4>& v, int64_t i) {
            const int64_t m = n - i;
            // Bernstein form over n^3, truncated toward zero.
            return (v[0] * m * m * m + 3 * v[1] * i * m * m + 3 * v[2] * i * i * m + v[3] * i * i * i)
                / (n * n * n);
        };
        auto ref = reference_rig();
        ref->device.moveto(0, 349);
        for (int64_t i = 1; i < n; ++i)
            ref->device.lineto(static_cast<int>(exact(xs, i)), static_cast<int>(exact(ys, i)));
        ref->device.lineto(639, 349);
        EXPECT_EQ(rig.device.pages()[0].pixels, ref->device.pages()[0].pixels);
    }

    TEST_F(RipLevel0Test, PolygonsOpenClosedAndFilled)
    {
        // Triangle (0,0) (10,0) (10,10).
        auto open = reference_rig();
        open->run_commands({ "c0F", "l0300000A000A0A" });
        auto closed = reference_rig();
        closed->run_commands({ "c0F", "P0300000A000A0A" });
        auto filled = reference_rig();
        filled->run_commands({ "c0F", "S0102", "p0300000A000A0A" });

        EXPECT_EQ(open->at(5, 0), 15);
        EXPECT_EQ(open->at(10, 5), 15);
        EXPECT_EQ(open->at(5, 5), 0); // the closing edge is not drawn
        EXPECT_EQ(closed->at(5, 5), 15);
        EXPECT_EQ(filled->at(8, 3), 2); // inside
        EXPECT_EQ(filled->at(5, 5), 15); // the outline
        EXPECT_EQ(filled->at(2, 6), 0); // outside

        // One point: a single pixel. No points: nothing.
        auto point = reference_rig();
        point->run_commands({ "c0F", "P010505", "P00", "l00", "p00" });
        EXPECT_EQ(point->count_set(), 1);
        EXPECT_EQ(point->at(5, 5), 15);
    }

    TEST_F(RipLevel0Test, LineStyleFiveIsIgnored)
    {
        rig.run_commands({ "*", "=01000001", "=05000003" });
        EXPECT_EQ(rig.device.getlinesettings().style, 1);
        EXPECT_EQ(rig.device.getlinesettings().thickness, 1);
    }

} // namespace
} // namespace tavo::graphics::test
