/*
 * Builds the snapshots that the text variables read from the text window and the mouse, and maps
 * the variables' sound effects onto the sound library's. The window facts come from the window
 * state, except the cursor, which comes from the window's own accessors.
 */
#include "startup/wiring/variable_connections.h"

#include <algorithm>

#include "storage/cache_text.h"

namespace tavo::startup::wiring {

storage::TextWindowFacts VariableScreenConnections::text_window()
{
    const graphics::TextWindowState& s = m_window.state();
    storage::TextWindowFacts facts;
    // The state keeps enabled as a number, so any non-zero value reads as true.
    facts.enabled = s.enabled != 0;
    facts.font_size = s.font_size;
    facts.screen_rows = s.screen_rows;
    facts.screen_cols = s.screen_cols;
    facts.left = s.left;
    facts.top = s.top;
    facts.right = s.right;
    facts.bottom = s.bottom;
    facts.cursor_column = m_window.textwin_cursor_column();
    facts.cursor_row = m_window.textwin_cursor_row();
    facts.cell_width = s.cell_width;
    facts.cell_height = s.cell_height;
    return facts;
}

storage::MouseReading VariableScreenConnections::mouse_read()
{
    // The regions are read first, so the x, y and buttons returned below all come from this one
    // fresh reading.
    m_regions.mouse_read();
    return { m_regions.mouse_x(), m_regions.mouse_y(), m_regions.mouse_buttons() };
}

void VariableSoundConnections::sound_effect(storage::SoundEffect effect)
{
    // Each storage effect plays the sound effect of the same name. A value outside the six listed
    // cases plays nothing.
    switch (effect) {
    case storage::SoundEffect::beep:
        return m_effects.play(sound::SoundEffect::beep);
    case storage::SoundEffect::blip:
        return m_effects.play(sound::SoundEffect::blip);
    case storage::SoundEffect::music:
        return m_effects.play(sound::SoundEffect::music);
    case storage::SoundEffect::alarm:
        return m_effects.play(sound::SoundEffect::alarm);
    case storage::SoundEffect::phaser:
        return m_effects.play(sound::SoundEffect::phaser);
    case storage::SoundEffect::revphaser:
        return m_effects.play(sound::SoundEffect::revphaser);
    }
}

} // namespace tavo::startup::wiring
