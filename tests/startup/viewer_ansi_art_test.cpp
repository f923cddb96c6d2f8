// ANSI art through the whole viewer: tall pieces as one picture, the SAUCE
// trailer's title and iCE colours, and the trailer never shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/charsets.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "support/png_reading.h"
#include "support/sauce_record.h"

namespace {

using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::read_png;
using tavo::testing::ReadBack;
using tavo::testing::TempDir;

constexpr int kRows = 100;
constexpr int kCellHeight = 14;

std::string row_label(int row)
{
    char text[16];
    std::snprintf(text, sizeof text, "Row %03d", row + 1);
    return text;
}

// Row n in bright ANSI colour 1 + n % 7 on black: rows told apart by text
// and colour. No line break after the last row, so exactly 100 rows show.
std::string hundred_rows()
{
    std::string art = "\x1b[2J";
    for (int row = 0; row < kRows; ++row) {
        if (row > 0)
            art += "\r\n";
        art += "\x1b[1;3" + std::to_string(1 + row % 7) + "m" + row_label(row);
    }
    return art;
}

// The PC colour of row n: ANSI colours 1..7 are PC colours 4 2 6 1 5 3 7.
uint8_t row_colour(int row)
{
    constexpr uint8_t kPcColour[] = { 4, 2, 6, 1, 5, 3, 7 };
    return static_cast<uint8_t>(8 + kPcColour[row % 7]);
}

std::string sauce_record(const std::string& title, uint8_t flags, uint32_t file_size)
{
    tavo::testing::SauceFields fields;
    fields.title = title;
    fields.author = "Artist";
    fields.group = "Crew";
    fields.flags = flags;
    fields.file_size = file_size;
    return tavo::testing::sauce_record(fields);
}

// Whether the 14 pixel rows from y show text in fg on black, glyph by glyph.
bool shows_text(const ReadBack& png, int y, const std::string& text, uint8_t fg)
{
    for (int k = 0; k < kCellHeight; ++k) {
        for (int x = 0; x < 640; ++x) {
            const size_t col = static_cast<size_t>(x / 8);
            const uint8_t ch = col < text.size() ? static_cast<uint8_t>(text[col]) : ' ';
            const uint8_t bits = tavo::graphics::kCharset8x14[ch * 14u + static_cast<unsigned>(k)];
            const uint8_t want = (bits & (0x80 >> (x % 8))) ? fg : 0;
            if (png.pixels[static_cast<size_t>((y + k) * 640 + x)] != want)
                return false;
        }
    }
    return true;
}

class ViewerAnsiArt : public ::testing::Test {
protected:
    ViewerAnsiArt()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.mkdir("out");
        platform.process.program = dir / "prog/tavo";
    }

    int run(const std::vector<std::string>& args, ViewerOptions options)
    {
        options.headless = true;
        options.png_dir = dir / "out";
        Viewer viewer(platform.services, options);
        return viewer.program_main(args);
    }

    TempDir dir;
    CurrentDirectory cwd;
    FakePlatform platform;
};

TEST_F(ViewerAnsiArt, CanvasHoldsEveryRowAsItScrolledPast)
{
    dir.write("TALL.ANS", hundred_rows());
    ViewerOptions options;
    options.canvas = true;
    run({ "TALL.ANS" }, options);
    const ReadBack canvas = read_png(dir / "out/TALL.ANS.png");
    ASSERT_EQ(canvas.width, 640);
    ASSERT_EQ(canvas.height, kRows * kCellHeight);
    for (int row = 0; row < kRows; ++row)
        EXPECT_TRUE(shows_text(canvas, row * kCellHeight, row_label(row), row_colour(row))) << row_label(row);

    // Without the option the picture is the screen, the canvas's last 350
    // rows.
    run({ "TALL.ANS" }, ViewerOptions {});
    const ReadBack screen = read_png(dir / "out/TALL.ANS.png");
    ASSERT_EQ(screen.height, 350);
    EXPECT_TRUE(std::equal(screen.pixels.begin(), screen.pixels.end(), canvas.pixels.end() - 640 * 350));
}

TEST_F(ViewerAnsiArt, ScreenThatDoesNotScrollGivesTheSamePictureEitherWay)
{
    dir.write("SHORT.ANS", "\x1b[1;33mshort\r\npiece");
    ViewerOptions canvas;
    canvas.canvas = true;
    run({ "SHORT.ANS" }, canvas);
    const std::string with = dir.read("out/SHORT.ANS.png");
    run({ "SHORT.ANS" }, ViewerOptions {});
    EXPECT_EQ(dir.read("out/SHORT.ANS.png"), with);
}

// Blinking blue backgrounds: with the SAUCE's iCE flag they are bright blue
// and nothing blinks; --ice overrides the record either way.
TEST_F(ViewerAnsiArt, SauceIceFlagMakesBitSevenABrightBackground)
{
    const std::string art = "\x1b[5;37;44mBRIGHT\x1b[0m";
    const std::string with_ice
        = art + "\x1a" + sauce_record("Cold", 0x01, static_cast<uint32_t>(art.size() + 1));
    const std::string without
        = art + "\x1a" + sauce_record("Warm", 0x00, static_cast<uint32_t>(art.size() + 1));
    dir.write("ICE.ANS", with_ice);
    dir.write("BLINK.ANS", without);
    struct Case {
        const char* name;
        std::string file;
        std::optional<bool> forced;
        uint8_t background;
    };
    const std::vector<Case> table = {
        { "flag set", "ICE.ANS", std::nullopt, 9 },
        { "flag clear", "BLINK.ANS", std::nullopt, 1 },
        { "forced off", "ICE.ANS", false, 1 },
        { "forced on", "BLINK.ANS", true, 9 },
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        ViewerOptions options;
        options.ice_colours = c.forced;
        run({ c.file }, options);
        const ReadBack png = read_png(dir / ("out/" + c.file + ".png"));
        ASSERT_EQ(png.height, 350);
        EXPECT_EQ(png.pixels[0], c.background); // the first cell's top left, background
    }
}

TEST_F(ViewerAnsiArt, SauceTitleNamesTheFileAndTheTrailerIsNeverText)
{
    // No Ctrl-Z before the record: the stream still ends where the art does.
    const std::string art = "ART";
    dir.write("NAMED.ANS", art + sauce_record("Night \x1b[2J Sky", 0, 3));
    ViewerOptions options;
    options.report = true;
    run({ "NAMED.ANS" }, options);
    EXPECT_NE(
        platform.console.err_text.find("NAMED.ANS 3 bytes 0.00 s end \"Night  [2J Sky\" by Artist (Crew)\n"),
        std::string::npos)
        << platform.console.err_text;
    EXPECT_EQ(platform.presentation.title(), "NAMED.ANS - \"Night  [2J Sky\" by Artist (Crew)");

    // A record that lies about the size is kept out of the stream, but its
    // title is not believed.
    dir.write("LIAR.ANS", art + sauce_record("Lies", 0, 999999));
    platform.console.err_text.clear();
    run({ "LIAR.ANS" }, options);
    EXPECT_NE(platform.console.err_text.find("LIAR.ANS 3 bytes 0.00 s end\n"), std::string::npos)
        << platform.console.err_text;
    EXPECT_EQ(platform.presentation.title(), "LIAR.ANS");
}

} // namespace
