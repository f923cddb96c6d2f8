// RIP fonts: RIP font numbers 1-10 name the stroked CHR files TRIP ... BOLD
// in the font directory, 0 is the 8 x 8 bitmap font. Selecting a font checks
// that the device really took it; a missing file is written out of the
// program file once, and failing that the user is warned once per run while
// the text falls back to the bitmap font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/notices.h"
#include "graphics/device/text/text_drawer.h"

namespace tavo::graphics {

inline constexpr int kRipFontCount = 10;
inline constexpr const char* kMissingFontMusic = "T120O1MNL8GEGC";
inline constexpr int kMissingFontNoticeLength = 75;

// The four-letter file name of a RIP font 1-10, empty for any other number.
std::string_view rip_font_name(int font);

// What a missing font needs from parts outside the graphics library: the
// appended archive that can write the font files and the speaker music.
class RipFontServices {
public:
    virtual ~RipFontServices() = default;
    // Writes the ten font files into the font directory (only those that are
    // missing) and registers them; true when the archive was found and
    // processed.
    virtual bool fonts_extract() = 0;
    virtual void play_music(std::string_view music) = 0;
};

// Stands in until the appended archive and the music exist: nothing is
// extracted and the warning is not played.
class NoRipFontServices : public RipFontServices {
public:
    bool fonts_extract() override { return false; }
    void play_music(std::string_view) override { }
};

class RipFonts {
public:
    // notices: the warning about a missing font.
    RipFonts(TextDrawer& text, RipFontServices& services, core::Notices& notices);

    // Selects a RIP font with the direction and character size (kept to
    // 1-10) given.
    void set_rip_font(int font, int direction, int size);

    // The RIP font number last selected, as the drawing state saves it.
    int16_t rip_font() const { return m_rip_font; }

    // Set once the ten fonts were registered from memory at start; then no
    // file is looked up and no check is made.
    void set_fonts_preloaded(bool preloaded) { m_fonts_preloaded = preloaded; }
    bool fonts_preloaded() const { return m_fonts_preloaded; }
    bool font_warning_shown() const { return m_font_warning_shown; }

private:
    void warn_missing(std::string_view name);

    TextDrawer& m_text;
    RipFontServices& m_services;
    core::Notices& m_notices;
    int16_t m_rip_font = 0;
    bool m_fonts_preloaded = false;
    bool m_font_warning_shown = false;
    bool m_extraction_tried = false;
};

} // namespace tavo::graphics
