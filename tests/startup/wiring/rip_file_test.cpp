// RIP files played end to end through the viewer: the dispatcher hands
// complete commands to the level-0 interpreter, which draws into the
// device's pages, and the PNG shows the visible page.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/pages.h"
#include "startup/wiring/png_reading.h"
#include "startup/wiring/screen_expectation.h"
#include "startup/wiring/viewer_run_fixture.h"

namespace {

using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::compare_screen;
using tavo::testing::FakePlatform;
using tavo::testing::ScreenPng;

class RipFileRun : public tavo::testing::ViewerRunFixture {
protected:
    ScreenPng play(const std::string& name, const std::string& bytes, std::vector<std::string> options = {})
    {
        dir.write(name, bytes);
        FakePlatform platform;
        options.push_back(name);
        run(platform, options);
        auto png = tavo::testing::read_screen_png(dir / ("out/" + name + ".png"));
        return png ? *png : ScreenPng {};
    }
};

// Colour indices of a picture, all 0 but for the given rectangles.
struct Box {
    int left, top, right, bottom;
    uint8_t colour;
};
std::vector<uint8_t> boxes(const std::vector<Box>& list)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(tavo::graphics::kWidth * tavo::graphics::kHeight), 0);
    for (const auto& box : list) {
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x)
                pixels[static_cast<size_t>(y * tavo::graphics::kWidth + x)] = box.colour;
        }
    }
    return pixels;
}

TEST_F(RipFileRun, OneLineSceneDrawsItsDiagonal)
{
    // Colour 15, then a line from (0, 0) to (36, 36); the LF after the CR is
    // swallowed and the Ctrl-Z ends the stream before the text after it.
    const ScreenPng png = play("SCENE.RIP",
        "!|c0F|L00001010\r\n\x1a"
        "not shown");
    std::vector<Box> diagonal;
    for (int i = 0; i <= 36; ++i)
        diagonal.push_back({ i, i, i, i, 15 });
    EXPECT_EQ(compare_screen(png, boxes(diagonal)), "");
    ASSERT_GT(png.palette.size(), 15u);
    EXPECT_EQ(png.palette[15].red, 0xFF);
}

TEST_F(RipFileRun, BarsFillInTheFillColourAndThePaletteChangesTheirRgb)
{
    // Solid fill in colour 4 over (10, 10)-(40, 20); a second bar in colour 1
    // whose palette entry becomes EGA colour 20 (brown).
    const ScreenPng png = play("BARS.RIP", "!|S0104|B0A0A140K|S0101|B1E1E2828|a010K\r\n");
    EXPECT_EQ(compare_screen(png, boxes({ { 10, 10, 40, 20, 4 }, { 50, 50, 80, 80, 1 } })), "");
    ASSERT_GT(png.palette.size(), 4u);
    EXPECT_EQ(png.palette[1].red, 0xAA);
    EXPECT_EQ(png.palette[1].green, 0x55);
    EXPECT_EQ(png.palette[1].blue, 0x00);
    EXPECT_EQ(png.palette[4].red, 0xAA);
    EXPECT_EQ(png.palette[4].green, 0x00);
}

TEST_F(RipFileRun, ResetCommandClearsWhatCameBefore)
{
    const ScreenPng png = play("RESET.RIP", "!|S0104|B0A0A140K\r\n!|*|S010E|B00000505\r\n");
    EXPECT_EQ(compare_screen(png, boxes({ { 0, 0, 5, 5, 14 } })), "");
}

TEST_F(RipFileRun, TextAfterTheSceneGoesToTheTextWindow)
{
    // An ANSI colour code lifts the text suppression; the text starts at the
    // window's top left in 8 x 14 cells over the drawing.
    const ScreenPng png = play("MIXED.RIP", "!|S0104|B001E0A1O\r\n\x1b[1;37mHi");
    auto expected = tavo::testing::expected_cells({ { 0, 0, "Hi", 0x0F } });
    for (int y = 50; y <= 60; ++y) {
        for (int x = 0; x <= 10; ++x)
            expected[static_cast<size_t>(y * tavo::graphics::kWidth + x)] = 4;
    }
    EXPECT_EQ(compare_screen(png, expected), "");
}

TEST_F(RipFileRun, WithRipOffTheCommandsAreText)
{
    const ScreenPng png = play("OFF.RIP", "!|c0F|L00001010\r\n", { "/r0", "/x0" });
    EXPECT_EQ(compare_screen(png, tavo::testing::expected_lines({ "!|c0F|L00001010" })), "");
}

TEST_F(RipFileRun, EachFileStartsFromAResetScreen)
{
    dir.write("A.RIP", "!|S0104|B0A0A140K|a010K\r\n");
    dir.write("B.RIP", "!|c0F|L00000A00\r\n");
    FakePlatform platform;
    EXPECT_EQ(run(platform, { "A.RIP", "B.RIP" }), 13);
    const auto png = tavo::testing::read_screen_png(dir / "out/B.RIP.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(compare_screen(*png, boxes({ { 0, 0, 10, 0, 15 } })), "");
    // The palette is the default one again.
    EXPECT_EQ(png->palette[1].red, 0x00);
    EXPECT_EQ(png->palette[1].blue, 0xAA);
}

TEST_F(RipFileRun, IconFileIsDrawnAtTheTopLeft)
{
    // 2 x 2 pixels: width - 1 and height - 1, then per row the planes 3, 2,
    // 1, 0. Row 0 holds colours 15 and 1, row 1 colours 4 and 0.
    const std::string icon { 1, 0, 1, 0, '\x80', '\x80', '\x80', '\xC0', 0, '\x80', 0, 0 };
    const ScreenPng png = play("TWO.ICN", icon, { "/r0" });
    EXPECT_EQ(compare_screen(png, boxes({ { 0, 0, 0, 0, 15 }, { 1, 0, 1, 0, 1 }, { 0, 1, 0, 1, 4 } })), "");
}

TEST_F(RipFileRun, RandomCommandsAndBytesEndEveryFile)
{
    // Command letters of every level with parameters of any length, a few
    // stray separators and escapes, and lines of random bytes: each file
    // plays to its end (the sanitizers watch memory on the way).
    std::mt19937 random(20261212);
    const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string letters = "wWa=cYSBLRCOVIPpZFXEGAHgT@e*Qsmlo#vHK1";
    const std::string strays[] = { "|", "\\", "$", "@", "!", "\x1b[" };
    auto pick = [&random](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    std::vector<std::string> names;
    for (int f = 0; f < 12; ++f) {
        std::string file;
        for (int line = 0; line < 30; ++line) {
            file += "!";
            for (std::size_t c = 0, commands = 1 + pick(6); c < commands; ++c) {
                file += '|';
                file += letters[pick(letters.size())];
                const std::size_t lengths[] = { 0, 2, 4, 8, 10, 12, 18, pick(300) };
                for (std::size_t i = 0, n = lengths[pick(8)]; i < n; ++i)
                    file += digits[pick(digits.size())];
                if (pick(10) == 0)
                    file += strays[pick(6)];
            }
            file += "\r\n";
            if (pick(5) == 0) {
                for (std::size_t i = 0, n = pick(80); i < n; ++i)
                    file += static_cast<char>(1 + pick(255));
                file += "\r\n";
            }
        }
        names.push_back("R" + std::to_string(f) + ".RIP");
        dir.write(names.back(), file);
    }
    FakePlatform platform;
    platform.process.program = dir / "prog/tavo";
    ViewerOptions options;
    options.report = true;
    options.max_seconds = 60;
    Viewer viewer(platform.services, options);
    std::vector<std::string> args { "/b0" };
    args.insert(args.end(), names.begin(), names.end());
    viewer.program_main(args);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(platform.console.err_text.find(name + " "), std::string::npos);
    }
    EXPECT_EQ(platform.console.err_text.find("aborted"), std::string::npos) << platform.console.err_text;
}

} // namespace
