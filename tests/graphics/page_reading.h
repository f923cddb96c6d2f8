// Reading a device's active page as short strings, so that expected
// pictures stay readable in the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/device/device.h"

namespace tavo::graphics::test {

inline int pixel_at(const Device& device, int x, int y)
{
    return device.pages()[device.active_page()].get(x, y);
}

// One screen row from x0 to x1 inclusive: '.' for colour 0, a hex digit
// otherwise.
inline std::string page_row(const Device& device, int y, int x0, int x1)
{
    std::string text;
    for (int x = x0; x <= x1; ++x) {
        const int c = pixel_at(device, x, y);
        text += c == 0 ? '.' : "0123456789ABCDEF"[c];
    }
    return text;
}

inline std::vector<std::string> page_picture(const Device& device, int x0, int y0, int x1, int y1)
{
    std::vector<std::string> rows;
    for (int y = y0; y <= y1; ++y)
        rows.push_back(page_row(device, y, x0, x1));
    return rows;
}

// Pixels of the active page that are not colour 0.
inline int page_count_set(const Device& device)
{
    int count = 0;
    for (const uint8_t p : device.pages()[device.active_page()].pixels)
        count += p != 0 ? 1 : 0;
    return count;
}

} // namespace tavo::graphics::test
