#include "graphics/device/flood_region.h"

#include <algorithm>
#include <vector>

namespace tavo::graphics {

namespace {

    struct Seed {
        int x = 0;
        int y = 0;
    };

} // namespace

std::vector<Span> find_flood_region(
    const Page& page, Bounds bounds, int x, int y, uint8_t border, FloodMarks& marks)
{
    std::vector<Span> region;
    if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
        return region;
    if (page.get(x, y) == border)
        return region;

    marks.begin();
    const uint16_t search = marks.search();

    // Seeds are single pixels; each grows to the whole run it lies in, and
    // the rows above and below are searched for new seeds along that run.
    std::vector<Seed> seeds;
    seeds.push_back(Seed { x, y });
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        const uint8_t* pixels = page.row(seed.y);
        uint16_t* marked = marks.row(seed.y);
        auto open = [&](int px) { return pixels[px] != border && marked[px] != search; };
        if (!open(seed.x))
            continue;
        int x0 = seed.x;
        while (x0 > bounds.left && open(x0 - 1))
            --x0;
        int x1 = seed.x;
        while (x1 < bounds.right && open(x1 + 1))
            ++x1;
        std::fill(marked + x0, marked + x1 + 1, search);
        region.push_back(Span { seed.y, x0, x1 });
        for (const int ny : { seed.y - 1, seed.y + 1 }) {
            if (ny < bounds.top || ny > bounds.bottom)
                continue;
            const uint8_t* near_pixels = page.row(ny);
            const uint16_t* near_marked = marks.row(ny);
            // The clip area's first and last columns are never searched for
            // seeds: a gap in a boundary at the very edge does not let the
            // fill through (seen in the reference pictures).
            bool in_run = false;
            const int from = std::max(x0, bounds.left + 1);
            const int to = std::min(x1, bounds.right - 1);
            for (int px = from; px <= to; ++px) {
                const bool free = near_pixels[px] != border && near_marked[px] != search;
                if (free && !in_run)
                    seeds.push_back(Seed { px, ny });
                in_run = free;
            }
        }
    }
    return region;
}

} // namespace tavo::graphics
