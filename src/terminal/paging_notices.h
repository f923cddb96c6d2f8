// A stand-in for the notice box (core::Notices) until the query dialogs
// exist.
#pragma once

#include <string_view>

#include "core/notices.h"
#include "graphics/text_window.h"

namespace tavo::terminal {

class KeyboardInput;

// Stands in for the notice box until the query dialogs exist: the text is
// shown on a line of its own in the text window and a key is waited for.
class NoticeLine final : public core::Notices {
public:
    NoticeLine(graphics::TextWindow& window, KeyboardInput& keyboard)
        : m_window(window)
        , m_keyboard(keyboard)
    {
    }
    void notice_box(std::string_view text, int length) override;

private:
    graphics::TextWindow& m_window;
    KeyboardInput& m_keyboard;
};

// Any notice implementation with the text window's page pause held while it
// runs: a notice that writes through the window must not stop for the More
// prompt, which in graphics is itself a notice and would ask again.
class PagePauseHeldNotices final : public core::Notices {
public:
    PagePauseHeldNotices(core::Notices& notices, graphics::TextWindow& window)
        : m_notices(notices)
        , m_window(window)
    {
    }
    void notice_box(std::string_view text, int length) override
    {
        const graphics::PagePauseHold hold(m_window);
        m_notices.notice_box(text, length);
    }

private:
    core::Notices& m_notices;
    graphics::TextWindow& m_window;
};

} // namespace tavo::terminal
