// Blink page flipping shown through the graphics device's visual page.
#pragma once

#include "graphics/blink.h"
#include "graphics/device/device.h"

namespace tavo::graphics {

class DeviceVisualPage final : public VisualPageControl {
public:
    explicit DeviceVisualPage(Device& device)
        : m_device(device)
    {
    }
    void set_visual_page(int page) override { m_device.setvisualpage(page); }

private:
    Device& m_device;
};

} // namespace tavo::graphics
