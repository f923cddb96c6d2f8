// 24-bit colour sequences: which texts are colours, the nearest palette
// entry, and the attribute they leave through the real dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_rig.h"
#include "terminal/true_colour.h"

namespace tavo::terminal::testing {
namespace {

    // The parser returns a colour only for exactly four semicolon-separated numbers. The first
    // must be 0 (background) or 1 (foreground), and the other three must fit a byte. Empty fields,
    // a trailing semicolon, the zero-padded field and the empty text all give no value.
    TEST(TrueColour, OnlyFourNumbersLeadByZeroOrOneAreColours)
    {
        struct Case {
            std::string_view text;
            bool colour;
            bool foreground;
            int r, g, b;
        };
        const std::vector<Case> table = {
            { "0;10;20;30", true, false, 10, 20, 30 },
            { "1;255;0;128", true, true, 255, 0, 128 },
            { "1;0;0;0", true, true, 0, 0, 0 },
            { "2;1;2;3", false, false, 0, 0, 0 }, // neither background nor foreground
            { "1;256;0;0", false, false, 0, 0, 0 }, // past a byte
            { "1;0;0", false, false, 0, 0, 0 }, // three numbers
            { "1;0;0;0;0", false, false, 0, 0, 0 }, // five
            { "8;25;80", false, false, 0, 0, 0 }, // a terminal's window size
            { "1;;0;0", false, false, 0, 0, 0 },
            { "1;0;0;0;", false, false, 0, 0, 0 },
            { "1;0000;0;0", false, false, 0, 0, 0 },
            { "", false, false, 0, 0, 0 },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(std::string(c.text));
            const auto colour = parse_true_colour(c.text);
            // ASSERT ends this case on a mismatch, so the members of an empty optional are never
            // read.
            ASSERT_EQ(colour.has_value(), c.colour);
            if (colour) {
                EXPECT_EQ(colour->foreground, c.foreground);
                EXPECT_EQ(colour->rgb.r, c.r);
                EXPECT_EQ(colour->rgb.g, c.g);
                EXPECT_EQ(colour->rgb.b, c.b);
            }
        }
    }

    TEST(TrueColour, NearestEntryOfThePaletteInForce)
    {
        const platform::Palette ega = graphics::kDefaultPalette;
        EXPECT_EQ(nearest_palette_colour({ 0xAA, 0x55, 0x00 }, ega, 16), 6); // brown, exactly
        EXPECT_EQ(nearest_palette_colour({ 0xFF, 0x50, 0x60 }, ega, 16), 12);
        EXPECT_EQ(nearest_palette_colour({ 0xF0, 0xF0, 0xF0 }, ega, 16), 15);
        // Searching only the first eight entries leaves light grey 7 as the nearest to near-white,
        // where sixteen entries gave white 15.
        EXPECT_EQ(nearest_palette_colour({ 0xF0, 0xF0, 0xF0 }, ega, 8), 7);
        // Pure red differs from entry 4 (AA0000) by 0x55 in one channel and from entry 12 (FF5555)
        // by 0x55 in two, so 4 is nearer.
        EXPECT_EQ(nearest_palette_colour({ 0xFF, 0x00, 0x00 }, ega, 16), 4);
        platform::Palette changed = ega;
        changed[9] = 36; // pure bright red
        EXPECT_EQ(nearest_palette_colour({ 0xFF, 0x00, 0x00 }, changed, 16), 9);
        // A tie goes to the lower index: two entries of the same colour.
        changed[2] = changed[9];
        EXPECT_EQ(nearest_palette_colour({ 0xFF, 0x00, 0x00 }, changed, 16), 2);
    }

    // Returns its editable member on every call, so a test can change single entries before
    // handing it to the handler.
    class FixedPalette final : public PaletteSource {
    public:
        platform::Palette palette = graphics::kDefaultPalette;
        platform::Palette current_palette() override { return palette; }
    };

    // Each case builds a fresh rig, so the attribute starts at 0x07. Bits 0-3 hold the foreground,
    // bits 4-6 the background and bit 7 blink or bright background. For example, 0x1C is blue
    // background 1 kept from ESC[44m under the nearest foreground 12.
    TEST(TrueColour, SequencesSetTheAttributeOrAreShownAsText)
    {
        struct Case {
            const char* name;
            std::string input;
            bool ice;
            uint8_t attribute; // of the "x" written after the sequence
            std::string row;
        };
        // Without iCE colours a background is matched against the first eight entries only.
        // 255,255,85 is nearer light grey 7 than brown 6, giving 0x77, while iCE allows yellow 14
        // and gives 0xE7. Blink set by ESC[5m survives as 0x80 in 0x97.
        const std::vector<Case> table = {
            { "foreground keeps the background", "\x1b[44m\x1b[1;255;85;85tx", false, 0x1C, "x" },
            { "background keeps the foreground", "\x1b[0;0;170;0tx", false, 0x27, "x" },
            { "bright background is a dim one without iCE", "\x1b[0;255;255;85tx", false, 0x77, "x" },
            { "and keeps the blink bit", "\x1b[5m\x1b[0;0;0;170tx", false, 0x97, "x" },
            { "bright background with iCE", "\x1b[0;255;255;85tx", true, 0xE7, "x" },
            { "other t sequences are text", "\x1b[8;25;80tx", false, 0x07, "\x1b[8;25;80tx" },
            { "out of range is text", "\x1b[1;300;0;0tx", false, 0x07, "\x1b[1;300;0;0tx" },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig;
            rig.window.textwin_set_ice_colours(c.ice);
            rig.feed(c.input);
            EXPECT_EQ(rig.row_text(1), c.row);
            // The x sits right after the row's other text. For the echoed sequences that is column
            // 11, where it keeps the default 0x07.
            const int x_col = static_cast<int>(c.row.size());
            EXPECT_EQ(rig.attribute_at(x_col, 1), c.attribute);
        }
    }

    // Entry 3 is made pure red, so red foreground maps to 3 instead of 4. The resulting 0x03 shows
    // that the handler searches its own palette source rather than the default palette.
    TEST(TrueColour, TheHandlersPaletteSourceDecides)
    {
        TerminalRig rig;
        FixedPalette palette;
        palette.palette[3] = 36; // pure bright red in place of cyan
        rig.ansi.set_palette_source(palette);
        rig.feed("\x1b[1;255;0;0tx");
        EXPECT_EQ(rig.attribute_at(1, 1), 0x03);
    }

} // namespace
} // namespace tavo::terminal::testing
