/*
 * Keeps up to kMaxTextBoxes entries in a fixed array in the order they were added, so index 0 is
 * always the oldest. add skips a box that a kept entry of the same page and colour already covers.
 * drop removes entries by page and area. around merges the grown boxes of the matching entries
 * that hold a point.
 */
#include "graphics/device/text_boxes.h"

#include <algorithm>

namespace tavo::graphics {

void TextBoxes::add(int page, const Bounds& box, uint8_t colour)
{
    for (int i = 0; i < m_count; ++i) {
        const Entry& kept = m_entries[static_cast<size_t>(i)];
        if (kept.page == page && kept.colour == colour && kept.box.covers(box))
            return;
    }
    // When the array is full, the oldest entry gives way and the new one goes at the end.
    if (m_count == kMaxTextBoxes)
        remove_at(0);
    m_entries[static_cast<size_t>(m_count++)] = Entry { box, page, colour };
}

void TextBoxes::drop(int page, const Bounds& area, bool whole_only)
{
    // The loop walks backwards so that remove_at's shifting never skips the entry after a removed
    // one.
    for (int i = m_count - 1; i >= 0; --i) {
        const Entry& kept = m_entries[static_cast<size_t>(i)];
        if (kept.page == page && (whole_only ? area.covers(kept.box) : area.meets(kept.box)))
            remove_at(i);
    }
}

std::optional<Bounds> TextBoxes::around(int page, int x, int y, uint8_t colour, int margin) const
{
    std::optional<Bounds> found;
    for (int i = 0; i < m_count; ++i) {
        const Entry& kept = m_entries[static_cast<size_t>(i)];
        const Bounds box = kept.box.grown(margin);
        if (kept.page != page || kept.colour != colour || !box.holds(x, y))
            continue;
        if (!found) {
            found = box;
            continue;
        }
        // The first match seeds the result and later ones widen it: grown boxes (0,0,10,10) and
        // (5,5,20,20) join into (0,0,20,20).
        found->left = std::min(found->left, box.left);
        found->top = std::min(found->top, box.top);
        found->right = std::max(found->right, box.right);
        found->bottom = std::max(found->bottom, box.bottom);
    }
    return found;
}

void TextBoxes::remove_at(int index)
{
    // Shifts the later entries down by one, keeping them in age order.
    std::copy(m_entries.begin() + index + 1, m_entries.begin() + m_count, m_entries.begin() + index);
    --m_count;
}

} // namespace tavo::graphics
