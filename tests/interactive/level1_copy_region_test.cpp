// The region copy: whole 8-pixel columns, rows in an order that survives
// overlapping bands, both pages while text blinks, never outside the page.
#include <gtest/gtest.h>

#include "interactive/level1_rig.h"

namespace tavo::interactive::test {
namespace {

    class Level1CopyRegionTest : public ::testing::Test {
    protected:
        std::unique_ptr<Level1Rig> rig_store = make_level1_rig();
        Level1Rig& rig = *rig_store;

        // Every pixel a colour of its own row and column, on both pages.
        void paint_rows()
        {
            for (auto& page : rig.draw.device.pages())
                for (int y = 0; y < graphics::kHeight; ++y)
                    for (int x = 0; x < graphics::kWidth; ++x)
                        page.set(x, y, colour(x, y));
        }
        static uint8_t colour(int x, int y) { return static_cast<uint8_t>((x / 8 + y) % 16); }

        std::string command(int x0, int y0, int x1, int y1, int d)
        {
            auto mega = [](int v) {
                const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
                return std::string { digits[v / 36], digits[v % 36] };
            };
            return mega(x0) + mega(y0) + mega(x1) + mega(y1) + "00" + mega(d);
        }
    };

    TEST_F(Level1CopyRegionTest, CopiesWholeByteColumns)
    {
        paint_rows();
        rig.level1.rip_level1('G', command(3, 10, 12, 12, 100));
        const graphics::Page& page = rig.draw.device.pages()[0];
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            for (int x = 0; x <= 15; ++x)
                EXPECT_EQ(page.get(x, 100 + r), colour(x, 10 + r)) << x;
            EXPECT_EQ(page.get(16, 100 + r), colour(16, 100 + r));
        }
        EXPECT_EQ(page.get(0, 103), colour(0, 103));
    }

    TEST_F(Level1CopyRegionTest, OverlappingBandsCopyIntactUpAndDown)
    {
        for (const int destination : { 5, 15, 10, 0 }) {
            SCOPED_TRACE(destination);
            paint_rows();
            rig.level1.rip_level1('G', command(0, 10, 639, 19, destination));
            const graphics::Page& page = rig.draw.device.pages()[0];
            for (int r = 0; r < 10; ++r)
                for (const int x : { 0, 300, 639 })
                    ASSERT_EQ(page.get(x, destination + r), colour(x, 10 + r)) << r << " " << x;
        }
    }

    TEST_F(Level1CopyRegionTest, StaysInsideThePageAndObeysItsGates)
    {
        paint_rows();
        const auto before = rig.draw.device.pages()[0].pixels;
        // Rows that would land below the page are dropped; the rest land.
        rig.level1.rip_level1('G', command(0, 0, 639, 9, 345));
        const graphics::Page& page = rig.draw.device.pages()[0];
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(page.get(0, 345 + r), colour(0, r));
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + 345 * graphics::kWidth, page.pixels.begin()));

        // A right edge past the screen, a negative left edge and text mode
        // copy nothing.
        paint_rows();
        rig.level1.rip_level1('G', command(0, 0, 640, 9, 100));
        rig.draw.display.graphics_active = false;
        rig.level1.rip_level1('G', command(0, 0, 639, 9, 100));
        EXPECT_EQ(rig.draw.device.pages()[0].pixels, before);
    }

    TEST_F(Level1CopyRegionTest, SourceBandIsCutToTheGraphicsArea)
    {
        // A bottom past the graphics area ends at its last row, so fewer
        // rows arrive.
        paint_rows();
        rig.draw.display.graphics_bottom = 100;
        rig.level1.rip_level1('G', command(0, 95, 639, 120, 200));
        const graphics::Page& page = rig.draw.device.pages()[0];
        for (int r = 0; r <= 5; ++r)
            EXPECT_EQ(page.get(0, 200 + r), colour(0, 95 + r)) << r;
        EXPECT_EQ(page.get(0, 206), colour(0, 206));
    }

    TEST_F(Level1CopyRegionTest, BlinkingTextCopiesOnBothPages)
    {
        paint_rows();
        rig.draw.window.set_blink_pages(1);
        rig.level1.rip_level1('G', command(0, 0, 639, 4, 200));
        for (const auto& page : rig.draw.device.pages())
            for (int r = 0; r < 5; ++r)
                EXPECT_EQ(page.get(8, 200 + r), colour(8, r));

        paint_rows();
        rig.draw.window.set_blink_pages(0);
        rig.level1.rip_level1('G', command(0, 0, 639, 4, 200));
        EXPECT_EQ(rig.draw.device.pages()[0].get(8, 200), colour(8, 0));
        EXPECT_EQ(rig.draw.device.pages()[1].get(8, 200), colour(8, 200));
    }

} // namespace
} // namespace tavo::interactive::test
