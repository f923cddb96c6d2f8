// Plain text files played end to end through the viewer with its real
// dispatcher, text window and graphics device: the PNG of the screen holds
// the characters' glyphs in 8 x 14 cells, in graphics mode and in text mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/charsets.h"
#include "graphics/pages.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "startup/wiring/png_reading.h"

namespace {

using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::ScreenPng;
using tavo::testing::TempDir;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr uint8_t kGrey = 7; // attribute 7: light grey on black

// The colour index every pixel of an 80 x 25 screen of 8 x 14 cells should
// have when lines[row] is shown in attribute 7 from the top left.
std::vector<uint8_t> expected_screen(const std::vector<std::string>& lines)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(tavo::graphics::kWidth * tavo::graphics::kHeight), 0);
    for (size_t row = 0; row < lines.size(); ++row) {
        for (size_t col = 0; col < lines[row].size(); ++col) {
            const auto ch = static_cast<uint8_t>(lines[row][col]);
            for (int y = 0; y < kCellHeight; ++y) {
                const uint8_t bits = tavo::graphics::kCharset8x14[static_cast<size_t>(ch * kCellHeight + y)];
                for (int x = 0; x < kCellWidth; ++x) {
                    if (bits & (0x80 >> x)) {
                        const size_t py = row * kCellHeight + static_cast<size_t>(y);
                        const size_t px = col * kCellWidth + static_cast<size_t>(x);
                        pixels[py * tavo::graphics::kWidth + px] = kGrey;
                    }
                }
            }
        }
    }
    return pixels;
}

// How many pixels differ, and the first of them, for a readable failure.
std::string compare(const ScreenPng& png, const std::vector<uint8_t>& expected)
{
    int differing = 0;
    std::string first;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const uint8_t want = expected[static_cast<size_t>(y * png.width + x)];
            if (png.at(x, y) != want) {
                if (differing++ == 0)
                    first = " first at (" + std::to_string(x) + ", " + std::to_string(y)
                        + "): " + std::to_string(png.at(x, y)) + " instead of " + std::to_string(want);
            }
        }
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ;" + first;
}

class TextFileRun : public ::testing::Test {
protected:
    TextFileRun()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.mkdir("out");
    }

    int run(FakePlatform& platform, const std::vector<std::string>& args)
    {
        platform.process.program = dir / "prog/tavo";
        ViewerOptions options;
        options.png_dir = dir / "out";
        Viewer viewer(platform.services, options);
        return viewer.program_main(args);
    }

    TempDir dir;
    CurrentDirectory cwd;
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
        ASSERT_EQ(png->width, tavo::graphics::kWidth);
        ASSERT_EQ(png->height, tavo::graphics::kHeight);
        EXPECT_EQ(compare(*png, expected_screen(shown)), "");
        // Index 7 is the EGA's light grey.
        ASSERT_GT(png->palette.size(), kGrey);
        EXPECT_EQ(png->palette[kGrey].red, 0xAA);
        EXPECT_EQ(png->palette[kGrey].green, 0xAA);
        EXPECT_EQ(png->palette[kGrey].blue, 0xAA);
    }
}

TEST_F(TextFileRun, TextSuppressionOfTheDefaultConfigurationHidesPlainText)
{
    dir.write("HELLO.TXT", "Hello");
    FakePlatform platform;
    run(platform, { "HELLO.TXT" });
    const auto png = tavo::testing::read_screen_png(dir / "out/HELLO.TXT.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(compare(*png, expected_screen({})), "");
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
        EXPECT_EQ(compare(*png, expected_screen({ "second" })), "");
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
        EXPECT_EQ(compare(*png, expected_screen(shown)), "");
    }
}

} // namespace
