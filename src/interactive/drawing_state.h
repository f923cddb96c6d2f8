// Saving and putting back the graphics settings around what the system draws
// on its own (buttons, dialogs, the icon-missing box), so that the scene's
// viewport, font, fill, line, colour, position, text window and button style
// survive.
#pragma once

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/rip_fonts.h"
#include "graphics/text_window.h"
#include "interactive/interactive_types.h"

namespace tavo::interactive {

class DrawingState final : public DrawingStateKeeper {
public:
    DrawingState(graphics::Device& device, graphics::TextDrawer& text, graphics::RipFonts& fonts,
        graphics::TextWindow& window);
    DrawingState(const DrawingState&) = delete;
    DrawingState& operator=(const DrawingState&) = delete;

    // The button commands' current style. Until set, a style held here
    // stands in, so a save and restore still round-trip it.
    void set_button_style(CurrentButtonStyle& source) { m_style = &source; }

    // keep_font: the record's font is the RIP font number instead of the
    // device's font.
    void drawing_state_save(DrawingStateRecord& record, bool keep_font) override;
    // flags: kRestoreRipFont selects the font through the RIP fonts, else
    // through the device's text style; kRestoreTextWindow also puts back the
    // text window.
    void drawing_state_restore(const DrawingStateRecord& record, int flags) override;

private:
    class HeldStyle final : public CurrentButtonStyle {
    public:
        ButtonStyle& current_style() override { return m_style; }

    private:
        ButtonStyle m_style {};
    };

    graphics::Device& m_device;
    graphics::TextDrawer& m_text;
    graphics::RipFonts& m_fonts;
    graphics::TextWindow& m_window;
    HeldStyle m_held_style;
    CurrentButtonStyle* m_style = &m_held_style;
};

} // namespace tavo::interactive
