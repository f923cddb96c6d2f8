// Saving and restoring the drawing state around what the system draws on its
// own.
#include "interactive/drawing_state.h"

#include <gtest/gtest.h>

#include "graphics/text/chr_builder.h"
#include "interactive/icons_rig.h"

namespace tavo::interactive::test {
namespace {

    // Minimal button-style source that hands out its own style. Tests can set style words and read
    // them back after a restore.
    class Buttons final : public CurrentButtonStyle {
    public:
        ButtonStyle& current_style() override { return style; }
        ButtonStyle style {};
    };

    // Fonts 1 (TRIP) and 3 (SANS) held in memory; the others are missing.
    void register_fonts(IconsRig& rig)
    {
        // Each name is built into a stroked font from the L-shape test glyphs and registered.
        // Marking fonts as preloaded lets set_rip_font select them without loading.
        for (const char* name : { "TRIP", "SANS" })
            rig.text.registerfarbgifont(graphics::testing::build_chr(graphics::testing::l_shape_font(name)));
        rig.fonts.set_fonts_preloaded(true);
    }

    struct Scene {
        // A user fill pattern that differs from the one disturb sets. It is shared by
        // set_scene_state and the check after restore.
        graphics::FillPattern pattern { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 };
    };

    // Settings a scene could have left, none of them the defaults.
    void set_scene_state(IconsRig& rig, Buttons& buttons, int fill_pattern)
    {
        rig.device.setviewport(20, 30, 500, 200, true);
        rig.fonts.set_rip_font(3, graphics::kVertDir, 4);
        rig.text.settextjustify(graphics::kCenterText, graphics::kBottomText);
        // The parameter chooses between a user fill, which needs a pattern, and a numbered fill
        // style. Both use colour 6, so each restore path is exercised.
        if (fill_pattern == graphics::kUserFill)
            rig.device.setfillpattern(Scene {}.pattern, 6);
        else
            rig.device.setfillstyle(fill_pattern, 6);
        rig.device.setlinestyle(graphics::kUserLine, 0x3C3C, 3);
        rig.device.setcolor(13);
        rig.device.moveto(41, 52);
        rig.window.textwin_set_font(1);
        // The window state reads these back one lower: left 2, top 3, right 29, bottom 11. The
        // cursor set next reads back unchanged as column 5, row 6.
        rig.window.textwin_define(3, 4, 30, 12);
        rig.window.textwin_goto(5, 6);
        rig.window.textwin_set_attribute(0x1A);
        buttons.style[ButtonStyle::flags] = 0x1234;
        buttons.style[ButtonStyle::surface_color] = 9;
    }

    // What the system's own drawing does to the settings.
    void disturb(IconsRig& rig, Buttons& buttons)
    {
        // Every setting is changed to a value other than the one set_scene_state chose. Each check
        // after restore can pass only if restore truly brought that setting back.
        rig.device.setviewport(0, 0, 639, 349, false);
        rig.fonts.set_rip_font(1, graphics::kHorizDir, 1);
        rig.text.settextjustify(graphics::kLeftText, graphics::kTopText);
        rig.device.setfillpattern(graphics::FillPattern { 1, 2, 3, 4, 5, 6, 7, 8 }, 1);
        // The fill style is set after the pattern, so the active fill ends as solid colour 2
        // whatever the scene used.
        rig.device.setfillstyle(graphics::kSolidFill, 2);
        rig.device.setlinestyle(graphics::kSolidLine, 0xFFFF, 1);
        rig.device.setcolor(1);
        rig.device.moveto(0, 0);
        rig.window.textwin_set_font(2);
        rig.window.textwin_reset();
        rig.window.textwin_set_attribute(0x07);
        // The button style drops back to all defaults, wiping flags and surface colour.
        buttons.style = ButtonStyle {};
    }

    TEST_F(IconsTest, RestoreBringsBackEverySavedSetting)
    {
        // The round trip runs once with a user fill, where the pattern bytes are also compared,
        // and once with style 7.
        for (const int fill_pattern : { graphics::kUserFill, 7 }) {
            SCOPED_TRACE(fill_pattern);
            Buttons buttons;
            // Fonts are registered and the button source connected again on each pass, because
            // both passes use the same rig.
            register_fonts(rig);
            rig.drawing.set_button_style(buttons);
            set_scene_state(rig, buttons, fill_pattern);
            DrawingStateRecord record;
            // With keep_font true the record holds the rip font number, 3 (SANS).
            rig.drawing.drawing_state_save(record, true);
            EXPECT_EQ(record.text.font, 3);
            disturb(rig, buttons);
            // Both flags are passed so the rip font and the text window are restored too, not just
            // device settings.
            rig.drawing.drawing_state_restore(record, kRestoreRipFont | kRestoreTextWindow);

            const graphics::ViewSettings view = rig.device.getviewsettings();
            EXPECT_EQ(view.left, 20);
            EXPECT_EQ(view.top, 30);
            EXPECT_EQ(view.right, 500);
            EXPECT_EQ(view.bottom, 200);
            EXPECT_TRUE(view.clip);
            EXPECT_EQ(rig.fonts.rip_font(), 3);
            const graphics::TextSettings text = rig.text.gettextsettings();
            EXPECT_EQ(text.font, 3);
            EXPECT_EQ(text.direction, graphics::kVertDir);
            EXPECT_EQ(text.charsize, 4);
            EXPECT_EQ(text.horiz, graphics::kCenterText);
            EXPECT_EQ(text.vert, graphics::kBottomText);
            EXPECT_EQ(rig.device.getfillsettings().pattern, fill_pattern);
            EXPECT_EQ(rig.device.getfillsettings().colour, 6);
            if (fill_pattern == graphics::kUserFill) {
                EXPECT_EQ(rig.device.getfillpattern(), Scene {}.pattern);
            }
            const graphics::LineSettings line = rig.device.getlinesettings();
            EXPECT_EQ(line.style, graphics::kUserLine);
            EXPECT_EQ(line.pattern, 0x3C3C);
            EXPECT_EQ(line.thickness, 3);
            EXPECT_EQ(rig.device.getcolor(), 13);
            EXPECT_EQ(rig.device.getx(), 41);
            EXPECT_EQ(rig.device.gety(), 52);
            const graphics::TextWindowState& window = rig.window.state();
            EXPECT_EQ(window.font_size, 1);
            EXPECT_EQ(window.left, 2);
            EXPECT_EQ(window.top, 3);
            EXPECT_EQ(window.right, 29);
            EXPECT_EQ(window.bottom, 11);
            EXPECT_EQ(rig.window.textwin_cursor_column(), 5);
            EXPECT_EQ(rig.window.textwin_cursor_row(), 6);
            EXPECT_EQ(window.attribute, 0x1A);
            EXPECT_EQ(buttons.style[ButtonStyle::flags], 0x1234);
            EXPECT_EQ(buttons.style[ButtonStyle::surface_color], 9);
        }
    }

    TEST_F(IconsTest, KeptFontIsTheRipFontAndRestoresOnlyThroughTheRipFonts)
    {
        Buttons buttons;
        register_fonts(rig);
        rig.drawing.set_button_style(buttons);
        set_scene_state(rig, buttons, 3);
        // A missing stroked font: the device falls back to font 0.
        rig.fonts.set_rip_font(5, graphics::kHorizDir, 2);
        DrawingStateRecord plain;
        rig.drawing.drawing_state_save(plain, false);
        DrawingStateRecord kept;
        rig.drawing.drawing_state_save(kept, true);
        // Without keep_font the record holds the device's font (the default); with keep_font it
        // holds rip font 5.
        EXPECT_EQ(plain.text.font, graphics::kDefaultFont);
        EXPECT_EQ(kept.text.font, 5);

        // Without its flags the restore selects the font on the device and
        // leaves the text window as it is.
        disturb(rig, buttons);
        // With flags 0 the rip font stays at 1 from disturb and the device gets the default font,
        // since 5 is missing. The text window keeps font size 2 and attribute 0x07, while device
        // settings such as colour 13 still come back.
        rig.drawing.drawing_state_restore(kept, 0);
        EXPECT_EQ(rig.fonts.rip_font(), 1);
        EXPECT_EQ(rig.text.gettextsettings().font, graphics::kDefaultFont);
        EXPECT_EQ(rig.window.state().font_size, 2);
        EXPECT_EQ(rig.window.state().attribute, 0x07);
        EXPECT_EQ(rig.device.getcolor(), 13);
    }

    TEST_F(IconsTest, HeldButtonStyleRoundTripsBeforeTheButtonsAreConnected)
    {
        DrawingStateRecord record;
        record.button_style[ButtonStyle::bevel_size] = 4;
        // Before set_button_style is called, the drawing state holds a style of its own. Restoring
        // a record with bevel_size 4 and then saving must return identical words.
        rig.drawing.drawing_state_restore(record, 0);
        DrawingStateRecord again;
        rig.drawing.drawing_state_save(again, false);
        EXPECT_EQ(again.button_style.words, record.button_style.words);
    }

} // namespace
} // namespace tavo::interactive::test
