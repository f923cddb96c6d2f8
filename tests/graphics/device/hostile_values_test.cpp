// Scenes are untrusted input: every primitive must stay on the page whatever
// numbers a scene hands it (the sanitizer build catches any stray access).
#include <random>

#include "device_fixture.h"

namespace tavo::graphics::test {
namespace {

    TEST_F(DeviceTest, PrimitivesWithExtremeValuesStayOnThePage)
    {
        // A fixed seed makes every run draw the same 300 scenes, so an iteration number reported
        // by SCOPED_TRACE can be replayed.
        std::mt19937 random(12345);
        // Extremes cover the 16-bit limits and the page's last column and row (639, 349) with one
        // past each (640, 350).
        const int extremes[] = { -32768, -32767, -1000, -1, 0, 1, 349, 350, 639, 640, 1000, 32767 };
        auto value = [&]() {
            // One value in three is an extreme; the rest fall in -400..999, since random() % 1400
            // gives 0..1399.
            if (random() % 3 == 0)
                return extremes[random() % std::size(extremes)];
            return static_cast<int>(random() % 1400) - 400;
        };
        // Radii are kept to 16 bits like the scenes' own numbers.
        auto radius = [&]() { return random() % 25 == 0 ? 32767 : static_cast<int>(random() % 400); };
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE(i);
            // Left 0..299 and top 0..199 always lie before right 300..639 and bottom 200..349, so
            // the viewport is never inverted; clipping is on or off at random.
            dev().setviewport(static_cast<int>(random() % 300), static_cast<int>(random() % 200),
                300 + static_cast<int>(random() % 340), 200 + static_cast<int>(random() % 150),
                random() % 2 == 0);
            // Style 0..4, any 16-bit user pattern, and thickness 1 or 3.
            dev().setlinestyle(
                static_cast<int>(random() % 5), static_cast<uint16_t>(random()), random() % 2 == 0 ? 1 : 3);
            dev().setfillstyle(static_cast<int>(random() % 12), static_cast<int>(random() % 16));
            dev().setwritemode(static_cast<int>(random() % 2));
            // Cycling on i % 9 gives each of the nine primitives about 33 calls.
            switch (i % 9) {
            case 0:
                dev().line(value(), value(), value(), value());
                break;
            case 1:
                dev().rectangle(value(), value(), value(), value());
                break;
            case 2:
                dev().ellipse(value(), value(), value(), value(), radius(), radius());
                break;
            case 3:
                dev().sector(value(), value(), value(), value(), radius(), radius());
                break;
            case 4:
                dev().fillellipse(value(), value(), radius(), radius());
                break;
            case 5:
                dev().bar(value(), value(), value(), value());
                break;
            case 6: {
                const Point points[] = { { value(), value() }, { value(), value() }, { value(), value() } };
                dev().fillpoly(points);
                break;
            }
            case 7:
                dev().floodfill(value(), value(), static_cast<int>(random() % 16));
                break;
            case 8: {
                // Random bytes of length 4..67, so header sizes rarely match the data and the
                // refusal path is exercised.
                std::vector<uint8_t> image(4 + random() % 64);
                for (uint8_t& byte : image)
                    byte = static_cast<uint8_t>(random());
                dev().putimage(value(), value(), image, static_cast<PutOp>(random() % 5));
                break;
            }
            }
        }
        // Every byte of every page must still be a 4-bit colour.
        for (const Page& page : dev().pages()) {
            for (const uint8_t pixel : page.pixels)
                ASSERT_LT(pixel, 16);
        }
    }

} // namespace
} // namespace tavo::graphics::test
