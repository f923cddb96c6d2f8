// The committed stroked fonts (data/fonts) against the label metrics that
// buttons are laid out by: how close each font comes, and that every file is
// well formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "graphics/label_metrics.h"

namespace {

const std::array<const char*, 10> kFontNames
    = { "TRIP", "LITT", "SANS", "GOTH", "SCRI", "SIMP", "TSCR", "LCOM", "EURO", "BOLD" };

struct Factor {
    int num;
    int den;
};
// Character sizes 1..10.
constexpr std::array<Factor, 10> kFactors = { { { 3, 5 }, { 2, 3 }, { 3, 4 }, { 1, 1 }, { 4, 3 }, { 5, 3 },
    { 2, 1 }, { 5, 2 }, { 3, 1 }, { 4, 1 } } };

// Rows below a top-justified text position, as our font places them.
struct Rows {
    int top;
    int base;
    int bottom;
};

struct Point {
    int x;
    int y;
};

struct ChrFont {
    std::string name;
    int first_char = 0;
    int org_to_cap = 0;
    int org_to_base = 0;
    int org_to_dec = 0;
    std::vector<int> widths;
    std::vector<std::vector<Point>> glyph_points; // every move and draw target
};

std::filesystem::path font_dir()
{
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "data" / "fonts";
}

std::vector<uint8_t> read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

int u16(const std::vector<uint8_t>& d, size_t at)
{
    return d[at] | (d[at + 1] << 8);
}
int s8(uint8_t b)
{
    return static_cast<int8_t>(b);
}
int s7(uint8_t b)
{
    return (b & 0x40) ? (b & 0x7F) - 128 : (b & 0x7F);
}

// A strict reading of the file layout: every count and offset must stay
// inside the file, every stroke list must end with its end mark.
std::optional<ChrFont> parse_chr(const std::vector<uint8_t>& d, std::string& why)
{
    auto fail = [&](const char* reason) {
        why = reason;
        return std::nullopt;
    };
    if (d.size() < 4 || d[0] != 'P' || d[1] != 'K' || d[2] != 8 || d[3] != 8)
        return fail("signature");
    const auto eof
        = std::find(d.begin(), d.begin() + static_cast<long>(std::min<size_t>(d.size(), 256)), 0x1A);
    if (eof == d.end() || static_cast<size_t>(eof - d.begin()) + 11 > d.size())
        return fail("no 0x1A after the text");
    const size_t after = static_cast<size_t>(eof - d.begin()) + 1;
    const size_t header_size = static_cast<size_t>(u16(d, after));
    if (header_size != 0x80)
        return fail("header size");
    ChrFont font;
    font.name.assign(d.begin() + static_cast<long>(after + 2), d.begin() + static_cast<long>(after + 6));
    if (static_cast<size_t>(u16(d, after + 6)) != d.size() - header_size)
        return fail("font data size");
    const size_t sh = header_size;
    if (d.size() < sh + 16 || d[sh] != '+')
        return fail("stroke header");
    const size_t count = static_cast<size_t>(u16(d, sh + 1));
    font.first_char = d[sh + 4];
    const size_t defs = sh + static_cast<size_t>(u16(d, sh + 5));
    font.org_to_cap = s8(d[sh + 8]);
    font.org_to_base = s8(d[sh + 9]);
    font.org_to_dec = s8(d[sh + 10]);
    if (std::string(d.begin() + static_cast<long>(sh + 11), d.begin() + static_cast<long>(sh + 15))
        != font.name)
        return fail("names differ");
    if (defs != sh + 16 + 3 * count || defs > d.size())
        return fail("stroke definitions offset");
    for (size_t i = 0; i < count; ++i) {
        font.widths.push_back(d[sh + 16 + 2 * count + i]);
        size_t at = defs + static_cast<size_t>(u16(d, sh + 16 + 2 * i));
        std::vector<Point> points;
        bool ended = false;
        bool pen_placed = false;
        while (at + 2 <= d.size()) {
            const uint8_t b1 = d[at];
            const uint8_t b2 = d[at + 1];
            at += 2;
            const int op = ((b1 >> 7) << 1) | (b2 >> 7);
            if (op == 0) {
                ended = true;
                break;
            }
            if (op == 1)
                return fail("scan opcode");
            if (op == 3 && !pen_placed)
                return fail("draw before the first move");
            pen_placed = true;
            points.push_back({ s7(b1), s7(b2) });
        }
        if (!ended)
            return fail("stroke list runs past the end");
        font.glyph_points.push_back(std::move(points));
    }
    return font;
}

const std::vector<Point>& glyph(const ChrFont& font, char c)
{
    return font.glyph_points.at(static_cast<size_t>(c - font.first_char));
}

int scaled(int v, Factor f)
{
    return v * f.num / f.den;
} // truncates toward zero

TEST(ChrFonts, EveryFileIsWellFormedAndCoversPrintableAscii)
{
    for (const char* name : kFontNames) {
        SCOPED_TRACE(name);
        const auto data = read_file(font_dir() / (std::string(name) + ".CHR"));
        std::string why;
        const auto font = parse_chr(data, why);
        ASSERT_TRUE(font) << why;
        EXPECT_EQ(font->name, name);
        EXPECT_EQ(font->first_char, ' ');
        // BOLD also carries code page 437's accented letters, up to 175.
        ASSERT_EQ(font->widths.size(), std::string(name) == "BOLD" ? 144u : 95u);
        EXPECT_EQ(font->org_to_base, 0);
        EXPECT_LT(font->org_to_dec, 0);
        for (char c = '!'; c <= '~'; ++c) {
            EXPECT_FALSE(glyph(*font, c).empty()) << "no strokes for " << c;
            EXPECT_GT(font->widths[static_cast<size_t>(c - ' ')], 0) << c;
        }
        EXPECT_TRUE(glyph(*font, ' ').empty());
        EXPECT_GT(font->widths[0], 0) << "a space must advance";
    }
}

TEST(ChrFonts, DamagedFilesAreRefusedByTheStrictReading)
{
    const auto good = read_file(font_dir() / "TRIP.CHR");
    ASSERT_GT(good.size(), 0x200u);
    std::string why;
    ASSERT_TRUE(parse_chr(good, why)) << why;

    auto cut = good;
    cut.resize(good.size() - 1); // the last stroke list loses its end mark
    EXPECT_FALSE(parse_chr(cut, why));

    auto bad_signature = good;
    bad_signature[2] = 0;
    EXPECT_FALSE(parse_chr(bad_signature, why));
}

// Upright faces keep every glyph's ink within its own advance (a pixel of
// overhang allowed on the left): a letter that reaches into its neighbour's
// cell shows a wrong advance or ink extent in the fitted metrics. The two
// slanted faces (SCRI, TSCR) lean into their neighbours by design.
TEST(ChrFonts, UprightGlyphsStayWithinTheirAdvance)
{
    for (const char* name : kFontNames) {
        const std::string font_name(name);
        if (font_name == "SCRI" || font_name == "TSCR")
            continue;
        SCOPED_TRACE(name);
        std::string why;
        const auto font = parse_chr(read_file(font_dir() / (font_name + ".CHR")), why);
        ASSERT_TRUE(font) << why;
        for (char c = '!'; c <= '~'; ++c) {
            const int advance = font->widths[static_cast<size_t>(c - ' ')];
            for (const auto& p : glyph(*font, c)) {
                EXPECT_GE(p.x, -1) << c;
                EXPECT_LE(p.x, advance) << c;
            }
        }
    }
}

// The figures of the nine Hershey faces share one advance, so that columns
// of numbers line up as scenes expect them to.
TEST(ChrFonts, FiguresShareOneAdvance)
{
    for (const char* name : kFontNames) {
        if (std::string(name) == "BOLD")
            continue;
        SCOPED_TRACE(name);
        std::string why;
        const auto font = parse_chr(read_file(font_dir() / (std::string(name) + ".CHR")), why);
        ASSERT_TRUE(font) << why;
        const int zero = font->widths[static_cast<size_t>('0' - ' ')];
        for (char c = '1'; c <= '9'; ++c)
            EXPECT_EQ(font->widths[static_cast<size_t>(c - ' ')], zero) << c;
    }
}

// The rows of capital tops, baseline and descender bottoms of a top-justified
// text: the baseline lies org_to_cap scaled below the text position, every
// glyph y is scaled on its own and subtracted from it.
struct Closeness {
    int exact_sizes; // sizes where all three rows match
    int max_off_px; // largest difference of one row
    int total_off_px; // sum over the 30 rows
};

// How close the committed fonts come. Hershey capitals are 21 units with
// 7-unit descenders (12 for script), which is what fonts 1-6 expect at size
// 4; the misses there are single entries (font 3's size 10 row jumps by 30
// pixels, a step no scaling of one design reproduces). Fonts 7-9 grow a
// little faster than the size factors allow, so no fixed design meets every
// size: they are exact at four sizes, chosen among the small ones, and up to
// 3 pixels off at the largest (6 for one odd font 9 baseline). Font 10 stands
// where screenshots of real scenes show its letters, one row below the
// table's rows at most sizes: never more than one pixel off, exact at none.
constexpr std::array<Closeness, 10> kCloseness = { {
    { 10, 0, 0 }, // TRIP
    { 9, 2, 4 }, // LITT
    { 9, 30, 90 }, // SANS
    { 10, 0, 0 }, // GOTH
    { 8, 1, 4 }, // SCRI
    { 9, 1, 1 }, // SIMP
    { 4, 3, 28 }, // TSCR
    { 5, 3, 23 }, // LCOM
    { 4, 6, 30 }, // EURO
    { 0, 1, 29 }, // BOLD
} };

TEST(ChrFonts, LabelMetricsAreMetAsCloselyAsStated)
{
    for (size_t f = 0; f < kFontNames.size(); ++f) {
        SCOPED_TRACE(kFontNames[f]);
        std::string why;
        const auto font = parse_chr(read_file(font_dir() / (std::string(kFontNames[f]) + ".CHR")), why);
        ASSERT_TRUE(font) << why;
        int cap_top = -128;
        for (char c = 'A'; c <= 'Z'; ++c)
            for (const auto& p : glyph(*font, c))
                cap_top = std::max(cap_top, p.y);
        int desc_bottom = 127;
        for (char c : std::string("gjpqyQ"))
            for (const auto& p : glyph(*font, c))
                desc_bottom = std::min(desc_bottom, p.y);

        Closeness got { 0, 0, 0 };
        for (size_t s = 0; s < kFactors.size(); ++s) {
            const int base = scaled(font->org_to_cap, kFactors[s]);
            const Rows rows { (base - scaled(cap_top, kFactors[s])) & 0xFF, base & 0xFF,
                (base - scaled(desc_bottom, kFactors[s])) & 0xFF };
            const tavo::graphics::LabelMetrics want
                = tavo::graphics::label_metrics(static_cast<int>(f) + 1, static_cast<int>(s) + 1);
            const int off[3] = { std::abs(rows.top - want.top), std::abs(rows.base - want.base),
                std::abs(rows.bottom - want.bottom) };
            got.exact_sizes += (off[0] + off[1] + off[2]) == 0;
            got.max_off_px = std::max({ got.max_off_px, off[0], off[1], off[2] });
            got.total_off_px += off[0] + off[1] + off[2];
        }
        EXPECT_GE(got.exact_sizes, kCloseness[f].exact_sizes);
        EXPECT_LE(got.max_off_px, kCloseness[f].max_off_px);
        EXPECT_LE(got.total_off_px, kCloseness[f].total_off_px);
    }
}

} // namespace
