// The end-of-file caption as the front end shows it: after the PNG is
// written, the file's name appears centred at the bottom of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/charsets.h"
#include "graphics/pages.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "startup/wiring/png_reading.h"

namespace {

using tavo::platform::PlatformServices;
using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::TempDir;

// Keeps the last graphics picture and text screen the viewer showed.
class LastFrame final : public tavo::platform::Presentation {
public:
    // Copies the picture and marks graphics as the current mode, so the caption test reads only
    // the last frame shown in graphics.
    void show_graphics(tavo::platform::GraphicsPixels pixels, const tavo::platform::Palette&) override
    {
        graphics.assign(pixels.begin(), pixels.end());
        text_mode = false;
    }
    // The cells are copied and the bool is ignored; only the cell contents and which mode came
    // last matter here.
    void show_text(tavo::platform::TextCells cells, bool) override
    {
        text.assign(cells.begin(), cells.end());
        text_mode = true;
    }
    void set_title(const std::string&) override { }

    std::vector<uint8_t> graphics;
    std::vector<uint16_t> text;
    // Starts true, so a run that shows nothing reads as text mode with an empty text vector, which
    // the size checks then reject.
    bool text_mode = true;
};

// Members are built in declaration order: dir before cwd, which enters dir.path(), and platform
// and frame before services, which refers to both.
class CaptionRun : public ::testing::Test {
protected:
    CaptionRun()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.mkdir("out");
        platform.process.program = dir / "prog/tavo";
    }

    // Each call builds a fresh Viewer that writes PNGs under out, but reuses the fixture's frame,
    // so a later run overwrites what an earlier one left.
    int run(const std::vector<std::string>& args)
    {
        ViewerOptions options;
        options.png_dir = dir / "out";
        Viewer viewer(services, options);
        return viewer.program_main(args);
    }

    TempDir dir;
    CurrentDirectory cwd;
    FakePlatform platform;
    LastFrame frame;
    // The fake platform's services with the presentation swapped for frame, so every picture the
    // viewer shows lands in LastFrame.
    PlatformServices services { platform.clock, platform.input, platform.input, platform.speaker, frame,
        platform.files, platform.launcher, platform.environment, platform.console, platform.process };
};

TEST_F(CaptionRun, NameIsEmbossedAtTheBottomInGraphics)
{
    dir.write("A.RIP", "!|S0101|B0000HR9P\r\n"); // blue over the whole screen
    run({ "A.RIP" });
    ASSERT_FALSE(frame.text_mode);
    ASSERT_EQ(frame.graphics.size(), static_cast<size_t>(tavo::graphics::kWidth * tavo::graphics::kHeight));
    // Face in colour 15 at ((639 - 40) / 2, 349 - 10), the 8 x 8 font.
    const std::string name = "A.RIP";
    // Centres the name in 8-pixel cells: "A.RIP" is 5 characters, 40 pixels, and (639 - 40) / 2 =
    // 299 after integer division.
    const int left = (639 - 8 * static_cast<int>(name.size())) / 2;
    // The 8-row glyphs then cover rows 339 to 346.
    const int top = 349 - 10;
    int face = 0;
    int wrong = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        for (int y = 0; y < 8; ++y) {
            // Each character has 8 bytes, one per row; the cast through uint8_t keeps byte values
            // above 127 from indexing negatively.
            const uint8_t bits
                = tavo::graphics::kCharset8x8[static_cast<size_t>(static_cast<uint8_t>(name[i])) * 8
                    + static_cast<size_t>(y)];
            for (int x = 0; x < 8; ++x) {
                // Bit 0x80 is the leftmost pixel of the row.
                if (!(bits & (0x80 >> x)))
                    continue;
                ++face;
                const int px = left + static_cast<int>(i) * 8 + x;
                if (frame.graphics[static_cast<size_t>((top + y) * tavo::graphics::kWidth + px)] != 15)
                    ++wrong;
            }
        }
    }
    // Guards against passing with no pixels checked at all.
    EXPECT_GT(face, 0);
    EXPECT_EQ(wrong, 0);
    // Away from the caption the scene is untouched.
    EXPECT_EQ(frame.graphics[static_cast<size_t>(300 * tavo::graphics::kWidth + 20)], 1);
    // The PNG was written before the caption.
    const auto png = tavo::testing::read_screen_png(dir / "out/A.RIP.png");
    ASSERT_TRUE(png);
    // The PNG keeps the blue scene at a point inside the caption's area.
    EXPECT_EQ(png->at(left + 1, top + 2), 1);
}

TEST_F(CaptionRun, NameIsOnTheLastRowInTextModeAndOnlyWhenEnabled)
{
    dir.write("B.TXT", "text");
    struct Case {
        const char* option;
        bool shown;
    };
    const Case cases[] = { { "/p1", true }, { "/p0", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        run({ c.option, "/r0", "B.TXT" });
        ASSERT_TRUE(frame.text_mode);
        ASSERT_EQ(frame.text.size(), 80u * 25u);
        std::string last_row;
        for (int col = 0; col < 80; ++col)
            last_row += static_cast<char>(frame.text[static_cast<size_t>(24 * 80 + col)] & 0xFF);
        // (80 - 5) / 2 = 37 spaces before the name and the remaining 38 after it, 80 in all.
        const std::string expected = std::string(37, ' ') + "B.TXT" + std::string(38, ' ');
        if (c.shown)
            EXPECT_EQ(last_row, expected);
        else
            EXPECT_EQ(last_row, std::string(80, ' '));
    }
}

} // namespace
