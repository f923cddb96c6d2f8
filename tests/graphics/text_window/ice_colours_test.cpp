// iCE colours: attribute bit 7 as a bright background, in graphics and in
// text mode, and never the start of blinking.
#include "graphics/text_window/fixture.h"

namespace tavo::graphics::testing {
namespace {

    using IceColoursTest = TextWindowTest;

    TEST_F(IceColoursTest, BitSevenBlinksWithoutAndBrightensWith)
    {
        start_graphics(2);
        // Attribute 0x9E is foreground 14 on background 1 with bit 7 set; without iCE colours bit
        // 7 starts blinking, so page 1 draws the glyph in the background colour.
        window.textwin_set_attribute(0x9E);
        window.textwin_output('A');
        EXPECT_EQ(window.blink_pages(), 1);
        EXPECT_TRUE(cell_shows(0, 0, 0, 'A', 14, 1));
        EXPECT_TRUE(cell_shows(1, 0, 0, 'A', 1, 1)); // gone on the other page

        start_graphics(2);
        // blink_reset clears the blinking started above before iCE colours are turned on.
        window.blink_reset();
        window.textwin_set_ice_colours(true);
        window.textwin_set_attribute(0x9E);
        window.textwin_output('A');
        EXPECT_EQ(window.blink_pages(), 0);
        // With iCE colours, bit 7 turns background 1 into 9 and no blink page is used.
        EXPECT_TRUE(cell_shows(0, 0, 0, 'A', 14, 9));
        window.textwin_set_attribute(0xC0);
        // Attribute 0xC0 gives background 12, and a clear fills every cell with it, checked here
        // at cell (40, 12).
        window.textwin_clear();
        EXPECT_TRUE(cell_filled(0, 40, 12, 12));
    }

    TEST_F(IceColoursTest, TextScreenShowsBrightBackgroundsInBothPhases)
    {
        start_text_mode();
        window.textwin_set_ice_colours(true);
        EXPECT_TRUE(text_screen.ice_colours());
        window.textwin_set_attribute(0x9E);
        window.textwin_output(' ');
        auto pixels = std::make_unique<std::array<uint8_t, kWidth * kHeight>>();
        // With iCE colours both blink phases paint the bright background 9.
        for (const bool phase : { true, false }) {
            TextScreenPainter painter(text_screen);
            painter.paint(text_screen.cells(), phase, *pixels);
            EXPECT_EQ((*pixels)[0], 9) << phase;
        }
        window.textwin_set_ice_colours(false);
        TextScreenPainter painter(text_screen);
        // Without iCE colours bit 7 blinks again, and phase true paints the plain background 1.
        painter.paint(text_screen.cells(), true, *pixels);
        EXPECT_EQ((*pixels)[0], 1);
    }

} // namespace
} // namespace tavo::graphics::testing
