// The RIP region copy: a band of the screen moved to another line, in whole
// 8-pixel columns and ignoring the graphics viewport, as the video hardware
// copied it a byte of every plane at a time.
#pragma once

#include <span>

#include "graphics/pages.h"

namespace tavo::interactive {

struct CopyRegion {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int destination = 0; // the line row y0 goes to
};

// Copies rows y0..y1 to destination.. on each page given, byte columns
// x0 / 8 up to (x1 + 7) / 8 - 1. Top-down when the destination is above the
// source, bottom-up otherwise, so overlapping bands copy correctly. Rows
// outside the page are neither read nor written.
void copy_region(std::span<graphics::Page* const> pages, const CopyRegion& region);

} // namespace tavo::interactive
