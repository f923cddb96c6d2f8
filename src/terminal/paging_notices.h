// The notices as the parts that show them are given them: the notice box
// with the text window's page pause held while it runs.
#pragma once

#include <string_view>

#include "core/notices.h"
#include "graphics/text_window.h"

namespace tavo::terminal {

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
    void notice_finish() override
    {
        const graphics::PagePauseHold hold(m_window);
        m_notices.notice_finish();
    }

private:
    core::Notices& m_notices;
    graphics::TextWindow& m_window;
};

} // namespace tavo::terminal
