/*
 * Works out and draws the explode rectangles. explode_rect interpolates each one between the
 * pointer and the screen edges. explode_draw steps through them in exclusive-or mode, so drawing a
 * rectangle a second time erases it.
 */
#include "interactive/explode_effect.h"

#include "interactive/mouse_driver.h"

namespace tavo::interactive {

ExplodeRect explode_rect(int n, int px, int py, int max_x, int max_y)
{
    // Worked example with px = 320, max_x = 639 and n = 16: left = 320*16/32 = 160, and right =
    // 639 - 319*16/32 = 639 - 159 = 480.
    const int rx = max_x - px;
    const int ry = max_y - py;
    return { px * n / kExplodeSteps, py * n / kExplodeSteps, max_x - rx * n / kExplodeSteps,
        max_y - ry * n / kExplodeSteps };
}

void explode_draw(
    graphics::Device& device, platform::Clock& clock, const core::DisplayState& display, int px, int py)
{
    const int max_x = display.screen_max_x;
    const int max_y = display.screen_max_y;
    const graphics::ViewSettings view = device.getviewsettings();
    const graphics::LineSettings line = device.getlinesettings();
    const int colour = device.getcolor();

    // The pointer is in screen pixels, so the rectangles are drawn on the
    // whole screen whatever viewport the scene left.
    device.setviewport(0, 0, max_x, max_y, true);
    // Exclusive-or, so redrawing a rectangle restores the pixels under it.
    device.setwritemode(1);
    device.setlinestyle(graphics::kDashedLine, line.pattern, graphics::kNormalWidth);
    device.setcolor(15);

    auto draw = [&](int n) {
        const ExplodeRect r = explode_rect(n, px, py, max_x, max_y);
        device.rectangle(r.left, r.top, r.right, r.bottom);
    };
    // Each step draws rectangle n and erases n + 1. The first step (n = 31) erases nothing and the
    // last step (n = -1) only erases rectangle 0, which makes 33 waits of 5 ms.
    for (int n = kExplodeSteps - 1; n >= -1; --n) {
        wait_ms(clock, kExplodeStepMs);
        if (n >= 0)
            draw(n);
        if (n < kExplodeSteps - 1)
            draw(n + 1);
    }

    device.setcolor(colour);
    device.setlinestyle(line.style, line.pattern, line.thickness);
    device.setviewport(view.left, view.top, view.right, view.bottom, view.clip);
    device.setwritemode(display.rip_write_mode);
}

} // namespace tavo::interactive
