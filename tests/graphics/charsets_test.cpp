#include <gtest/gtest.h>

#include <string>

#include "graphics/charsets.h"

namespace {

using tavo::graphics::kCharset8x14;
using tavo::graphics::kCharset8x8;

// A glyph as text, one row per line, '#' for a set pixel (bit 7 leftmost), so
// that a failing case shows the shape.
template <size_t N> std::string picture(const std::array<uint8_t, N>& set, int height, int code)
{
    std::string out;
    for (int row = 0; row < height; ++row) {
        const uint8_t bits = set[static_cast<size_t>(code * height + row)];
        for (int col = 0; col < 8; ++col)
            out += (bits & (0x80 >> col)) ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(Charsets, CapitalAHasItsShapeInBothSets)
{
    EXPECT_EQ(picture(kCharset8x8, 8, 'A'),
        "..##....\n"
        ".####...\n"
        "##..##..\n"
        "##..##..\n"
        "######..\n"
        "##..##..\n"
        "##..##..\n"
        "........\n");
    EXPECT_EQ(picture(kCharset8x14, 14, 'A'),
        "........\n"
        "........\n"
        "...#....\n"
        "..###...\n"
        ".##.##..\n"
        "##...##.\n"
        "##...##.\n"
        "#######.\n"
        "##...##.\n"
        "##...##.\n"
        "##...##.\n"
        "........\n"
        "........\n"
        "........\n");
}

TEST(Charsets, BlankAndSolidGlyphs)
{
    struct Case {
        int code;
        uint8_t every_row;
    };
    // NUL, space and 0xFF are blank; 0xDB is the full block.
    const Case cases[] = { { 0x00, 0x00 }, { 0x20, 0x00 }, { 0xFF, 0x00 }, { 0xDB, 0xFF } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(kCharset8x8[static_cast<size_t>(c.code * 8 + row)], c.every_row) << "8x8 row " << row;
        for (int row = 0; row < 14; ++row)
            EXPECT_EQ(kCharset8x14[static_cast<size_t>(c.code * 14 + row)], c.every_row)
                << "8x14 row " << row;
    }
}

TEST(Charsets, HalfBlocksSplitWhereTheirNamesSay)
{
    // 0xDC lower half, 0xDD left half, 0xDE right half, 0xDF upper half: a
    // glyph table shifted by one row or one code would break all four.
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(kCharset8x8[0xDC * 8 + row], row >= 4 ? 0xFF : 0x00);
        EXPECT_EQ(kCharset8x8[0xDD * 8 + row], 0xF0);
        EXPECT_EQ(kCharset8x8[0xDE * 8 + row], 0x0F);
        EXPECT_EQ(kCharset8x8[0xDF * 8 + row], row < 4 ? 0xFF : 0x00);
    }
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(kCharset8x14[0xDC * 14 + row], row >= 7 ? 0xFF : 0x00);
        EXPECT_EQ(kCharset8x14[0xDD * 14 + row], 0xF0);
        EXPECT_EQ(kCharset8x14[0xDE * 14 + row], 0x0F);
        EXPECT_EQ(kCharset8x14[0xDF * 14 + row], row < 7 ? 0xFF : 0x00);
    }
}

} // namespace
