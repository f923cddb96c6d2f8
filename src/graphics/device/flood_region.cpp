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
    auto open = [&](int px, int py) { return page.get(px, py) != border && !marks.marked(px, py); };

    // Seeds are single pixels; each grows to the whole run it lies in, and
    // the rows above and below are searched for new seeds along that run.
    std::vector<Seed> seeds;
    seeds.push_back(Seed { x, y });
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        if (!open(seed.x, seed.y))
            continue;
        int x0 = seed.x;
        while (x0 > bounds.left && open(x0 - 1, seed.y))
            --x0;
        int x1 = seed.x;
        while (x1 < bounds.right && open(x1 + 1, seed.y))
            ++x1;
        for (int px = x0; px <= x1; ++px)
            marks.mark(px, seed.y);
        region.push_back(Span { seed.y, x0, x1 });
        for (const int ny : { seed.y - 1, seed.y + 1 }) {
            if (ny < bounds.top || ny > bounds.bottom)
                continue;
            // The clip area's first and last columns are never searched for
            // seeds: a gap in a boundary at the very edge does not let the
            // fill through (seen in the reference pictures).
            bool in_run = false;
            const int from = std::max(x0, bounds.left + 1);
            const int to = std::min(x1, bounds.right - 1);
            for (int px = from; px <= to; ++px) {
                const bool free = open(px, ny);
                if (free && !in_run)
                    seeds.push_back(Seed { px, ny });
                in_run = free;
            }
        }
    }
    return region;
}

} // namespace tavo::graphics
