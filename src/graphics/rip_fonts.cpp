#include "graphics/rip_fonts.h"

#include <algorithm>

namespace tavo::graphics {

std::string_view rip_font_name(int font)
{
    if (font < 1 || font > kRipFontCount)
        return {};
    return kStrokedFontNames[static_cast<size_t>(font - 1)];
}

RipFonts::RipFonts(TextDrawer& text, RipFontServices& services, core::Notices& notices)
    : m_text(text)
    , m_services(services)
    , m_notices(notices)
{
}

void RipFonts::set_rip_font(int font, int direction, int size)
{
    size = std::clamp(size, kMinCharSize, kMaxCharSize);
    for (;;) {
        m_rip_font = static_cast<int16_t>(font);
        // The number the device should end up on: the one it gives the
        // table's name, or 0 for the bitmap font and numbers beyond the table.
        int expected = kDefaultFont;
        if (!rip_font_name(font).empty() && !m_fonts_preloaded)
            expected = m_text.installuserfont(rip_font_name(font));
        m_text.settextstyle(font, direction, size);
        if (m_fonts_preloaded || m_text.gettextsettings().font == expected)
            return;
        // The font file is missing: the program file carries all ten, and
        // writing them out is tried once per run.
        if (m_extraction_tried)
            break;
        m_extraction_tried = true;
        if (!m_services.fonts_extract())
            break;
    }
    warn_missing(rip_font_name(font));
}

void RipFonts::warn_missing(std::string_view name)
{
    if (m_font_warning_shown)
        return;
    m_services.play_music(kMissingFontMusic);
    std::string message = "Warning!  RIP font file ";
    message += name;
    message += ".CHR not found.";
    m_notices.notice_box(message, kMissingFontNoticeLength);
    m_font_warning_shown = true;
}

} // namespace tavo::graphics
