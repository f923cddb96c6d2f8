/*
 * Lays out lines of text one under another inside a rectangle. begin saves the text settings and
 * switches to horizontal, top-left text; each line call draws at the running top and moves it down
 * by the text's height; end restores what begin saved. A justified line is split at spaces, and
 * the room left over is shared among the gaps.
 */
#include "interactive/text_block.h"

#include <vector>

namespace tavo::interactive {

void TextBlock::begin(int x0, int y0, int x1, int y1)
{
    m_left = x0;
    m_line_top = y0;
    m_right = x1;
    m_bottom = y1;
    // Saved so that end can restore the direction and justification that begin overrides.
    m_saved = m_text.gettextsettings();
    m_text.settextstyle(m_saved.font, graphics::kHorizDir, m_saved.charsize);
    m_text.settextjustify(graphics::kLeftText, graphics::kTopText);
}

void TextBlock::end()
{
    m_text.settextstyle(m_saved.font, m_saved.direction, m_saved.charsize);
    m_text.settextjustify(m_saved.horiz, m_saved.vert);
}

void TextBlock::line(int justify, std::string_view text)
{
    const int height = m_text.textheight(text);
    // An empty line draws nothing and does not move the running top.
    if (m_line_top + height > m_bottom || text.empty())
        return;
    if (justify == 0)
        m_text.outtextxy(m_left, m_line_top, text);
    else
        draw_justified(text);
    m_line_top += height;
}

// The pieces between the spaces are spread over the block's width; the
// extra room goes to the later gaps first.
void TextBlock::draw_justified(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            // Each space ends a piece, so two spaces in a row make an empty piece that still gets
            // its own gap.
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    const int gaps = static_cast<int>(pieces.size()) - 1;
    int width = 0;
    for (const std::string_view piece : pieces)
        width += m_text.textwidth(piece);
    // Both edges count, so x0 0 and x1 99 give 100.
    const int room = m_right - m_left + 1;
    if (gaps == 0 || width > room) {
        m_text.outtextxy(m_left, m_line_top, text);
        return;
    }
    int extra = room - width;
    int x = m_left;
    size_t next = 0;
    // With extra 10 and 3 gaps, the gaps get 3, 3 and 4.
    for (int k = gaps; k >= 1; --k) {
        const std::string_view piece = pieces[next++];
        m_text.outtextxy(x, m_line_top, piece);
        x += m_text.textwidth(piece) + extra / k;
        extra -= extra / k;
    }
    // All the extra room is spent by now, so the last piece ends flush with m_right.
    m_text.outtextxy(x, m_line_top, pieces[next]);
}

} // namespace tavo::interactive
