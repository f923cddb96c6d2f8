// Draws a fixed mix of primitives into a page and reports operations and
// changed pixels per second. The mix is deterministic (a small linear
// congruential generator) so that runs compare.
//
//   graphics_device_bench [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "graphics/device/device.h"

namespace {

using tavo::graphics::Device;
using tavo::graphics::Point;

class Random {
public:
    int next(int limit)
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) % static_cast<unsigned>(limit));
    }

private:
    unsigned m_state = 1;
};

struct Counts {
    long operations = 0;
    long pixels = 0;
};

// Pixels that differ between two snapshots of the active page: a measure of
// the work a primitive did that does not depend on how it is implemented.
long changed_pixels(const tavo::graphics::Page& before, const tavo::graphics::Page& after)
{
    long changed = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i)
        changed += before.pixels[i] != after.pixels[i] ? 1 : 0;
    return changed;
}

void draw_round(Device& device, Random& random, Counts& counts)
{
    for (int i = 0; i < 200; ++i) {
        device.setcolor(1 + random.next(15));
        device.setlinestyle(random.next(4), 0xF0F0, random.next(2) == 0 ? 1 : 3);
        device.setfillstyle(random.next(12), 1 + random.next(15));
        const int x = random.next(640);
        const int y = random.next(350);
        const int w = 1 + random.next(200);
        const int h = 1 + random.next(120);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            device.line(x, y, random.next(640), random.next(350));
            break;
        case 3:
            device.rectangle(x, y, x + w, y + h);
            break;
        case 4:
            device.circle(x, y, w / 2);
            break;
        case 5:
            device.ellipse(x, y, random.next(360), random.next(360), w / 2, h / 2);
            break;
        case 6:
            device.bar(x, y, x + w, y + h);
            break;
        case 7:
            device.fillellipse(x, y, w / 2, h / 2);
            break;
        case 8: {
            const Point points[]
                = { { x, y }, { x + w, y + h / 3 }, { x + w / 2, y + h }, { x - w / 3, y + h / 2 } };
            device.fillpoly(points);
            break;
        }
        case 9:
            device.sector(x, y, random.next(360), random.next(360), w / 2, h / 2);
            break;
        }
        ++counts.operations;
    }
    // A flood fill of whatever region the centre lies in.
    device.floodfill(320, 175, device.getpixel(320, 175) ^ 1);
    ++counts.operations;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    auto device = std::make_unique<Device>();
    device->initgraph();
    auto snapshot = std::make_unique<tavo::graphics::Page>();
    Random random;
    Counts counts;
    using Clock = std::chrono::steady_clock;
    Clock::duration drawing {};
    for (int round = 0; round < rounds; ++round) {
        if (round % 8 == 0)
            device->cleardevice();
        *snapshot = device->active();
        const auto start = Clock::now();
        draw_round(*device, random, counts);
        drawing += Clock::now() - start;
        counts.pixels += changed_pixels(*snapshot, device->active());
    }
    const double seconds = std::chrono::duration<double>(drawing).count();
    std::printf("rounds %d, operations %ld, changed pixels %ld, drawing time %.3f s\n", rounds,
        counts.operations, counts.pixels, seconds);
    std::printf("%.0f operations/s, %.1f million changed pixels/s\n",
        static_cast<double>(counts.operations) / seconds, static_cast<double>(counts.pixels) / seconds / 1e6);
    return 0;
}
