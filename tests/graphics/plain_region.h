// The plain definition of a flood fill's region, found pixel by pixel, for
// tests to hold the device's fills against.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "graphics/pages.h"

namespace tavo::graphics::test {

// The pixels of a screen-sized picture 4-connected to (x, y) that do not have
// the border colour; none when (x, y) has it.
inline std::vector<bool> plain_region(std::span<const uint8_t> pixels, int x, int y, int border)
{
    const auto index = [](int px, int py) { return static_cast<size_t>(py) * kWidth + px; };
    std::vector<bool> in(static_cast<size_t>(kWidth) * kHeight, false);
    if (pixels[index(x, y)] == border)
        return in;
    std::vector<std::pair<int, int>> todo { { x, y } };
    in[index(x, y)] = true;
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        const std::pair<int, int> next[4]
            = { { px - 1, py }, { px + 1, py }, { px, py - 1 }, { px, py + 1 } };
        for (const auto& [qx, qy] : next) {
            if (qx < 0 || qx >= kWidth || qy < 0 || qy >= kHeight || in[index(qx, qy)]
                || pixels[index(qx, qy)] == border)
                continue;
            in[index(qx, qy)] = true;
            todo.emplace_back(qx, qy);
        }
    }
    return in;
}

} // namespace tavo::graphics::test
