// A fresh device on the heap (two pages are too big for a test's stack) and
// helpers that read its active page as short strings, so that expected
// pictures stay readable in the tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/page_reading.h"

namespace tavo::graphics::test {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = std::make_unique<Device>();
        device->initgraph();
    }

    Device& dev() { return *device; }
    int at(int x, int y) const { return pixel_at(*device, x, y); }
    std::string row(int y, int x0, int x1) const { return page_row(*device, y, x0, x1); }
    std::vector<std::string> picture(int x0, int y0, int x1, int y1) const
    {
        return page_picture(*device, x0, y0, x1, y1);
    }
    int count_set() const { return page_count_set(*device); }

    std::unique_ptr<Device> device;
};

} // namespace tavo::graphics::test
