// The two 640 x 350 video pages of 4-bit colour indices that everything draws
// into: the graphics device, the text cells, the cursor and the blink pages.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace tavo::graphics {

inline constexpr int kWidth = platform::kScreenWidth;
inline constexpr int kHeight = platform::kScreenHeight;

struct Page {
    std::array<uint8_t, kWidth * kHeight> pixels {};

    uint8_t get(int x, int y) const { return pixels[y * kWidth + x]; }
    void set(int x, int y, uint8_t colour) { pixels[y * kWidth + x] = colour; }
    uint8_t* row(int y) { return pixels.data() + y * kWidth; }
    const uint8_t* row(int y) const { return pixels.data() + y * kWidth; }
};

inline constexpr platform::Palette kDefaultPalette { 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62,
    63 };

} // namespace tavo::graphics
