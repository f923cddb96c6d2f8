/*
 * Checks parse_chr_font against CHR images made by build_chr. A well-formed three-glyph font is
 * decoded field by field. Copies of it are then cut short, damaged at the offsets a ChrLayout
 * reports, padded, enlarged or mutated at random, and each must be refused or read within bounds.
 * Each test builds its own image, so no state is shared. Tests that damage fields call build_chr a
 * second time with a layout to learn where those fields sit in the identical image.
 */
#include "graphics/device/text/chr_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/text/chr_builder.h"

namespace tavo::graphics {
namespace {

    using testing::build_chr;
    using testing::ChrLayout;
    using testing::l_shape_font;
    using testing::put_u16;

    TEST(ChrFont, ReadsAMinimalFont)
    {
        const auto image = build_chr(l_shape_font("LITT"));
        const auto font = parse_chr_font(image);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, "LITT");
        EXPECT_EQ(font->first_char, 'A');
        EXPECT_EQ(font->org_to_cap, 10);
        // build_chr has no baseline field and writes 0 into the byte between org_to_cap and
        // org_to_dec, so the parsed baseline is expected to be 0.
        EXPECT_EQ(font->org_to_base, 0);
        EXPECT_EQ(font->org_to_dec, -3);
        ASSERT_EQ(font->glyphs.size(), 3u);

        const ChrGlyph* a = font->glyph('A');
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->width, 8);
        ASSERT_EQ(a->strokes.size(), 3u);
        EXPECT_FALSE(a->strokes[0].draw);
        EXPECT_EQ(a->strokes[0].y, 10);
        EXPECT_TRUE(a->strokes[2].draw);
        EXPECT_EQ(a->strokes[2].x, 5);

        const ChrGlyph* b = font->glyph('B');
        ASSERT_NE(b, nullptr);
        // The builder keeps only the low 7 bits, so -3 is stored as 0x7D and must be sign-extended
        // back to -3 by the reader.
        EXPECT_EQ(b->strokes[1].y, -3); // a 7-bit negative coordinate

        EXPECT_TRUE(font->glyph('C')->strokes.empty());
        // '@' lies one below first_char 'A' and 'D' one past the three glyphs, so both fall
        // outside the table.
        EXPECT_EQ(font->glyph('@'), nullptr);
        EXPECT_EQ(font->glyph('D'), nullptr);
    }

    TEST(ChrFont, ScanMarksAreSkipped)
    {
        auto image = build_chr(l_shape_font());
        ChrLayout layout;
        // The same font builds the same bytes, so this second build only serves to fill in the
        // layout.
        build_chr(l_shape_font(), &layout);
        // Turn the first stroke of "A" into a scan mark (opcode bits 0, 1).
        image[layout.strokes_at] &= 0x7F;
        image[layout.strokes_at + 1] |= 0x80;
        const auto font = parse_chr_font(image);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->glyph('A')->strokes.size(), 2u);
    }

    TEST(ChrFont, EveryTruncationIsRefused)
    {
        const auto image = build_chr(l_shape_font());
        // Every prefix from the empty image up to one byte short is tried, including one that
        // loses only the last glyph's end mark.
        for (size_t size = 0; size < image.size(); ++size) {
            SCOPED_TRACE(size);
            const std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<long>(size));
            EXPECT_FALSE(parse_chr_font(cut));
        }
    }

    TEST(ChrFont, DamagedFilesAreRefused)
    {
        ChrLayout at;
        const auto good = build_chr(l_shape_font(), &at);
        ASSERT_TRUE(parse_chr_font(good));

        struct Case {
            const char* what;
            // A captureless lambda converts to this function pointer, so each case is just a label
            // and a damage.
            void (*damage)(std::vector<uint8_t>&, const ChrLayout&);
        };
        const Case cases[] = {
            { "signature", [](auto& d, const auto&) { d[1] = 'X'; } },
            { "no end of the header text", [](auto& d, const auto& l) { d[l.header_size_at - 1] = ' '; } },
            { "header size past the end",
                [](auto& d, const auto& l) { put_u16(d, l.header_size_at, 0xFFF0); } },
            { "header size inside the header fields",
                [](auto& d, const auto& l) { put_u16(d, l.header_size_at, 8); } },
            { "font data size past the end",
                [](auto& d, const auto& l) {
                    // One byte more than the data actually present after the 0x80-byte header.
                    put_u16(d, l.data_size_at, d.size() - testing::kTestHeaderSize + 1);
                } },
            { "font data too small for its stroke header",
                [](auto& d, const auto& l) { put_u16(d, l.data_size_at, 15); } },
            { "not a stroked font", [](auto& d, const auto&) { d[testing::kTestHeaderSize] = '-'; } },
            { "no characters", [](auto& d, const auto& l) { put_u16(d, l.count_at, 0); } },
            { "count too large for the tables", [](auto& d, const auto& l) { put_u16(d, l.count_at, 4); } },
            { "count past code 255", [](auto& d, const auto& l) { put_u16(d, l.count_at, 0xFFFF); } },
            { "first character plus count past 255",
                [](auto& d, const auto& l) { d[l.count_at + 3] = 254; } },
            { "stroke definitions past the end",
                [](auto& d, const auto& l) { put_u16(d, l.definitions_at, 0x7FFF); } },
            { "stroke definitions inside the tables",
                [](auto& d, const auto& l) { put_u16(d, l.definitions_at, 16 + 3 * 3 - 1); } },
            { "character offset past the end",
                [](auto& d, const auto& l) { put_u16(d, l.offsets_at + 2, 0x1000); } },
            { "character offset on the last byte",
                [](auto& d, const auto& l) { put_u16(d, l.offsets_at + 4, d.size() - l.strokes_at - 1); } },
            { "stroke list without its end mark",
                [](auto& d, const auto&) {
                    // x byte 0x81 and y byte 0x01 decode as a move to (1, 1) instead of the 0, 0
                    // end mark, so the stroke list runs to the end of the image with nothing to
                    // stop it.
                    d[d.size() - 2] = 0x81; // the last glyph's end becomes a move
                    d[d.size() - 1] = 0x01;
                } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case damages a fresh copy, so the damages never add up.
            auto damaged = good;
            c.damage(damaged, at);
            EXPECT_FALSE(parse_chr_font(damaged));
        }
    }

    TEST(ChrFont, ShortNamesEndAtASpace)
    {
        // The builder pads the four name bytes with spaces, so "ABC " must read back as "ABC".
        const auto font = parse_chr_font(build_chr(l_shape_font("ABC")));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, "ABC");
    }

    // Every character pointing at one long stroke list would multiply the
    // decoded strokes far beyond what the file holds.
    TEST(ChrFont, SharedLongStrokeListsAreRefused)
    {
        testing::TestFont font = l_shape_font();
        // With first_char 0, the 255 glyphs cover codes 0 to 254; the first glyph's 8000 strokes
        // take 16000 bytes.
        font.first_char = 0;
        testing::TestGlyph long_glyph { 4, {} };
        for (int i = 0; i < 8000; ++i)
            long_glyph.strokes.push_back({ i % 2 == 1, i % 50, i % 40 });
        font.glyphs = { long_glyph };
        for (int i = 1; i < 255; ++i)
            font.glyphs.push_back({ 4, {} });
        ChrLayout at;
        auto image = build_chr(font, &at);
        ASSERT_TRUE(parse_chr_font(image)); // once is fine
        for (size_t i = 1; i < font.glyphs.size(); ++i)
            put_u16(image, at.offsets_at + 2 * i, 0);
        EXPECT_FALSE(parse_chr_font(image));
    }

    TEST(ChrFont, TrailingBytesAfterTheFontDataAreIgnored)
    {
        auto image = build_chr(l_shape_font());
        // The data size field still covers only the font, so these bytes lie past it.
        image.insert(image.end(), 100, 0xEE);
        EXPECT_TRUE(parse_chr_font(image));
    }

    TEST(ChrFont, RefusesOversizedImages)
    {
        auto image = build_chr(l_shape_font());
        // The font part stays valid; the image is refused for its length alone.
        image.resize(kMaxChrFileBytes + 1, 0);
        EXPECT_FALSE(parse_chr_font(image));
    }

    // Mutated images must never be read out of bounds (the sanitizers watch
    // this); what is accepted must stay within the character codes.
    TEST(ChrFont, MutatedImagesAreReadSafely)
    {
        const auto good = build_chr(l_shape_font());
        uint32_t seed = 12345;
        const auto next = [&seed]() {
            // A fixed seed makes every run repeat the same mutations. The low bits of this linear
            // congruential step have short periods, so they are shifted away.
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        int accepted = 0;
        for (int round = 0; round < 3000; ++round) {
            auto image = good;
            const int flips = 1 + static_cast<int>(next() % 4);
            for (int i = 0; i < flips; ++i)
                image[next() % image.size()] = static_cast<uint8_t>(next());
            // About one round in four is also cut, possibly down to an empty image.
            if (next() % 4 == 0)
                image.resize(next() % image.size());
            const auto font = parse_chr_font(image);
            if (!font)
                continue;
            ++accepted;
            EXPECT_LE(font->first_char + static_cast<int>(font->glyphs.size()), 256);
            for (const auto& glyph : font->glyphs) {
                for (const auto& op : glyph.strokes) {
                    // Coordinates are 7-bit signed values, so every decoded x must lie in -64 to
                    // 63.
                    EXPECT_GE(op.x, -64);
                    EXPECT_LE(op.x, 63);
                }
            }
        }
        EXPECT_GT(accepted, 0); // mutations of the free text and widths stay valid
    }

} // namespace
} // namespace tavo::graphics
