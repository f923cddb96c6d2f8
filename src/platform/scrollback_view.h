// The window's look back at what scrolled off the screen: a view that the
// user moves up into the scrollback and down to the live screen again,
// composed as one 640 x 350 picture of colour indices. The scene never sees
// this: scrolling is the front end's own business.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"
#include "platform/scrollback_source.h"

namespace tavo::platform {

class ScrollbackView {
public:
    // Lines one wheel notch and one page key move: three and twenty-four
    // rows of 8 x 14 text.
    static constexpr int kWheelLines = 3 * 14;
    static constexpr int kPageLines = 24 * 14;

    void set_source(const ScrollbackSource& source) { m_source = &source; }

    // Whether the view is away from the live screen.
    bool scrolled() const { return offset() > 0; }
    // Up into the scrollback (lines > 0) or down towards the live screen
    // (lines < 0); the view stops at the oldest line and at the live screen.
    void scroll(int lines);
    void return_to_live() { m_offset = 0; }

    // The picture the view shows: scrollback lines above the live screen
    // (kScreenWidth x kScreenHeight indices), moved up by the view's offset.
    // Either span smaller than a screen leaves out untouched.
    void compose(std::span<const uint8_t> live, std::span<uint8_t> out) const;

private:
    int history_lines() const { return m_source ? m_source->line_count() : 0; }
    // The offset within what the scrollback holds now: a scrollback that
    // shrank was cleared (a new file), and the view is back on the screen.
    int offset() const;

    const ScrollbackSource* m_source = nullptr;
    int m_offset = 0; // lines above the live screen's top
    int m_seen_lines = 0; // the scrollback's lines when the view last moved
};

} // namespace tavo::platform
