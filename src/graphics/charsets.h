// The code page 437 character sets: 256 glyphs, top row first, bit 7 the
// leftmost pixel. Generated data; see tools/ and NOTICE.
#pragma once

#include <array>
#include <cstdint>

namespace tavo::graphics {

extern const std::array<uint8_t, 256 * 8> kCharset8x8;
extern const std::array<uint8_t, 256 * 14> kCharset8x14;

} // namespace tavo::graphics
