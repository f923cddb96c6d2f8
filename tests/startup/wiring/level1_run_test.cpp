// Level-1 RIP commands played end to end through the viewer: the button
// style and button commands draw through the buttons, the clipboard copy
// and paste through the icon code, and a queued scene plays through the
// stream pump's modal step before the rest of its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/pages.h"
#include "startup/wiring/png_reading.h"
#include "startup/wiring/screen_expectation.h"
#include "startup/wiring/viewer_run_fixture.h"

namespace {

using tavo::testing::compare_screen;
using tavo::testing::FakePlatform;
using tavo::testing::ScreenPng;

class Level1Run : public tavo::testing::ViewerRunFixture {
protected:
    ScreenPng play(const std::string& name, const std::string& bytes)
    {
        dir.write(name, bytes);
        FakePlatform platform;
        run(platform, { name });
        auto png = tavo::testing::read_screen_png(dir / ("out/" + name + ".png"));
        return png ? *png : ScreenPng {};
    }
};

struct Picture {
    std::vector<uint8_t> pixels
        = std::vector<uint8_t>(static_cast<size_t>(tavo::graphics::kWidth * tavo::graphics::kHeight), 0);
    void set(int x, int y, uint8_t colour)
    {
        pixels[static_cast<size_t>(y * tavo::graphics::kWidth + x)] = colour;
    }
    void bar(int x0, int y0, int x1, int y1, uint8_t colour)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, colour);
    }
    // One ring of a button border: top and left in the first colour, bottom
    // and right in the second, its four corners in the third (as the
    // reference pictures show them).
    void ring(int x0, int y0, int x1, int y1, uint8_t first, uint8_t second, uint8_t corner)
    {
        bar(x0, y0, x1, y0, first);
        bar(x0, y0, x0, y1, first);
        bar(x0, y1, x1, y1, second);
        bar(x1, y0, x1, y1, second);
        set(x0, y0, corner);
        set(x1, y0, corner);
        set(x0, y1, corner);
        set(x1, y1, corner);
    }
};

// A button style's 36 characters: no fixed size, label centred, the flags'
// low half and the bevel size as given; label 15 shadow 0, bright 15, dark
// 8, surface 7, no group, corners 9.
std::string plain_style(const std::string& flags_low, const std::string& bevel)
{
    return "0000"
           "05"
           "00"
        + flags_low + bevel
        + "0F00"
          "0F08"
          "07"
          "00"
          "00"
          "00"
          "09"
          "000000";
}

TEST_F(Level1Run, ButtonAndClipboardCopyAndPasteDrawTheirPixels)
{
    // A plain button face with a two-pixel bevel (flags 0x300, "LC" the
    // low half), no label: surface 7, bright 15, dark 8, corners 9.
    const std::string style = plain_style("LC", "02");
    const ScreenPng png = play("BUTTON.RIP",
        "!|S0104|B00000A0A|1C00000A0A|1P1E0000\r\n"
        "!|1B"
            + style + "|1U2S2S3W3C0000\r\n");

    Picture expected;
    expected.bar(0, 0, 10, 10, 4); // the bar
    expected.bar(50, 0, 60, 10, 4); // its copy pasted at (50, 0)
    // The button command's rectangle (100, 100)-(140, 120) is the face,
    // which a plain style fills up to one pixel short of the far corner;
    // the bevel's two rings lie outside it.
    expected.bar(100, 100, 139, 119, 7);
    expected.ring(99, 99, 140, 120, 15, 8, 9);
    expected.ring(98, 98, 141, 121, 15, 8, 9);
    EXPECT_EQ(compare_screen(png, expected.pixels), "");
}

TEST_F(Level1Run, QueuedScenePlaysBeforeTheRestOfItsFile)
{
    // The scene draws a 4 bar; the outer file's 1 bar after the scene
    // command lands on top of it.
    dir.write("SUB.RIP", "!|S0104|B00000A0A\r\n");
    const ScreenPng png = play("OUTER.RIP", "!|1R00000000C:\\BBS\\SUB\r\n!|S0101|B00000505\r\n");
    Picture expected;
    expected.bar(0, 0, 10, 10, 4);
    expected.bar(0, 0, 5, 5, 1);
    EXPECT_EQ(compare_screen(png, expected.pixels), "");
}

TEST_F(Level1Run, UnattendedEndOfFileWaitMovesOnPastADefaultButton)
{
    // A clickable plain style (flags 0x500, "ZK" the low half) and a
    // default button; "#" makes the regions live at once. Nobody answers
    // the end-of-file wait, so the headless Enter ends it instead of
    // pressing the button for ever.
    const std::string style = plain_style("ZK", "00");
    dir.write("DEFAULT.RIP", "!|1B" + style + "|1U2S2S3W3C0020<>OK<>hello|#|#|#\r\n");
    FakePlatform platform;
    EXPECT_EQ(run(platform, { "DEFAULT.RIP" }), 13);
    EXPECT_LT(platform.clock.milliseconds(), 10'000u);
}

} // namespace
