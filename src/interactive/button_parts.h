// The pieces buttons are built from: the ring border of bevels and sunken
// faces, the chisel line's insets, where a label's rows fall in each font,
// and how a button's text splits into icon name, label and host text.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/label_metrics.h"

namespace tavo::graphics {
class Device;
}

namespace tavo::interactive {

using graphics::label_metrics;
using graphics::LabelMetrics;

// "g", "j", "p", "q", "y" and "Q" reach below the baseline; nothing else does,
// no character from 128 up either.
bool is_descender(char c);

// bottom - base when the text holds a descender, else 0; negative for the two
// wrapped entries.
int descender_allowance(std::string_view text, const LabelMetrics& metrics);

struct ChiselInset {
    int horizontal = 1;
    int vertical = 1;
};

// The chisel line's distance from the face's edges, by the face's height
// (inner bottom - inner top).
ChiselInset chisel_inset(int height);

// count rings (at least one): the first on the rectangle, each later one a
// pixel further out.
// Top and left in c1 (drawn from the top-right corner round to the
// bottom-left), bottom and right in c2, and the four corner pixels in c3.
// Drawn with the device's line settings and write mode.
void border_draw(graphics::Device& device, int x0, int y0, int x1, int y1, int count, int c1, int c2, int c3);

// One ring of a chisel groove: bottom and right in c2, then top and left in
// c1, which so takes all four corners but the bottom-right one.
void groove_ring_draw(graphics::Device& device, int x0, int y0, int x1, int y1, int c1, int c2);

// "icon<>label<>host": the icon name up to the first "<>", the label up to
// the second. Without a "<>" the whole text is the icon name and there is no
// label.
struct ButtonText {
    std::string_view icon_name {};
    std::string_view label {};
};
ButtonText split_button_text(std::string_view text);

// The text up to a third "<>", which a clickable button keeps as its region
// text: "icon<>label<>host<>more" keeps "icon<>label<>host".
std::string_view region_text_of(std::string_view text);

} // namespace tavo::interactive
