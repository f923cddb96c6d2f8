// Writes indexed-colour PNG pictures 640 pixels wide whose 16 palette
// entries carry the RGB of the EGA colour values in force: the screen, or a
// taller picture put together row by row.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/platform.h"

namespace tavo::platform {

bool write_screen_png(const std::string& host_path, GraphicsPixels pixels, const Palette& palette);

// fill_row(y, row) puts row y's 640 colour indices into row; rows are asked
// for top to bottom, once each.
using PngRowSource = std::function<void(int y, std::span<uint8_t> row)>;
bool write_tall_png(
    const std::string& host_path, int height, const Palette& palette, const PngRowSource& fill_row);

} // namespace tavo::platform
