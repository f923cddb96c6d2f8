// The RIP text block: a rectangle that lines of text are written into one
// under the other, each optionally justified to the block's full width.
// "T" begins a block, "t" writes one line, "E" ends it and puts back the
// text style the block started with.
#pragma once

#include <string_view>

#include "graphics/device/text/text_drawer.h"

namespace tavo::interactive {

class TextBlock {
public:
    explicit TextBlock(graphics::TextDrawer& text)
        : m_text(text)
    {
    }

    // Coordinates are the graphics viewport's. Keeps the text style and
    // switches to horizontal, left and top justified text in the same font
    // and size.
    void begin(int x0, int y0, int x1, int y1);
    // A line that would reach below the block's bottom is lost and does not
    // move the block on.
    void line(int justify, std::string_view text);
    void end();

    int line_top() const { return m_line_top; }

private:
    void draw_justified(std::string_view text);

    graphics::TextDrawer& m_text;
    int m_left = 0;
    int m_line_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    graphics::TextSettings m_saved {};
};

} // namespace tavo::interactive
