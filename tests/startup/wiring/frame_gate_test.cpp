/*
 * Checks that FrameGate::due lets a screen picture through only when it differs from the last one
 * it let through, and not too soon after it. A change that arrives too soon is held back, and a
 * later call with the same picture then lets it through without any further change. Screens builds
 * each picture from one shared pixel buffer or cell array, so a test changes one pixel or cell and
 * asks again with a rising millisecond time.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/pages.h"
#include "startup/wiring/frame_gate.h"

namespace {

using tavo::startup::ScreenPicture;
using tavo::startup::wiring::FrameGate;

// Holds a 640 x 350 screen with one byte per pixel and 80 x 25 text cells of 16 bits each;
// graphics() and text() assign them into a new ScreenPicture, which due compares with the last
// picture it let through.
struct Screens {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(640 * 350), 0);
    std::array<uint16_t, 80 * 25> cells {};

    ScreenPicture graphics(const tavo::platform::Palette& palette = tavo::graphics::kDefaultPalette) const
    {
        ScreenPicture picture;
        picture.text_mode = false;
        picture.pixels = pixels;
        picture.palette = palette;
        return picture;
    }
    ScreenPicture text(bool blink_phase_on = true) const
    {
        ScreenPicture picture;
        picture.text_mode = true;
        picture.cells = cells;
        picture.blink_phase_on = blink_phase_on;
        return picture;
    }
};

TEST(FrameGate, OnlyChangedPicturesAreShownAndNotTooOften)
{
    Screens screens;
    FrameGate gate;
    EXPECT_TRUE(gate.due(screens.graphics(), 0)); // the first picture at once
    EXPECT_FALSE(gate.due(screens.graphics(), 5));
    EXPECT_FALSE(gate.due(screens.graphics(), 5000)); // unchanged: never again

    // The first change after 5000 ms of the same picture goes out at once.
    screens.pixels[1000] = 4;
    EXPECT_TRUE(gate.due(screens.graphics(), 5010));
    // A change within the interval waits, then comes without another change.
    screens.pixels[1001] = 4;
    // The last picture went out at 5010, so this change 10 ms later is held back; at 5026, 16 ms
    // after 5010, the unchanged picture goes out.
    EXPECT_FALSE(gate.due(screens.graphics(), 5020));
    EXPECT_TRUE(gate.due(screens.graphics(), 5026));
    EXPECT_FALSE(gate.due(screens.graphics(), 6000));
}

TEST(FrameGate, PaletteModeCellsAndBlinkPhaseAreChanges)
{
    Screens screens;
    FrameGate gate;
    uint64_t now = 0;
    // Each call is 100 ms after the one before, so in this test only whether the picture changed
    // decides the result.
    auto next = [&now] { return now += 100; };
    EXPECT_TRUE(gate.due(screens.graphics(), next()));
    auto palette = tavo::graphics::kDefaultPalette;
    palette[1] = 20;
    EXPECT_TRUE(gate.due(screens.graphics(palette), next()));
    EXPECT_TRUE(gate.due(screens.text(), next()));
    EXPECT_FALSE(gate.due(screens.text(), next()));
    EXPECT_TRUE(gate.due(screens.text(false), next()));
    // Character 'A' in the low byte and attribute 7 in the high byte, at column 79 of the first
    // row.
    screens.cells[79] = 'A' | 7 << 8;
    EXPECT_TRUE(gate.due(screens.text(false), next()));
    // The hardware cursor moving over unchanged cells is a change too.
    ScreenPicture moved = screens.text(false);
    moved.cursor_col = 5;
    EXPECT_TRUE(gate.due(moved, next()));
    EXPECT_FALSE(gate.due(moved, next()));
    EXPECT_TRUE(gate.due(screens.graphics(palette), next()));
}

} // namespace
