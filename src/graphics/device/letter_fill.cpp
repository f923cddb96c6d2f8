#include "graphics/device/letter_fill.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavo::graphics {

namespace {

    bool leaves(const std::vector<Span>& region, const Bounds& box)
    {
        return std::any_of(region.begin(), region.end(), [&box](const Span& s) {
            return s.y < box.top || s.y > box.bottom || s.x0 < box.left || s.x1 > box.right;
        });
    }

    bool takes(const std::vector<Span>& region, int x, int y)
    {
        return std::any_of(region.begin(), region.end(),
            [x, y](const Span& s) { return s.y == y && s.x0 <= x && x <= s.x1; });
    }

    struct Offset {
        int dx = 0;
        int dy = 0;
    };

    constexpr size_t kOffsetCount = (2 * kLetterFillReach + 1) * (2 * kLetterFillReach + 1);

    // Every offset within reach, nearest first; ties top to bottom, then
    // left to right, so that the choice does not depend on anything else.
    constexpr std::array<Offset, kOffsetCount> offsets_by_distance()
    {
        std::array<Offset, kOffsetCount> all {};
        size_t n = 0;
        for (int dy = -kLetterFillReach; dy <= kLetterFillReach; ++dy)
            for (int dx = -kLetterFillReach; dx <= kLetterFillReach; ++dx)
                all[n++] = Offset { dx, dy };
        std::sort(all.begin(), all.end(), [](Offset a, Offset b) {
            const int da = a.dx * a.dx + a.dy * a.dy;
            const int db = b.dx * b.dx + b.dy * b.dy;
            return da != db ? da < db : a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx;
        });
        return all;
    }

    constexpr std::array<Offset, kOffsetCount> kOffsets = offsets_by_distance();

    // The search is kept to the box and a one-pixel ring around it: a region
    // that reaches the ring leaves the box, one that does not is the same
    // region a search over the whole clip area would find.
    Bounds box_and_ring(const Bounds& bounds, const Bounds& box)
    {
        return Bounds { std::max(bounds.left, box.left - 1), std::max(bounds.top, box.top - 1),
            std::min(bounds.right, box.right + 1), std::min(bounds.bottom, box.bottom + 1) };
    }

    std::vector<Span> nearest_enclosed_region(
        const Page& page, Bounds bounds, const Bounds& box, int x, int y, uint8_t border, FloodMarks& marks)
    {
        const Bounds near = box_and_ring(bounds, box);
        // Regions found to leave the box: the pixels within reach of a seed
        // between letters mostly belong to one of them.
        std::vector<std::vector<Span>> leaving;
        for (const Offset offset : kOffsets) {
            const int cx = x + offset.dx;
            const int cy = y + offset.dy;
            if (offset.dx * offset.dx + offset.dy * offset.dy > kLetterFillReach * kLetterFillReach)
                break;
            if (!box.holds(cx, cy) || !near.holds(cx, cy))
                continue;
            if (page.get(cx, cy) == border)
                continue;
            if (std::any_of(leaving.begin(), leaving.end(),
                    [cx, cy](const std::vector<Span>& region) { return takes(region, cx, cy); }))
                continue;
            std::vector<Span> region = find_flood_region(page, near, cx, cy, border, marks);
            if (!leaves(region, box))
                return region;
            leaving.push_back(std::move(region));
        }
        return {};
    }

} // namespace

std::vector<Span> keep_fill_in_text(const Page& page, Bounds bounds, const Bounds& box, int x, int y,
    uint8_t border, std::vector<Span> region, FloodMarks& marks)
{
    if (!leaves(region, box))
        return region;
    return nearest_enclosed_region(page, bounds, box, x, y, border, marks);
}

} // namespace tavo::graphics
