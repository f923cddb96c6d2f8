/*
 * Captures the device's viewport, text, fill, line, colour and pen position, plus the text window
 * and the current button style, into a record, and sets them back from one. The restore sets the
 * viewport first and the colour and pen position last.
 */
#include "interactive/drawing_state.h"

namespace tavo::interactive {

DrawingState::DrawingState(graphics::Device& device, graphics::TextDrawer& text, graphics::RipFonts& fonts,
    graphics::TextWindow& window)
    : m_device(device)
    , m_text(text)
    , m_fonts(fonts)
    , m_window(window)
{
}

void DrawingState::drawing_state_save(DrawingStateRecord& record, bool keep_font)
{
    record.view = m_device.getviewsettings();
    record.text = m_text.gettextsettings();
    // The record then holds the RIP font number, which a restore with kRestoreRipFont hands back
    // to the RIP fonts.
    if (keep_font)
        record.text.font = m_fonts.rip_font();
    record.fill = m_device.getfillsettings();
    record.line = m_device.getlinesettings();
    // The user pattern is saved whatever the fill, because a restore uses it only when the saved
    // pattern is the user fill.
    record.user_pattern = m_device.getfillpattern();
    record.colour = m_device.getcolor();
    record.x = m_device.getx();
    record.y = m_device.gety();
    m_window.textwin_save_state(record.text_window);
    record.button_style = m_style->current_style();
}

void DrawingState::drawing_state_restore(const DrawingStateRecord& record, int flags)
{
    const graphics::ViewSettings& view = record.view;
    m_device.setviewport(view.left, view.top, view.right, view.bottom, view.clip);

    const graphics::TextSettings& text = record.text;
    if ((flags & kRestoreRipFont) != 0)
        m_fonts.set_rip_font(text.font, text.direction, text.charsize);
    else
        m_text.settextstyle(text.font, text.direction, text.charsize);
    m_text.settextjustify(text.horiz, text.vert);

    // A user fill can only be set from its pattern bytes; any other pattern is set by its number.
    if (record.fill.pattern == graphics::kUserFill)
        m_device.setfillpattern(record.user_pattern, record.fill.colour);
    else
        m_device.setfillstyle(record.fill.pattern, record.fill.colour);

    m_device.setlinestyle(record.line.style, record.line.pattern, record.line.thickness);
    if ((flags & kRestoreTextWindow) != 0)
        m_window.textwin_restore_state(record.text_window);
    m_style->current_style() = record.button_style;
    // Pen coordinates are viewport-relative, so the position is put back only after the saved
    // viewport.
    m_device.setcolor(record.colour);
    m_device.moveto(record.x, record.y);
}

} // namespace tavo::interactive
