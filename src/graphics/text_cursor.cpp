// The text cursor service: the exclusive-or cursor of graphics mode, its
// two-tick blink, the mouse pointer kept clear of it, and the blink page
// flipping that runs on the same pass.
#include <cstdlib>

#include "graphics/text_window.h"

namespace tavo::graphics {

// With hide 1, a cursor that is not drawn and a pointer that is not shown leave nothing to hide,
// so the pass ends at once and skips the blink service too.
void TextWindow::textwin_service_cursor(int hide)
{
    if (hide == 1 && !m_cursor.drawn && !m_mouse->pointer_shown()) {
        return;
    }
    // Text mode only moves the emulated hardware cursor; the XOR cursor and the blink service run
    // only in graphics mode.
    if (!graphics()) {
        m_text_screen.set_cursor(m_state.cursor_col, m_state.cursor_row);
        return;
    }
    const uint32_t now = m_clock.ticks();

    // Mouse activity is read only while blinking is active. When the blink service answers true, a
    // shown pointer is hidden, and it cannot come back on this pass (see the last step).
    const bool mouse_activity = m_blink.active() && m_mouse->mouse_activity();
    const bool blink_hides_pointer = m_blink.service(now, mouse_activity);
    if (blink_hides_pointer && m_mouse->pointer_shown()) {
        m_mouse->hide_pointer();
        m_cursor.pointer_hidden = true;
    }

    // For example, hiding at tick 100 keeps the pointer away until tick 102.
    if (hide == 1) {
        if (m_mouse->pointer_shown()) {
            m_mouse->hide_pointer();
            m_cursor.pointer_hidden = true;
        }
        m_cursor.pointer_back_at = now + TextCursorState::kPointerDelayTicks;
    }

    // XOR drawing twice restores the pixels, so a drawn cursor is erased by toggling it once more;
    // the next toggle is pushed two ticks ahead.
    if (hide == 1 || cursor_must_hide(now)) {
        if (m_cursor.drawn) {
            toggle_cursor();
        }
        m_cursor.next_toggle = now + TextCursorState::kToggleTicks;
    } else {
        // The old cell must be erased before col and row change, since toggle_cursor XORs at
        // m_cursor's cell; next_toggle = now then draws it at the new cell on this same pass.
        if (m_cursor.col != m_state.cursor_col || m_cursor.row != m_state.cursor_row) {
            if (m_cursor.drawn) {
                toggle_cursor();
            }
            m_cursor.col = m_state.cursor_col;
            m_cursor.row = m_state.cursor_row;
            m_cursor.next_toggle = now;
        }
        if (now >= m_cursor.next_toggle) {
            toggle_cursor();
            m_cursor.next_toggle = now + TextCursorState::kToggleTicks;
        }
    }

    // The pointer returns only once its delay has run out and the blink service did not ask to
    // hide it on this pass.
    if (m_cursor.pointer_hidden && now >= m_cursor.pointer_back_at && !blink_hides_pointer) {
        m_mouse->show_pointer();
        m_cursor.pointer_hidden = false;
    }
}

bool TextWindow::cursor_must_hide(uint32_t now) const
{
    const int col = m_state.cursor_col;
    const int row = m_state.cursor_row;
    // For example, with cell_height 14, row 24 ends at pixel row 349, so a graphics_bottom of 339
    // hides the cursor.
    return m_state.wrap_mode == -1 || m_display.cursor_suppressed || m_state.enabled < 1
        || last_pixel_row(row) > m_display.graphics_bottom || now < m_display.rip_quiet_until || col < 0
        || row < 0 || col >= m_state.screen_cols || row >= m_state.screen_rows;
}

void TextWindow::toggle_cursor()
{
    const CellShape cell = shape();
    if (m_mouse->pointer_shown()) {
        // The distance is from the cell's top-left pixel to the pointer; within 32 pixels on both
        // axes the pointer is hidden for two ticks before pixels are touched.
        const int dx = m_cursor.col * cell.width - m_mouse->pointer_x();
        const int dy = m_cursor.row * cell.height - m_mouse->pointer_y();
        if (std::abs(dx) < TextCursorState::kPointerNearPixels
            && std::abs(dy) < TextCursorState::kPointerNearPixels) {
            m_mouse->hide_pointer();
            m_cursor.pointer_hidden = true;
            m_cursor.pointer_back_at = m_clock.ticks() + TextCursorState::kPointerDelayTicks;
        }
    }
    xor_cursor_row(m_pages[0], cell, m_cursor.col, m_cursor.row);
    // While blinking, page 1 gets the same XOR so both pages agree whichever one is shown.
    if (m_blink.active()) {
        xor_cursor_row(m_pages[1], cell, m_cursor.col, m_cursor.row);
    }
    m_cursor.drawn = !m_cursor.drawn;
}

} // namespace tavo::graphics
