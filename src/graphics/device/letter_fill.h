// Fills seeded inside stroked text. Scenes colour their titles' letters with
// fills seeded inside each letter and bounded by the text's colour; our
// letters are our own, so such a seed can land just outside a letter, and
// the fill would then flood the scene. A fill seeded inside a text's box that
// would leave the box fills the enclosed part of the text nearest its seed
// instead, or nothing: a letter left unfilled costs less than a lost scene.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/device/flood_region.h"
#include "graphics/device/text_boxes.h"
#include "graphics/pages.h"

namespace tavo::graphics {

// How far from its seed (in pixels, straight-line distance) a letter fill
// that would leave its text's box looks for an enclosed part of the text:
// seeds of scenes drawn with other fonts land a pixel or two off.
inline constexpr int kLetterFillReach = 4;
// A text's box is its ink's box grown by this much on every side: the
// scene's own letters may have reached a little further than ours.
inline constexpr int kTextBoxMargin = 4;

// The region a fill seeded at (x, y) inside the text box `box` covers, given
// `region`, what the fill would cover: `region` itself when it stays inside
// the box; otherwise the nearest region within kLetterFillReach of the seed
// that lies inside the box and is enclosed there by the border colour, or
// nothing. Screen coordinates; `bounds` is the fill's clip area.
std::vector<Span> keep_fill_in_text(const Page& page, Bounds bounds, const Bounds& box, int x, int y,
    uint8_t border, std::vector<Span> region, FloodMarks& marks);

} // namespace tavo::graphics
