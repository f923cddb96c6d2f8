/*
 * Keeps the viewer's copy of the mouse: whether one is present (in Settings::mouse_state, where
 * other parts read it), the last position and button bits, and whether the pointer is shown. Until
 * mouse_init finds a mouse, every other call returns at once or answers the stored values.
 * poll_buttons builds on mouse_read, adding presses made between polls and a timed check of the
 * right button.
 */
#include "interactive/mouse_driver.h"

namespace tavo::interactive {

void wait_ms(platform::Clock& clock, int duration_ms)
{
    // Zero or negative durations return at once, without reading the clock.
    if (duration_ms <= 0)
        return;
    const uint64_t until = clock.milliseconds() + static_cast<uint64_t>(duration_ms);
    for (int rounds = 0; rounds < 1000; ++rounds) {
        const uint64_t now = clock.milliseconds();
        if (now >= until)
            return;
        // Each round idles only for the time still left, so the loop ends as soon as the clock
        // reaches the deadline.
        clock.idle(static_cast<int>(until - now));
    }
}

MouseDriver::MouseDriver(platform::Mouse& mouse, platform::Clock& clock, core::Settings& settings,
    const core::DisplayState& display)
    : m_mouse(mouse)
    , m_clock(clock)
    , m_settings(settings)
    , m_display(display)
{
}

int MouseDriver::mouse_init()
{
    // A negative state means an earlier run found no mouse, so the reset is not tried again.
    if (m_settings.mouse_state < 0)
        return 0;
    // Set to absent before the reset, so a reset that finds no buttons leaves it absent.
    m_settings.mouse_state = kMouseAbsent;
    const int buttons = m_mouse.reset();
    // A reset hides the driver's pointer whatever it showed before.
    m_cursor_shown = false;
    if (buttons == 0)
        return 0;
    m_settings.mouse_state = kMousePresent;
    if (m_display.graphics_active)
        mouse_set_position(m_display.screen_max_x * 3 / 4, m_display.screen_max_y * 3 / 4);
    mouse_show();
    return buttons;
}

int MouseDriver::mouse_read()
{
    if (m_settings.mouse_state < kMousePresent)
        return 0;
    const platform::MouseState state = m_mouse.read();
    const bool moved = state.x != m_x || state.y != m_y;
    m_x = state.x;
    m_y = state.y;
    m_buttons = state.buttons;
    return moved ? 1 : 0;
}

void MouseDriver::mouse_set_position(int x, int y)
{
    if (m_settings.mouse_state < kMousePresent)
        return;
    m_mouse.set_position(x, y);
}

void MouseDriver::mouse_show()
{
    if (m_cursor_shown || m_settings.mouse_state < kMousePresent)
        return;
    m_mouse.show();
    m_cursor_shown = true;
}

void MouseDriver::mouse_hide()
{
    if (!m_cursor_shown || m_settings.mouse_state < kMousePresent)
        return;
    m_mouse.hide();
    m_cursor_shown = false;
}

int MouseDriver::poll_buttons()
{
    if (m_settings.mouse_state <= 0)
        return m_buttons;
    mouse_read();
    // A click shorter than the polling interval still counts as a held
    // button for one poll.
    if ((m_buttons & kMouseRight) == 0 && m_mouse.press_count(1) > 0)
        m_buttons |= kMouseRight;
    if ((m_buttons & kMouseLeft) == 0 && m_mouse.press_count(0) > 0)
        m_buttons |= kMouseLeft;

    if ((m_buttons & kMouseRight) != 0) {
        const uint32_t now = m_clock.ticks();
        // The check is skipped while an earlier right press's window is still open, and whenever
        // the left button is held too.
        const bool past = m_right_until == 0 || now > m_right_until;
        if (past && (m_buttons & kMouseLeft) == 0) {
            // A right press counts only if the button is still held then.
            wait_ms(m_clock, kRightConfirmMs);
            // The fresh reading replaces the bits, so a right press that was already let go is
            // dropped here.
            mouse_read();
        }
        // The window restarts at every poll that saw the right bit, so a held button is checked
        // only once.
        m_right_until = m_clock.ticks() + kRightHoldTicks;
    }
    return m_buttons;
}

int MouseDriver::left_releases()
{
    if (m_settings.mouse_state <= 0)
        return 0;
    return m_mouse.release_count(0);
}

} // namespace tavo::interactive
