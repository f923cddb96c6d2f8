// The dispatcher's text output on the real text window.
#pragma once

#include "graphics/text_window.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::terminal {

// Forwards each text operation of the dispatcher straight to the one TextWindow it was built with,
// so the window's own rules, such as dropping text while it is suppressed and the tab stop codes,
// apply unchanged.
class TextWindowOutput final : public TextOutput {
public:
    explicit TextWindowOutput(graphics::TextWindow& window)
        : m_window(window)
    {
    }
    void textwin_put_char(uint8_t byte) override { m_window.textwin_put_char(byte); }
    uint8_t textwin_get_attribute() override { return m_window.textwin_get_attribute(); }
    void textwin_set_attribute(uint8_t attribute) override { m_window.textwin_set_attribute(attribute); }
    void textwin_set_tab_stop() override { m_window.textwin_set_tab_stop(); }
    void textwin_tab_stops(int op) override { m_window.textwin_tab_stops(op); }
    void textwin_reverse_index() override { m_window.textwin_reverse_index(); }
    void textwin_reset() override { m_window.textwin_reset(); }

private:
    // Held by reference, so the window must outlive this object.
    graphics::TextWindow& m_window;
};

} // namespace tavo::terminal
