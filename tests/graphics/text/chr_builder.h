// Builds CHR font images for tests: a header, the stroke header, the offset
// and width tables and the stroke lists, laid out as font files are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo::graphics::testing {

struct TestStroke {
    bool draw = false;
    int x = 0;
    int y = 0;
};

struct TestGlyph {
    uint8_t width = 0;
    std::vector<TestStroke> strokes;
};

struct TestFont {
    std::string name = "TEST";
    uint8_t first_char = 'A';
    int8_t org_to_cap = 10;
    int8_t org_to_dec = -3;
    std::vector<TestGlyph> glyphs;
};

inline constexpr size_t kTestHeaderSize = 0x80;
inline constexpr size_t kTestStrokeHeader = 16;

inline void put_u16(std::vector<uint8_t>& out, size_t at, size_t value)
{
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline uint8_t stroke_byte(bool op, int coordinate)
{
    return static_cast<uint8_t>((op ? 0x80 : 0) | (coordinate & 0x7F));
}

// Offsets of the fields tests damage.
struct ChrLayout {
    size_t header_size_at = 0;
    size_t data_size_at = 0;
    size_t count_at = 0; // in the file
    size_t definitions_at = 0;
    size_t offsets_at = 0;
    size_t strokes_at = 0;
};

inline std::vector<uint8_t> build_chr(const TestFont& font, ChrLayout* layout = nullptr)
{
    const std::string text = "PK\x08\x08"
                             "BGI Stroked Font test image\r\n";
    std::vector<uint8_t> out(text.begin(), text.end());
    out.push_back(0x1A);
    const size_t fields = out.size();
    out.resize(kTestHeaderSize, 0);
    put_u16(out, fields, kTestHeaderSize);
    for (size_t i = 0; i < 4; ++i)
        out[fields + 2 + i] = static_cast<uint8_t>(i < font.name.size() ? font.name[i] : ' ');
    out[fields + 8] = 1; // version
    out[fields + 9] = 0;

    const size_t n = font.glyphs.size();
    const size_t sh = out.size();
    out.resize(sh + kTestStrokeHeader + 3 * n, 0);
    out[sh] = '+';
    put_u16(out, sh + 1, n);
    out[sh + 4] = font.first_char;
    put_u16(out, sh + 5, kTestStrokeHeader + 3 * n);
    out[sh + 8] = static_cast<uint8_t>(font.org_to_cap);
    out[sh + 9] = 0;
    out[sh + 10] = static_cast<uint8_t>(font.org_to_dec);
    for (size_t i = 0; i < 4; ++i)
        out[sh + 11 + i] = static_cast<uint8_t>(i < font.name.size() ? font.name[i] : ' ');

    const size_t defs = out.size();
    for (size_t g = 0; g < n; ++g) {
        put_u16(out, sh + kTestStrokeHeader + 2 * g, out.size() - defs);
        out[sh + kTestStrokeHeader + 2 * n + g] = font.glyphs[g].width;
        for (const TestStroke& s : font.glyphs[g].strokes) {
            out.push_back(stroke_byte(true, s.x));
            out.push_back(stroke_byte(s.draw, s.y));
        }
        out.push_back(0); // end of the character
        out.push_back(0);
    }
    put_u16(out, fields + 6, out.size() - kTestHeaderSize);
    if (layout != nullptr) {
        layout->header_size_at = fields;
        layout->data_size_at = fields + 6;
        layout->count_at = sh + 1;
        layout->definitions_at = sh + 5;
        layout->offsets_at = sh + kTestStrokeHeader;
        layout->strokes_at = defs;
    }
    return out;
}

// A font whose glyphs are easy to check by hand: "A" an L shape (a stem
// from the baseline up to the capital line, then along the baseline), "B" a
// descender stroke and "C" an empty glyph that only advances.
inline TestFont l_shape_font(std::string name = "TEST")
{
    TestFont font;
    font.name = std::move(name);
    font.first_char = 'A';
    font.org_to_cap = 10;
    font.org_to_dec = -3;
    font.glyphs = {
        { 8, { { false, 0, 10 }, { true, 0, 0 }, { true, 5, 0 } } },
        { 6, { { false, 1, 0 }, { true, 1, -3 } } },
        { 4, {} },
    };
    return font;
}

} // namespace tavo::graphics::testing
