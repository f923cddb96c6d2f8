// What the dialogs' drawing shares: the button_draw modes and style bits
// they use, and a rectangle as a region record.
#pragma once

#include <cstdint>

#include "interactive/interactive_types.h"

namespace tavo::interactive::query {

// Whole buttons on the rectangle given as their face; with the hot key
// marked.
inline constexpr int kDrawFull = kButtonRectIsFace | kButtonFull;
inline constexpr int kDrawMarked = kDrawFull | kButtonMarkHotKey;
inline constexpr uint16_t kLabelShadow = 0x0020; // flags

inline RegionRecord dialog_rect(int x0, int y0, int x1, int y1)
{
    RegionRecord region;
    region.x0 = static_cast<int16_t>(x0);
    region.y0 = static_cast<int16_t>(y0);
    region.x1 = static_cast<int16_t>(x1);
    region.y1 = static_cast<int16_t>(y1);
    return region;
}

} // namespace tavo::interactive::query
