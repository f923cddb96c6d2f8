// Drawing one character cell, and the page copies of blinking.
#include "graphics/text_window.h"

namespace tavo::graphics {

void TextWindow::draw_cell(uint8_t ch, int col, int row)
{
    if (m_state.enabled < 1) {
        return;
    }
    if (!graphics()) {
        m_text_screen.set_cell(col, row, ch, m_state.attribute);
        return;
    }
    if (col < 0 || row < 0 || col >= m_state.screen_cols || row >= m_state.screen_rows
        || last_pixel_row(row) > m_display.graphics_bottom) {
        return;
    }
    if ((m_cursor.drawn && m_cursor.col == col && m_cursor.row == row) || m_mouse->pointer_shown()) {
        textwin_service_cursor(1);
    }
    const CellShape cell = shape();
    const uint8_t attribute = m_state.attribute;
    const auto fg = static_cast<uint8_t>(attribute & 15);
    const uint8_t bg = background_colour(attribute);
    draw_glyph(m_pages[0], cell, ch, col, row, fg, bg, m_state.underline);
    if (m_blink.active()) {
        // A blinking character is drawn in its background colour on page 1,
        // so it vanishes whenever page 1 is shown.
        const uint8_t fg_page1 = (attribute & 0x80) && !m_ice_colours ? bg : fg;
        draw_glyph(m_pages[1], cell, ch, col, row, fg_page1, bg, m_state.underline);
    }
}

int TextWindow::blink_copy_page(int direction)
{
    textwin_service_cursor(1);
    m_clipboard->clipboard_park();
    m_blink.copy_page(direction);
    m_clipboard->clipboard_forget_size();
    return 1;
}

void TextWindow::blink_reset()
{
    m_blink.reset();
}

} // namespace tavo::graphics
