// Where stroked text still stands on the pages: the ink box and colour of the
// last few texts drawn, so that a fill seeded inside a letter can be kept from
// flooding the scene when our letters are not quite where a scene expects
// them. A fixed number of boxes; the oldest gives way to a new one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/device/flood_region.h"

namespace tavo::graphics {

inline constexpr int kMaxTextBoxes = 32;

class TextBoxes {
public:
    // A text in the given colour on the given page. A box inside one already
    // kept for the same colour and page adds nothing.
    void add(int page, const Bounds& box, uint8_t colour);
    void clear() { m_count = 0; }
    // Drops the boxes of the page that the rectangle touches (erased) or,
    // with whole_only, those it covers entirely (painted over).
    void drop(int page, const Bounds& area, bool whole_only);
    // The kept boxes of the page and colour, each grown by margin pixels on
    // every side, that hold (x, y), joined into the smallest box holding
    // them all; none when no text of that colour stands there.
    std::optional<Bounds> around(int page, int x, int y, uint8_t colour, int margin) const;
    int size() const { return m_count; }

private:
    struct Entry {
        Bounds box {};
        int page = 0;
        uint8_t colour = 0;
    };
    void remove_at(int index);

    std::array<Entry, kMaxTextBoxes> m_entries {};
    int m_count = 0;
};

} // namespace tavo::graphics
