// Whole ANSI screens, as BBS display files hold them (ending in Ctrl-Z and
// a SAUCE record), played the way the stream pump plays a file onto the text
// screen, and checked cell by cell where the picture depends on the ANSI
// rules: a framed logon screen with positioned text, colours, blink and
// reverse video; line wrap on and off; the colour grid, cursor saving, erase
// and insert.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/terminal_rig.h"

namespace tavo::terminal::testing {
namespace {

    std::filesystem::path art(const char* name)
    {
        return std::filesystem::path(__FILE__).parent_path() / "ansi_art" / name;
    }

    // Up to the Ctrl-Z, then the NUL that ends a stream.
    void play(TerminalRig& rig, const char* name)
    {
        std::ifstream in(art(name), std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << art(name);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char byte : bytes) {
            if (byte == 26) {
                break;
            }
            rig.dispatcher.stream_feed_byte(static_cast<uint8_t>(byte));
        }
        rig.dispatcher.stream_feed_byte(0);
    }

    struct Cell {
        int col;
        int row;
        uint8_t ch;
        uint8_t attribute;
    };

    void expect_cells(const TerminalRig& rig, const std::vector<Cell>& cells)
    {
        for (const Cell& cell : cells) {
            SCOPED_TRACE("column " + std::to_string(cell.col) + ", row " + std::to_string(cell.row));
            EXPECT_EQ(rig.screen.character(cell.col - 1, cell.row - 1), cell.ch);
            EXPECT_EQ(rig.attribute_at(cell.col, cell.row), cell.attribute);
        }
    }

    TEST(AnsiArt, LogonScreen)
    {
        TerminalRig rig;
        play(rig, "LOGON.ANS");
        expect_cells(rig,
            {
                { 1, 1, 0xC9, 0x1F }, // the frame, bright white on blue, wrapping row by row
                { 80, 1, 0xBB, 0x1F },
                { 1, 2, 0xBA, 0x1F },
                { 80, 2, 0xBA, 0x1F },
                { 1, 3, 0xC8, 0x1F },
                { 80, 3, 0xBC, 0x1F },
                { 30, 2, 'W', 0x1E }, // yellow on the frame's blue
                { 5, 6, '[', 0x0A },
                { 8, 6, 'i', 0x02 },
                { 5, 8, 'N', 0x8C }, // blinking bright red
                { 10, 8, 'T', 0x03 },
                { 2, 10, 'R', 0x70 }, // reverse
                { 11, 10, 'v', 0x07 }, // reversed again
                { 1, 12, 0xDB, 0x09 },
                { 11, 12, 0xB2, 0x01 },
                { 40, 12, 0xB0, 0x01 },
            });
        EXPECT_EQ(rig.row_text(2).substr(29, 20), "Welcome to the Board");
        EXPECT_EQ(rig.row_text(4), "") << "the frame's last row wrapped to an empty row";
        EXPECT_EQ(rig.row_text(8), "    NEW! Three new files since your last call.");
        EXPECT_EQ(rig.window.textwin_get_attribute(), 0x07);
    }

    TEST(AnsiArt, LineWrap)
    {
        TerminalRig rig;
        play(rig, "WRAP.ANS");
        std::string letters;
        for (int i = 0; i < 100; ++i) {
            letters += static_cast<char>('A' + i % 26);
        }
        EXPECT_EQ(rig.row_text(1), letters.substr(0, 80));
        EXPECT_EQ(rig.row_text(2), letters.substr(80));
        std::string digits;
        for (int i = 0; i < 8; ++i) {
            digits += "0123456789";
        }
        EXPECT_EQ(rig.row_text(3), digits) << "cut at the right edge";
        EXPECT_EQ(rig.row_text(4), std::string(80, 'x'));
        EXPECT_EQ(rig.row_text(5), "y");
        EXPECT_EQ(rig.row_text(6), "");
    }

    TEST(AnsiArt, ColourGridAndCursorWork)
    {
        TerminalRig rig;
        play(rig, "GRID.ANS");
        constexpr std::string_view kMap = "04261537";
        std::vector<Cell> grid;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 8; ++fg) {
                const auto attribute = static_cast<uint8_t>((kMap[bg] - '0') << 4 | (kMap[fg] - '0'));
                grid.push_back({ 4 * fg + 2, bg + 1, static_cast<uint8_t>('0' + fg), attribute });
                grid.push_back({ 4 * fg + 3, bg + 1, static_cast<uint8_t>('0' + bg), attribute });
            }
        }
        expect_cells(rig, grid);
        EXPECT_EQ(rig.row_text(12), "Left          Right!");
        EXPECT_EQ(rig.row_text(14), "erase");
        EXPECT_EQ(rig.row_text(16), "12#345");
        EXPECT_EQ(rig.row_text(20), "Bottom");
    }

    // As drawing programs save art: full 80-column rows without CR LF (the
    // wrap moves on), runs of blanks skipped with ESC [ n C, half blocks,
    // overlays placed with cursor moves.
    TEST(AnsiArt, DrawingProgramStyle)
    {
        TerminalRig rig;
        play(rig, "SUNSET.ANS");
        expect_cells(rig,
            {
                { 1, 1, ' ', 0x17 }, // the sky, four full rows
                { 80, 4, ' ', 0x17 },
                { 10, 2, '*', 0x9F }, // a blinking star over it
                { 60, 3, 0xDC, 0x1E },
                { 61, 3, 0xDC, 0x1E },
                { 1, 5, 0xDF, 0x61 },
                { 80, 5, 0xDF, 0x61 },
                { 31, 6, 0xDB, 0x64 }, // after ESC [ 30 C
                { 50, 6, 0xDB, 0x64 },
                { 1, 7, 0xB0, 0x33 },
                { 40, 8, 0xB1, 0x13 },
                { 41, 8, 0xB2, 0x39 },
                { 1, 9, 'a', 0x0D }, // one row up and seven columns back from "THE END"
                { 1, 10, 'T', 0x07 },
            });
        EXPECT_EQ(rig.row_text(6), std::string(30, ' ') + std::string(20, '\xDB'));
        EXPECT_EQ(rig.row_text(9), "above");
        EXPECT_EQ(rig.row_text(10), "THE END");
        EXPECT_EQ(rig.row_text(11), "");
    }

} // namespace
} // namespace tavo::terminal::testing
