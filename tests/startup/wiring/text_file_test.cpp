// Plain text files played end to end through the viewer with its real
// dispatcher, text window and graphics device: the PNG of the screen holds
// the characters' glyphs in 8 x 14 cells, in graphics mode and in text mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/pages.h"
#include "startup/wiring/png_reading.h"
#include "startup/wiring/screen_expectation.h"
#include "startup/wiring/viewer_run_fixture.h"

namespace {

using tavo::testing::compare_screen;
using tavo::testing::expected_lines;
using tavo::testing::FakePlatform;

class TextFileRun : public tavo::testing::ViewerRunFixture {
protected:
};

TEST_F(TextFileRun, CharactersAppearInEightByFourteenCells)
{
    // Control bytes 1 and 2 without a following "|" are glyphs; CR LF ends
    // a line; the window starts at the top left.
    dir.write("HELLO.TXT", "Hello, TAVO!\r\nline two \x01\x02\r\n[x] 0123456789");
    const std::vector<std::string> shown { "Hello, TAVO!", "line two \x01\x02", "[x] 0123456789" };
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        { "graphics", { "/b0", "/x0", "HELLO.TXT" } },
        { "text mode", { "/b0", "/r0", "/x0", "HELLO.TXT" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without abort keys the key waits for the end-of-file wait and
        // becomes the exit code.
        FakePlatform platform(std::string("q"));
        EXPECT_EQ(run(platform, c.args), 'q');
        const auto png = tavo::testing::read_screen_png(dir / "out/HELLO.TXT.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(compare_screen(*png, expected_lines(shown)), "");
        // Index 7 is the EGA's light grey.
        ASSERT_GT(png->palette.size(), 7u);
        EXPECT_EQ(png->palette[7].red, 0xAA);
        EXPECT_EQ(png->palette[7].green, 0xAA);
        EXPECT_EQ(png->palette[7].blue, 0xAA);
    }
}

TEST_F(TextFileRun, TextSuppressionOfTheDefaultConfigurationHidesPlainText)
{
    dir.write("HELLO.TXT", "Hello");
    FakePlatform platform;
    run(platform, { "HELLO.TXT" });
    const auto png = tavo::testing::read_screen_png(dir / "out/HELLO.TXT.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(compare_screen(*png, expected_lines({})), "");
}

TEST_F(TextFileRun, EachFileStartsOnACleanScreen)
{
    // Graphics stays on between files: the restart clears the first file's
    // text and puts the window back at the top left in 8 x 14 cells.
    dir.write("A.TXT", "first file, a longer line\r\nand a second one");
    dir.write("B.TXT", "second");
    const struct {
        const char* args;
    } modes[] = { { "/r1" }, { "/r0" } };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.args);
        FakePlatform platform;
        EXPECT_EQ(run(platform, { mode.args, "/x0", "A.TXT", "B.TXT" }), 13);
        const auto png = tavo::testing::read_screen_png(dir / "out/B.TXT.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(compare_screen(*png, expected_lines({ "second" })), "");
    }
}

TEST_F(TextFileRun, LongLinesWrapAndTheLastRowScrolls)
{
    // 26 lines on a 25-row window: the first scrolls away. Line 3 is 85
    // characters and wraps after the 80th.
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; i < 26; ++i) {
        std::string line = "line " + std::to_string(i);
        if (i == 3)
            line += std::string(80, '=');
        text += line + (i < 25 ? "\r\n" : "");
        lines.push_back(line);
    }
    dir.write("LONG.TXT", text);
    std::vector<std::string> shown;
    for (const auto& line : lines) {
        if (line.size() > 80) {
            shown.push_back(line.substr(0, 80));
            shown.push_back(line.substr(80));
        } else {
            shown.push_back(line);
        }
    }
    shown.erase(shown.begin(), shown.begin() + static_cast<long>(shown.size() - 25));
    const char* const modes[] = { "/r1", "/r0" };
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        FakePlatform platform;
        run(platform, { mode, "/x0", "LONG.TXT" });
        const auto png = tavo::testing::read_screen_png(dir / "out/LONG.TXT.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(compare_screen(*png, expected_lines(shown)), "");
    }
}

} // namespace
