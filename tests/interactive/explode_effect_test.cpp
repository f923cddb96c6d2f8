/*
 * Tests the explode effect in two parts. One part checks explode_rect's geometry: a series of
 * nested rectangles shrinking from the whole screen toward the pointer. The other checks
 * explode_draw's timed drawing on a real device. PeekingClock advances only when idled and calls
 * back at each wait, so the test can look at the screen mid-animation and count waits and elapsed
 * time without real delays.
 */
#include <gtest/gtest.h>

#include <functional>

#include "graphics/device/device.h"
#include "interactive/explode_effect.h"
#include "platform/virtual_clock.h"

namespace tavo::interactive {
namespace {

    // A clock that moves only when waited on and lets the test look at the
    // screen at every wait.
    class PeekingClock final : public platform::Clock {
    public:
        // Ticks are derived from the millisecond counter, so both views of time always agree.
        uint32_t ticks() override { return platform::ticks_from_ms(m_now_ms); }
        uint64_t milliseconds() override { return m_now_ms; }
        void idle(int max_ms) override
        {
            // Time moves by the requested amount, or by 1 ms when max_ms is zero or negative, so
            // every wait advances the clock. The callback runs after the advance.
            m_now_ms += max_ms > 0 ? static_cast<uint64_t>(max_ms) : 1u;
            if (on_wait)
                on_wait();
        }
        std::function<void()> on_wait;

    private:
        uint64_t m_now_ms = 0;
    };

    bool on_outline(const ExplodeRect& r, int x, int y)
    {
        const bool in_x = r.left <= x && x <= r.right;
        const bool in_y = r.top <= y && y <= r.bottom;
        // True when the point lies on the border of r, corners included. For example, with left=0,
        // top=0, right=10 and bottom=10, the points (0,5) and (10,10) are on it but (5,5) is not.
        return (in_x && (y == r.top || y == r.bottom)) || (in_y && (x == r.left || x == r.right));
    }

    TEST(ExplodeEffect, RectanglesGrowFromThePointerToTheWholeScreen)
    {
        const int max_x = 639;
        const int max_y = 349;
        for (const auto& [px, py] :
            { std::pair { 0, 0 }, std::pair { 320, 175 }, std::pair { 639, 349 }, std::pair { 17, 300 } }) {
            SCOPED_TRACE(::testing::Message() << px << "," << py);
            // Step 0 covers the whole screen wherever the pointer is.
            EXPECT_EQ(explode_rect(0, px, py, max_x, max_y), (ExplodeRect { 0, 0, max_x, max_y }));
            for (int n = 0; n < kExplodeSteps; ++n) {
                const ExplodeRect r = explode_rect(n, px, py, max_x, max_y);
                EXPECT_TRUE(r.left <= px && px <= r.right && r.top <= py && py <= r.bottom) << n;
                if (n + 1 < kExplodeSteps) {
                    // Each next step lies inside the previous one, so as n rises the rectangles
                    // close in on the pointer.
                    const ExplodeRect inner = explode_rect(n + 1, px, py, max_x, max_y);
                    EXPECT_TRUE(r.left <= inner.left && inner.right <= r.right && r.top <= inner.top
                        && inner.bottom <= r.bottom)
                        << n;
                }
            }
            const ExplodeRect last = explode_rect(kExplodeSteps - 1, px, py, max_x, max_y);
            // The last step sits within one kExplodeSteps-th share of the distance to each edge,
            // plus one for integer rounding. For a pointer at x=320, its left side is at most 320
            // / kExplodeSteps + 1 pixels away.
            EXPECT_LE(px - last.left, px / kExplodeSteps + 1);
            EXPECT_LE(last.right - px, (max_x - px) / kExplodeSteps + 1);
        }
    }

    TEST(ExplodeEffect, DrawsOnTheWholeScreenStepByStepAndLeavesNothingBehind)
    {
        graphics::Device device;
        PeekingClock clock;
        core::DisplayState display;
        device.setcolor(4);
        // The screen is painted in colour 4 and then given a colour, a thick dotted line and a
        // non-clipping viewport. The effect must leave all of these as they were.
        device.bar(0, 0, 639, 349);
        device.setcolor(9);
        device.setlinestyle(graphics::kDottedLine, 0xFFFF, graphics::kThickWidth);
        ASSERT_TRUE(device.setviewport(100, 80, 500, 300, false));
        const auto before = device.active().pixels;

        const int px = 200;
        const int py = 150;
        int waits = 0;
        int changed_at_second_wait = 0;
        bool off_outline = false;
        // Only the second wait is examined. Every pixel that differs from the snapshot must lie on
        // the outline of the last step, computed in full-screen coordinates even though the
        // viewport starts at 100,80.
        clock.on_wait = [&] {
            ++waits;
            if (waits != 2)
                return;
            // Only the step nearest the pointer is on the screen, in screen
            // pixels whatever the viewport.
            const ExplodeRect first = explode_rect(kExplodeSteps - 1, px, py, 639, 349);
            for (int y = 0; y < 350; ++y) {
                for (int x = 0; x < 640; ++x) {
                    if (device.active().get(x, y) == before[static_cast<std::size_t>(y * 640 + x)])
                        continue;
                    ++changed_at_second_wait;
                    off_outline = off_outline || !on_outline(first, x, y);
                }
            }
        };

        explode_draw(device, clock, display, px, py);

        // One wait per step plus one more, each of kExplodeStepMs on the virtual clock.
        EXPECT_EQ(waits, kExplodeSteps + 1);
        EXPECT_EQ(clock.milliseconds(), static_cast<uint64_t>((kExplodeSteps + 1) * kExplodeStepMs));
        EXPECT_GT(changed_at_second_wait, 0);
        EXPECT_FALSE(off_outline);
        // Every pixel is back as it was before the effect, so no rectangle is left on the screen.
        EXPECT_EQ(device.active().pixels, before);
        // The scene's settings are back.
        EXPECT_EQ(device.getcolor(), 9);
        EXPECT_EQ(device.getlinesettings().style, graphics::kDottedLine);
        EXPECT_EQ(device.getlinesettings().thickness, graphics::kThickWidth);
        // The write mode ends as copy, so later drawing is not affected by whatever mode the
        // effect used.
        EXPECT_EQ(device.getwritemode(), graphics::WriteMode::copy);
        const graphics::ViewSettings view = device.getviewsettings();
        EXPECT_EQ(view.left, 100);
        EXPECT_EQ(view.top, 80);
        EXPECT_EQ(view.right, 500);
        EXPECT_EQ(view.bottom, 300);
        EXPECT_FALSE(view.clip);
    }

} // namespace
} // namespace tavo::interactive
