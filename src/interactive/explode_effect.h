// The explode effect after a click on a region that resets the screen:
// dashed rectangles grow from around the pointer to the whole screen, each
// one erased as the next is drawn, the last one erased too.
#pragma once

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "platform/platform.h"

namespace tavo::interactive {

inline constexpr int kExplodeSteps = 32;
inline constexpr int kExplodeStepMs = 5;

struct ExplodeRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const ExplodeRect&) const = default;
};

// Rectangle n of 0..31 for a pointer at (px, py): n = 31 lies closest around
// the pointer, n = 0 is the whole screen.
ExplodeRect explode_rect(int n, int px, int py, int max_x, int max_y);

// Draws the effect in exclusive-or mode on the whole screen, one step every
// 5 ms on the clock, and puts back the colour, line style, viewport and the
// scene's write mode. The caller hides the text cursor first.
void explode_draw(
    graphics::Device& device, platform::Clock& clock, const core::DisplayState& display, int px, int py);

} // namespace tavo::interactive
