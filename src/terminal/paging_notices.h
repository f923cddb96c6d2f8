// Messages the terminal shows the user: terminal replies (cursor position,
// status, the RIPscrip version) and the graphics-mode More prompt. They go to
// the notice box of the query dialogs; the stream holds until it is
// dismissed.
#pragma once

#include <string_view>

#include "graphics/text_window.h"

namespace tavo::terminal {

class KeyboardInput;

class Notices {
public:
    virtual ~Notices() = default;
    // A notice with the text and a Continue button.
    virtual void notice_text(std::string_view text) = 0;
    // A notice box; length -1: no Continue button, any key dismisses it.
    virtual void notice_box(std::string_view text, int length) = 0;
};

// Stands in for the notice box until the query dialogs exist: the text is
// shown on a line of its own in the text window and a key is waited for.
class NoticeLine final : public Notices {
public:
    NoticeLine(graphics::TextWindow& window, KeyboardInput& keyboard)
        : m_window(window)
        , m_keyboard(keyboard)
    {
    }
    void notice_text(std::string_view text) override;
    void notice_box(std::string_view text, int length) override;

private:
    graphics::TextWindow& m_window;
    KeyboardInput& m_keyboard;
};

// Any notice implementation with the text window's page pause held while it
// runs: a notice that writes through the window must not stop for the More
// prompt, which in graphics is itself a notice and would ask again.
class PagePauseHeldNotices final : public Notices {
public:
    PagePauseHeldNotices(Notices& notices, graphics::TextWindow& window)
        : m_notices(notices)
        , m_window(window)
    {
    }
    void notice_text(std::string_view text) override
    {
        const graphics::PagePauseHold hold(m_window);
        m_notices.notice_text(text);
    }
    void notice_box(std::string_view text, int length) override
    {
        const graphics::PagePauseHold hold(m_window);
        m_notices.notice_box(text, length);
    }

private:
    Notices& m_notices;
    graphics::TextWindow& m_window;
};

} // namespace tavo::terminal
