// Writes a 640 x 350 screen picture as an indexed-colour PNG whose 16
// palette entries carry the RGB of the EGA colour values in force.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavo::platform {

bool write_screen_png(const std::string& host_path, GraphicsPixels pixels, const Palette& palette);

} // namespace tavo::platform
