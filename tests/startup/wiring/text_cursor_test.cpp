// The hardware cursor of text mode: the window draws it under the cell the
// text went on to, blinking; snapshots (--png) show the screen without it,
// as pictures of the original do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "startup/wiring/png_reading.h"

namespace {

using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::TempDir;

// Paints text mode the way the window front end does, with the painter the
// program entry hands it; keeps the last picture of each blink phase.
class PaintingPresentation final : public tavo::platform::Presentation {
public:
    tavo::platform::TextPainter* painter = nullptr;
    std::vector<uint8_t> blink_on = std::vector<uint8_t>(640 * 350, 0);
    std::vector<uint8_t> blink_off = std::vector<uint8_t>(640 * 350, 0);
    int text_frames = 0;

    void show_graphics(tavo::platform::GraphicsPixels, const tavo::platform::Palette&) override { }
    void show_text(tavo::platform::TextCells cells, bool blink_phase_on) override
    {
        if (painter)
            painter->paint(cells, blink_phase_on, blink_phase_on ? blink_on : blink_off);
        if (screen && blink_phase_on) {
            cursor_col = screen->cursor_col();
            cursor_row = screen->cursor_row();
        }
        ++text_frames;
    }
    // The hardware cursor's cell at the last frame of the on-phase.
    const tavo::graphics::TextScreen* screen = nullptr;
    int cursor_col = -1;
    int cursor_row = -1;
    void set_title(const std::string&) override { }
};

// Colour of the pixel rows 11 and 12 (the cursor's) of a text cell, or -1
// when they are not one colour.
int cursor_rows_colour(const std::vector<uint8_t>& pixels, int col, int row)
{
    const uint8_t first = pixels[static_cast<size_t>((row * 14 + 11) * 640 + col * 8)];
    for (int y = row * 14 + 11; y <= row * 14 + 12; ++y) {
        for (int x = col * 8; x < col * 8 + 8; ++x) {
            if (pixels[static_cast<size_t>(y * 640 + x)] != first)
                return -1;
        }
    }
    return first;
}

TEST(TextCursor, WindowShowsItBlinkingAndPngsDoNot)
{
    TempDir dir;
    CurrentDirectory cwd(dir.path());
    dir.mkdir("out");
    // Text mode, text shown; the stream leaves the cursor in column 3 of
    // row 1, under nothing.
    dir.write("HELLO.TXT", "AB\r\n   ");

    FakePlatform platform(std::string("{wait:3000}x"));
    platform.process.program = dir / "prog/tavo";
    PaintingPresentation presentation;
    tavo::platform::PlatformServices services { platform.clock, platform.input, platform.input,
        platform.speaker, presentation, platform.files, platform.launcher, platform.environment,
        platform.console, platform.process };
    ViewerOptions options;
    options.png_dir = dir / "out";
    Viewer viewer(services, options);
    presentation.painter = &viewer.subsystems().display().window_text_painter();
    presentation.screen = &viewer.subsystems().display().text_screen();
    EXPECT_EQ(viewer.program_main({ "/r0", "/x0", "HELLO.TXT" }), 'x');

    ASSERT_GT(presentation.text_frames, 2);
    // The wait ends with the cursor where the text window left it (the DOS
    // screen put back at the end has its own).
    const int col = presentation.cursor_col;
    const int row = presentation.cursor_row;
    // Grey on black, the text attribute 7, under an empty cell.
    EXPECT_EQ(cursor_rows_colour(presentation.blink_on, col, row), 7);
    EXPECT_EQ(cursor_rows_colour(presentation.blink_off, col, row), 0);
    EXPECT_EQ(cursor_rows_colour(presentation.blink_on, col + 1, row), 0);

    const auto png = tavo::testing::read_screen_png(dir / "out/HELLO.TXT.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(cursor_rows_colour(png->pixels, 3, 1), 0);
    EXPECT_EQ(png->at(0, 5), 7); // the left stroke of the "A" in cell (0, 0)
}

} // namespace
