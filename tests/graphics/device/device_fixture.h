// A fresh device on the heap (two pages are too big for a test's stack) and
// helpers that read its active page as short strings, so that expected
// pictures stay readable in the tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/device/device.h"

namespace tavo::graphics::test {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = std::make_unique<Device>();
        device->initgraph();
    }

    Device& dev() { return *device; }
    int at(int x, int y) const { return device->pages()[device->active_page()].get(x, y); }

    // One screen row from x0 to x1 inclusive: '.' for colour 0, a hex digit
    // otherwise.
    std::string row(int y, int x0, int x1) const
    {
        std::string text;
        for (int x = x0; x <= x1; ++x) {
            const int c = at(x, y);
            text += c == 0 ? '.' : "0123456789ABCDEF"[c];
        }
        return text;
    }

    std::vector<std::string> picture(int x0, int y0, int x1, int y1) const
    {
        std::vector<std::string> rows;
        for (int y = y0; y <= y1; ++y)
            rows.push_back(row(y, x0, x1));
        return rows;
    }

    // Screen pixels that are not colour 0.
    int count_set() const
    {
        int count = 0;
        for (const uint8_t p : device->pages()[device->active_page()].pixels)
            count += p != 0 ? 1 : 0;
        return count;
    }

    std::unique_ptr<Device> device;
};

} // namespace tavo::graphics::test
