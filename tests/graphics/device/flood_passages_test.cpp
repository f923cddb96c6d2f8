// Flood fills at narrow passages: a one-pixel step past the end of the run a
// fill came from leads on only into a small area.
#include "device_fixture.h"
#include "graphics/plain_region.h"

#include <utility>
#include <vector>

namespace tavo::graphics::test {
namespace {

    class FloodPassageTest : public DeviceTest {
    protected:
        std::vector<bool> plain_region(int x, int y, int border) const
        {
            return test::plain_region(device->pages()[device->active_page()].pixels, x, y, border);
        }

        // A room (rows 90-98, columns 197-211) over a corridor (row 99,
        // columns 196-260). The wall under the corridor (row 100) is closed
        // except for columns 195-197, so the corridor's left end, one pixel
        // past the room, is the only way out: into the whole lower screen,
        // or into a small pocket when pocket is set.
        void draw_room_over_gap(bool pocket)
        {
            dev().setcolor(15);
            dev().rectangle(196, 89, 212, 99); // room walls; row 99 is opened below
            dev().line(213, 98, 261, 98); // corridor ceiling
            dev().line(261, 98, 261, 100); // corridor end
            dev().line(195, 98, 195, 100); // corridor's left wall
            dev().setcolor(0);
            dev().line(196, 99, 260, 99); // the corridor itself
            dev().setcolor(15);
            dev().line(0, 100, 194, 100);
            dev().line(198, 100, 639, 100);
            if (pocket) {
                dev().rectangle(190, 100, 203, 110);
                dev().setcolor(0);
                dev().line(195, 100, 197, 100);
            }
        }
    };

    TEST_F(FloodPassageTest, AOneStepGapIntoALargeAreaStopsTheFillButOneIntoASmallAreaDoesNot)
    {
        struct Case {
            const char* what;
            bool pocket;
        };
        for (const Case c :
            { Case { "large area behind the gap", false }, Case { "small pocket behind the gap", true } }) {
            SCOPED_TRACE(c.what);
            dev().cleardevice();
            draw_room_over_gap(c.pocket);
            dev().setfillstyle(kSolidFill, 4);
            dev().floodfill(204, 94, 15);
            EXPECT_EQ(at(204, 94), 4); // the room
            EXPECT_EQ(at(250, 99), 4); // the corridor's far end
            EXPECT_EQ(at(196, 99), 4); // the step past the room belongs to the corridor
            EXPECT_EQ(at(196, 100), c.pocket ? 4 : 0);
            EXPECT_EQ(at(196, 105), c.pocket ? 4 : 0);
            EXPECT_EQ(at(320, 200), 0);
        }
    }

    TEST_F(FloodPassageTest, TheLimitIsTheAreaBehindTheStepWhicheverWayTheStepFaces)
    {
        // The room over a gap, with a closed pocket below the gap a little
        // smaller or a little larger than the limit, drawn as it is and
        // mirrored left to right, top to bottom and both: the rule is about
        // the size of what lies behind a one-pixel step, not about where a
        // scene put it or in which direction the fill meets it.
        struct Mirror {
            const char* what;
            bool x;
            bool y;
        };
        struct Pocket {
            const char* what;
            int width;
            int height;
            bool filled;
        };
        const int below_limit = kNarrowPassageArea * 9 / 10;
        const int above_limit = kNarrowPassageArea * 11 / 10;
        for (const Mirror m : { Mirror { "as drawn", false, false }, Mirror { "left to right", true, false },
                 Mirror { "top to bottom", false, true }, Mirror { "both", true, true } }) {
            for (const Pocket p : { Pocket { "below the limit", 100, below_limit / 100, true },
                     Pocket { "above the limit", 100, above_limit / 100, false } }) {
                SCOPED_TRACE(::testing::Message() << m.what << ", " << p.what);
                const auto fx = [&](int x) { return m.x ? kMaxX - x : x; };
                const auto fy = [&](int y) { return m.y ? kMaxY - y : y; };
                const auto line
                    = [&](int x0, int y0, int x1, int y1) { dev().line(fx(x0), fy(y0), fx(x1), fy(y1)); };
                dev().cleardevice();
                dev().setcolor(15);
                // The room over its corridor, as in draw_room_over_gap.
                line(196, 89, 212, 89);
                line(196, 89, 196, 98);
                line(212, 89, 212, 98);
                line(213, 98, 261, 98);
                line(261, 98, 261, 100);
                line(195, 98, 195, 100);
                line(0, 100, 194, 100);
                line(198, 100, 639, 100);
                // The pocket: p.width x p.height pixels under the gap.
                const int left = 150;
                const int right = left + p.width + 1;
                const int bottom = 100 + p.height + 1;
                line(left, 100, left, bottom);
                line(right, 100, right, bottom);
                line(left, bottom, right, bottom);
                dev().setfillstyle(kSolidFill, 4);
                dev().floodfill(fx(204), fy(94), 15);
                EXPECT_EQ(at(fx(204), fy(94)), 4); // the room
                EXPECT_EQ(at(fx(250), fy(99)), 4); // the corridor
                EXPECT_EQ(at(fx(196), fy(100)), p.filled ? 4 : 0); // the gap
                EXPECT_EQ(at(fx(left + 1), fy(bottom - 1)), p.filled ? 4 : 0); // the pocket's far corner
                EXPECT_EQ(at(fx(400), fy(300)), 0); // outside the pocket
            }
        }
    }

    TEST_F(FloodPassageTest, ALargeAreaBehindAGapStaysOutEvenWhenTheFillPaintsTheBorderColour)
    {
        // Painting the border colour must not change what the region is.
        dev().cleardevice();
        draw_room_over_gap(false);
        dev().setfillstyle(kSolidFill, 15);
        dev().floodfill(204, 94, 15);
        EXPECT_EQ(at(204, 94), 15);
        EXPECT_EQ(at(196, 101), 0);
        EXPECT_EQ(at(320, 200), 0);
    }

    TEST_F(FloodPassageTest, ThinDiagonalBandsFillCompletely)
    {
        // Each row of a band one or two pixels wide steps one pixel past the
        // row before: every step is a narrow passage into a small area.
        struct Case {
            const char* what;
            int width;
            int slope;
        };
        for (const Case c :
            { Case { "two wide, down right", 2, 1 }, Case { "three wide, down left", 3, -1 } }) {
            SCOPED_TRACE(c.what);
            dev().cleardevice();
            dev().setcolor(15);
            const int x0 = 300;
            dev().line(x0, 50, x0 + c.slope * 120, 170);
            dev().line(x0 + c.width + 1, 50, x0 + c.width + 1 + c.slope * 120, 170);
            dev().line(x0, 50, x0 + c.width + 1, 50);
            dev().line(x0 + c.slope * 120, 170, x0 + c.width + 1 + c.slope * 120, 170);
            const int seed_x = x0 + c.slope * 5 + 1;
            const std::vector<bool> band = plain_region(seed_x, 55, 15);
            dev().setfillstyle(kSolidFill, 2);
            dev().floodfill(seed_x, 55, 15);
            int band_size = 0;
            int left_out = 0;
            int spilled = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool filled = at(x, y) == 2;
                    band_size += band[static_cast<size_t>(y) * kWidth + x];
                    left_out += band[static_cast<size_t>(y) * kWidth + x] && !filled;
                    spilled += !band[static_cast<size_t>(y) * kWidth + x] && filled;
                }
            }
            EXPECT_GT(band_size, 200);
            EXPECT_EQ(left_out, 0);
            EXPECT_EQ(spilled, 0);
        }
    }

    TEST_F(FloodPassageTest, AGapJustOutsideTheViewportIsIgnored)
    {
        // The row beyond the step lies outside the clip area.
        draw_room_over_gap(false);
        dev().setviewport(0, 0, 639, 99, true);
        dev().setfillstyle(kSolidFill, 4);
        dev().floodfill(204, 94, 15);
        dev().setviewport(0, 0, 639, 349, true);
        EXPECT_EQ(at(250, 99), 4);
        EXPECT_EQ(at(196, 100), 0);
    }

} // namespace
} // namespace tavo::graphics::test
