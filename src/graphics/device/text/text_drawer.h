// The text half of the graphics device: the 8 x 8 bitmap font (font 0) at
// character sizes 1-10 and stroked CHR fonts (1-10 and fonts installed by
// name), with direction, justification, the text metrics and text output.
// It draws through the device's public operations, so text is clipped and
// placed in the viewport like every other drawing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/device/text/chr_font.h"

namespace tavo::platform {
class FileSystem;
}

namespace tavo::graphics {

class Device;

inline constexpr int kDefaultFont = 0;
inline constexpr int kHorizDir = 0;
inline constexpr int kVertDir = 1;

// Justification: horizontal 0 left, 1 centre, 2 right; vertical 0 bottom,
// 1 centre, 2 top.
inline constexpr int kLeftText = 0;
inline constexpr int kCenterText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kBottomText = 0;
inline constexpr int kTopText = 2;

// Answers of installuserfont and registerfarbgifont when they fail, and of
// text_result after a font could not be loaded.
inline constexpr int kGraphFontNotFound = -8;
inline constexpr int kGraphError = -11;
inline constexpr int kGraphInvalidFont = -13;

inline constexpr int kMinCharSize = 1;
inline constexpr int kMaxCharSize = 10;
// The fonts the library knows by number: 1 TRIP ... 10 BOLD. Fonts installed
// under other names get the numbers after them, up to kMaxFonts.
inline constexpr std::array<const char*, 10> kStrokedFontNames
    = { "TRIP", "LITT", "SANS", "GOTH", "SCRI", "SIMP", "TSCR", "LCOM", "EURO", "BOLD" };
inline constexpr int kMaxFonts = 20;

struct TextSettings {
    int font = kDefaultFont;
    int direction = kHorizDir;
    int charsize = 1;
    int horiz = kLeftText;
    int vert = kTopText;
};

// A stroked font's scale at each character size, as a fraction.
struct SizeFactor {
    int num = 1;
    int den = 1;
};
inline constexpr std::array<SizeFactor, 10> kStrokedSizeFactors { {
    { 3, 5 },
    { 2, 3 },
    { 3, 4 },
    { 1, 1 },
    { 4, 3 },
    { 5, 3 },
    { 2, 1 },
    { 5, 2 },
    { 3, 1 },
    { 4, 1 },
} };

class TextDrawer {
public:
    // Without a file system fonts can only be registered from memory.
    explicit TextDrawer(Device& device, platform::FileSystem* files = nullptr);

    // The directory installed fonts are loaded from ("<dir>\NAME.CHR"); empty
    // for the current directory.
    void set_font_dir(std::string dir) { m_font_dir = std::move(dir); }
    const std::string& font_dir() const { return m_font_dir; }

    // Font 0, horizontal, size 1, left and top: what a graphics start sets.
    void text_defaults();

    // The font number for a four-letter font name: the table number for the
    // ten known names, else a new number. The file is only read when the
    // font is selected. Negative when the name is unusable or no number is
    // left.
    int installuserfont(std::string_view name);
    // Registers a CHR image held in memory under the name in its header.
    // Answers the font number, or kGraphInvalidFont for a damaged image.
    int registerfarbgifont(std::span<const uint8_t> image);

    // Selects a font. A stroked font that cannot be loaded (or a number that
    // names none) leaves font 0 at size 1 with the given direction. Sizes are
    // kept within 1-10; any direction but 1 is horizontal.
    void settextstyle(int font, int direction, int charsize);
    // Values outside 0-2 leave the justification as it was.
    void settextjustify(int horiz, int vert);
    TextSettings gettextsettings() const { return m_settings; }
    // 0, or kGraphFontNotFound / kGraphInvalidFont after the last
    // settextstyle could not load its font.
    int text_result() const { return m_result; }

    // Extent of a text along its direction, and its height across it, in
    // pixels, for the current font and size.
    int textwidth(std::string_view text) const;
    int textheight(std::string_view text) const;

    // Draws at the current position; horizontal left-justified text then
    // moves the position past it.
    void outtext(std::string_view text);
    void outtextxy(int x, int y, std::string_view text);

    // The stroked font in use, null for the bitmap font.
    const ChrFont* current_font() const;

private:
    struct FontSlot {
        std::string name;
        std::optional<ChrFont> font; // registered or loaded
    };

    std::optional<ChrFont> load_font_file(const std::string& name) const;
    int char_advance(uint8_t code) const;
    int scale(int value) const;
    void draw_bitmap_text(int x, int y, std::string_view text);
    void draw_stroked_text(int x, int y, std::string_view text);
    void draw_stroke(int x0, int y0, int x1, int y1);

    Device& m_device;
    platform::FileSystem* m_files = nullptr;
    std::string m_font_dir;
    std::vector<FontSlot> m_fonts; // index = font number - 1
    TextSettings m_settings {};
    int m_result = 0;
};

} // namespace tavo::graphics
