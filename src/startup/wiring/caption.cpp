/*
 * Writes a file's name centred at the bottom of the screen. In graphics mode it draws three offset
 * strokes on pages 1 and 0, and first saves and afterwards restores the text style, justification,
 * colour, write mode and active page. In text mode it sends the name through the dispatcher on the
 * text window's last row with attribute 7.
 */
#include "startup/wiring/caption.h"

#include <cstdint>

namespace tavo::startup::wiring {

namespace {

    // Offset from the centred position and the viewport's bottom, and the colour index to draw in.
    struct Stroke {
        int dx;
        int dy;
        int colour;
    };
    // Shadow, highlight, face.
    constexpr Stroke kEmboss[] = { { 1, -9, 0 }, { -1, -11, 7 }, { 0, -10, 15 } };

} // namespace

void Caption::caption_draw(const std::string& name)
{
    if (!m_settings.caption_enabled)
        return;
    if (m_display.graphics_active)
        draw_graphics(name);
    else
        draw_text(name);
}

void Caption::draw_graphics(const std::string& name)
{
    const int bottom = m_display.graphics_bottom;
    m_device.setviewport(0, 0, m_display.screen_max_x, bottom, true);

    const graphics::TextSettings saved_text = m_text.gettextsettings();
    const int saved_colour = m_device.getcolor();
    const graphics::WriteMode saved_mode = m_device.getwritemode();
    const int saved_page = m_device.active_page();
    m_text.settextstyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
    m_text.settextjustify(graphics::kLeftText, graphics::kTopText);
    m_device.setwritemode(0);

    // A name wider than the screen goes off it, as the unsigned halving
    // of a negative width puts it.
    const auto room = static_cast<uint16_t>(m_display.screen_max_x - m_text.textwidth(name));
    const int centre = room / 2;
    // Each page gets all three strokes; the face is drawn last, over shadow and highlight.
    for (int page : { 1, 0 }) {
        m_device.setactivepage(page);
        for (const Stroke& stroke : kEmboss) {
            m_device.setcolor(stroke.colour);
            m_text.outtextxy(centre + stroke.dx, bottom + stroke.dy, name);
        }
    }

    m_device.setactivepage(saved_page);
    m_device.setwritemode(static_cast<int>(saved_mode));
    m_device.setcolor(saved_colour);
    m_text.settextstyle(saved_text.font, saved_text.direction, saved_text.charsize);
    m_text.settextjustify(saved_text.horiz, saved_text.vert);
}

void Caption::draw_text(const std::string& name)
{
    m_dispatcher.dispatcher_line_start();
    const int16_t saved_suppressed = m_settings.text_suppressed;
    // text_suppressed is zeroed while the name is dispatched and put back afterwards.
    m_settings.text_suppressed = 0;
    const graphics::TextWindowState& state = m_window.state();
    const int columns = state.right - state.left + 1;
    const int rows = state.bottom - state.top + 1;
    const int length = static_cast<int>(name.size());
    // Example: 80 columns and a 10-character name start at column 36; a name as wide as the window
    // or wider starts at column 1.
    m_window.textwin_goto(length < columns ? (columns - length) / 2 + 1 : 1, rows);
    m_window.textwin_set_attribute(7);
    m_dispatcher.dispatch_string(name);
    m_window.textwin_goto(1, rows);
    m_settings.text_suppressed = saved_suppressed;
}

} // namespace tavo::startup::wiring
