// The line styles: 16-bit patterns laid along a line, one bit per pixel.
#pragma once

#include <array>
#include <cstdint>

namespace tavo::graphics {

inline constexpr int kSolidLine = 0;
inline constexpr int kDottedLine = 1;
inline constexpr int kCenterLine = 2;
inline constexpr int kDashedLine = 3;
inline constexpr int kUserLine = 4;

inline constexpr int kNormalWidth = 1;
inline constexpr int kThickWidth = 3;

// Patterns of styles 0-3; style 4 takes the user's pattern.
inline constexpr std::array<uint16_t, 4> kLineStylePatterns { 0xFFFF, 0xCCCC, 0xFC78, 0xF8F8 };

} // namespace tavo::graphics
