// What an 80 x 25 screen of 8 x 14 cells should look like, pixel by pixel,
// and a short description of where a picture differs from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/charsets.h"
#include "graphics/pages.h"
#include "startup/wiring/png_reading.h"

namespace tavo::testing {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

// A run of characters in one attribute, starting at a cell.
struct CellRun {
    int col = 0;
    int row = 0;
    std::string text;
    uint8_t attribute = 7;
};

inline std::vector<uint8_t> expected_cells(const std::vector<CellRun>& runs)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(graphics::kWidth * graphics::kHeight), 0);
    for (const auto& run : runs) {
        const uint8_t fg = run.attribute & 0x0F;
        const uint8_t bg = (run.attribute >> 4) & 0x07;
        for (size_t i = 0; i < run.text.size(); ++i) {
            const auto ch = static_cast<uint8_t>(run.text[i]);
            const int left = (run.col + static_cast<int>(i)) * kCellWidth;
            for (int y = 0; y < kCellHeight; ++y) {
                const uint8_t bits = graphics::kCharset8x14[static_cast<size_t>(ch * kCellHeight + y)];
                for (int x = 0; x < kCellWidth; ++x) {
                    const size_t at
                        = static_cast<size_t>((run.row * kCellHeight + y) * graphics::kWidth + left + x);
                    pixels[at] = (bits & (0x80 >> x)) ? fg : bg;
                }
            }
        }
    }
    return pixels;
}

// Lines of attribute 7 from the top left.
inline std::vector<uint8_t> expected_lines(const std::vector<std::string>& lines)
{
    std::vector<CellRun> runs;
    for (size_t row = 0; row < lines.size(); ++row)
        runs.push_back({ 0, static_cast<int>(row), lines[row], 7 });
    return expected_cells(runs);
}

// Empty when the picture matches; otherwise how many pixels differ and the
// first of them.
inline std::string compare_screen(const ScreenPng& png, const std::vector<uint8_t>& expected)
{
    if (png.width != graphics::kWidth || png.height != graphics::kHeight)
        return "picture is " + std::to_string(png.width) + " x " + std::to_string(png.height);
    int differing = 0;
    std::string first;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const uint8_t want = expected[static_cast<size_t>(y * png.width + x)];
            if (png.at(x, y) != want && differing++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y)
                    + "): " + std::to_string(png.at(x, y)) + " instead of " + std::to_string(want);
        }
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ;" + first;
}

} // namespace tavo::testing
