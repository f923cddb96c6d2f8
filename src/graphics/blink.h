// Blinking characters in graphics mode: page 0 shows every character, page 1
// shows blinking ones in their background colour, and the visible page flips
// every five ticks. The text window (text_window.h) draws on both pages while
// blinking is on and calls in here; other code reaches blinking through the
// text window's blink_copy_page, blink_reset and blink_pages.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/pages.h"

namespace tavo::graphics {

// Shows one of the two pages: the graphics device's setvisualpage.
class VisualPageControl {
public:
    virtual ~VisualPageControl() = default;
    virtual void set_visual_page(int page) = 0;
};

// The clipboard keeps its picture in page 1, so a page copy parks it first
// and forgets its size afterwards (icons and clipboard).
class ClipboardParking {
public:
    virtual ~ClipboardParking() = default;
    virtual void clipboard_park() = 0;
    virtual void clipboard_forget_size() = 0;
};

// Stands in for the clipboard until it exists: nothing to park.
class NoClipboardParking final : public ClipboardParking {
public:
    void clipboard_park() override { }
    void clipboard_forget_size() override { }
};

class Blink {
public:
    static constexpr uint32_t kFlipTicks = 5;
    static constexpr uint32_t kMouseHoldTicks = 9;

    explicit Blink(std::array<Page, 2>& pages)
        : m_pages(pages)
    {
    }

    void set_visual_page_control(VisualPageControl& control) { m_visual = &control; }

    // -1 locked off (a dialog is up), 0 off, 1 on.
    int blink_pages() const { return m_blink_pages; }
    void set_blink_pages(int value) { m_blink_pages = value; }
    bool active() const { return m_blink_pages == 1; }
    // How many pages cells, clears and scrolls must touch.
    int page_count() const { return active() ? 2 : 1; }
    int visible_page() const { return m_visible_page; }
    uint32_t next_flip() const { return m_next_flip; }

    // Blinking may start only when it is off and no flip is scheduled.
    bool can_start() const { return m_blink_pages == 0 && m_next_flip == 0; }
    // Called after page 0 has been copied into page 1.
    void start(uint32_t now);

    // 0 copies page 0 into page 1, 1 the other way. Other values do nothing.
    void copy_page(int direction);

    // One pass of the flipping: mouse activity shows page 0 and holds the
    // flipping for nine ticks. Answers true while blinking wants the mouse
    // pointer hidden (blinking and not held).
    bool service(uint32_t now, bool mouse_activity);

    // Stops blinking and shows page 0; a locked state (-1) stays locked.
    void reset();

private:
    void show(int page);

    std::array<Page, 2>& m_pages;
    VisualPageControl* m_visual = nullptr;
    int m_blink_pages = 0;
    int m_visible_page = 0;
    uint32_t m_next_flip = 0;
    uint32_t m_hold_until = 0;
};

} // namespace tavo::graphics
