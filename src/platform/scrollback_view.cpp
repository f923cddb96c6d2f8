/*
 * Builds one screen-sized picture from scrollback lines and the live screen, scrolled back from
 * the bottom by offset lines; scroll moves that offset and records how much history it saw.
 */
#include "platform/scrollback_view.h"

#include <algorithm>

namespace tavo::platform {

int ScrollbackView::offset() const
{
    const int history = history_lines();
    // If history has shrunk below what scroll last saw, the view falls back to the live screen.
    return history < m_seen_lines ? 0 : std::clamp(m_offset, 0, history);
}

void ScrollbackView::scroll(int lines)
{
    m_offset = std::clamp(offset() + lines, 0, history_lines());
    m_seen_lines = history_lines();
}

void ScrollbackView::compose(std::span<const uint8_t> live, std::span<uint8_t> out) const
{
    const auto screen = static_cast<std::size_t>(kScreenWidth * kScreenHeight);
    // A buffer smaller than one screen leaves out untouched.
    if (live.size() < screen || out.size() < screen) {
        return;
    }
    const int history = history_lines();
    const int top = history - offset(); // in lines of scrollback and live screen together
    for (int y = 0; y < kScreenHeight; ++y) {
        const int line = top + y;
        const auto row = out.subspan(static_cast<std::size_t>(y * kScreenWidth), kScreenWidth);
        if (line < history) {
            m_source->copy_line(line, row);
        } else {
            const auto from
                = live.subspan(static_cast<std::size_t>((line - history) * kScreenWidth), kScreenWidth);
            std::copy(from.begin(), from.end(), row.begin());
        }
    }
}

} // namespace tavo::platform
