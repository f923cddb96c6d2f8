// The end-of-file caption: the file's name centred at the bottom of the
// screen, embossed in graphics mode, on the last text row in text mode.
//
// Stands in for the caption of the screen-state code until it exists; it
// keeps the scene's colour, text style, justification and write mode, but
// not the rest of the drawing state, whose save and restore come with the
// mouse regions.
#pragma once

#include <string>

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/text_window.h"
#include "terminal/dispatcher.h"

namespace tavo::startup::wiring {

class Caption {
public:
    Caption(graphics::Device& device, graphics::TextDrawer& text, graphics::TextWindow& window,
        terminal::Dispatcher& dispatcher, core::Settings& settings, core::DisplayState& display)
        : m_device(device)
        , m_text(text)
        , m_window(window)
        , m_dispatcher(dispatcher)
        , m_settings(settings)
        , m_display(display)
    {
    }

    // Nothing unless caption_enabled.
    void caption_draw(const std::string& name);

private:
    void draw_graphics(const std::string& name);
    void draw_text(const std::string& name);

    graphics::Device& m_device;
    graphics::TextDrawer& m_text;
    graphics::TextWindow& m_window;
    terminal::Dispatcher& m_dispatcher;
    core::Settings& m_settings;
    core::DisplayState& m_display;
};

} // namespace tavo::startup::wiring
