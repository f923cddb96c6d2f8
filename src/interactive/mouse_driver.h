// The mouse as the viewer uses it: presence and set-up, the pointer shown or
// hidden, the position and button bits of the last reading, presses that
// happened between two polls, and the confirmation of the right button.
// Mouse regions (mouse_regions.h) build their tracking on top of this; the
// text cursor reaches the pointer through graphics::CursorMouse.
#pragma once

#include <cstdint>

#include "core/shared_state.h"
#include "graphics/text_cursor.h"
#include "platform/platform.h"

namespace tavo::interactive {

// Button bits of mouse_buttons.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;

// Settings::mouse_state values.
inline constexpr int16_t kMouseAbsent = -1;
inline constexpr int16_t kMouseUntried = 0;
inline constexpr int16_t kMousePresent = 1;

// A right press must still be held this long to count.
inline constexpr int kRightConfirmMs = 250;
// After a right press, no further confirmation for this many ticks.
inline constexpr uint32_t kRightHoldTicks = 9;

// Waits on the clock, giving the time away; bounded so that a clock that
// stands still cannot hang the caller.
void wait_ms(platform::Clock& clock, int duration_ms);

class MouseDriver final : public graphics::CursorMouse {
public:
    MouseDriver(platform::Mouse& mouse, platform::Clock& clock, core::Settings& settings,
        const core::DisplayState& display);
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

    // Resets the driver once per run: the number of buttons, 0 when there is
    // no mouse (mouse_state then stays -1 and nothing is tried again). In
    // graphics the pointer starts three quarters of the way across and down.
    int mouse_init();
    // Reads position and buttons: 1 when the position changed, else 0.
    int mouse_read();
    void mouse_set_position(int x, int y);
    // Only on a change, and only while a mouse is present.
    void mouse_show();
    void mouse_hide();

    // Steps of the poll before any region work: the reading, presses since
    // the last poll forced into the button bits, and the right-button
    // confirmation. Answers mouse_buttons; with no mouse, the bits unchanged.
    int poll_buttons();
    // Left releases since the last query (reading clears them).
    int left_releases();

    int mouse_x() const { return m_x; }
    int mouse_y() const { return m_y; }
    int mouse_buttons() const { return m_buttons; }
    bool mouse_cursor_shown() const { return m_cursor_shown; }
    bool present() const { return m_settings.mouse_state >= kMousePresent; }

    // graphics::CursorMouse
    bool mouse_activity() override { return mouse_read() != 0 || (m_buttons & 7) != 0; }
    bool pointer_shown() override { return m_cursor_shown; }
    int pointer_x() override { return m_x; }
    int pointer_y() override { return m_y; }
    void hide_pointer() override { mouse_hide(); }
    void show_pointer() override { mouse_show(); }

private:
    platform::Mouse& m_mouse;
    platform::Clock& m_clock;
    core::Settings& m_settings;
    const core::DisplayState& m_display;

    int m_x = 0;
    int m_y = 0;
    int m_buttons = 0;
    bool m_cursor_shown = false;
    uint32_t m_right_until = 0; // tick time; 0 none
};

} // namespace tavo::interactive
