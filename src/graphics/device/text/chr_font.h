// Stroked fonts in the CHR file layout. Font files come from user directories,
// so the reader trusts nothing: every count and offset is checked against the
// font's data, every stroke list must end inside it, and a file that breaks
// any rule is refused whole. What it answers is decoded into plain vectors, so
// drawing never touches the raw bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavo::graphics {

struct StrokeOp {
    bool draw = false; // false: move the pen to (x, y); true: draw a line to it
    int8_t x = 0;
    int8_t y = 0; // counted upward from the baseline
};

struct ChrGlyph {
    uint8_t width = 0; // advance, in font units
    std::vector<StrokeOp> strokes;
};

struct ChrFont {
    std::string name; // the file header's name, up to four letters
    int first_char = 0;
    // Distances from the baseline, in font units: top of capitals (the
    // ascent a top-justified text is lowered by), baseline, bottom of
    // descenders (negative).
    int org_to_cap = 0;
    int org_to_base = 0;
    int org_to_dec = 0;
    std::vector<ChrGlyph> glyphs; // codes first_char onwards

    // The glyph of a character code, null when the font has none.
    const ChrGlyph* glyph(uint8_t code) const
    {
        const int index = code - first_char;
        if (index < 0 || index >= static_cast<int>(glyphs.size()))
            return nullptr;
        return &glyphs[static_cast<size_t>(index)];
    }
};

// Largest CHR image read: offsets in the format are 16-bit, so a real font is
// far smaller; a bigger file is refused without being read.
inline constexpr size_t kMaxChrFileBytes = 128 * 1024;

// The font a CHR image holds, or nothing for an image that is damaged.
std::optional<ChrFont> parse_chr_font(std::span<const uint8_t> image);

} // namespace tavo::graphics
