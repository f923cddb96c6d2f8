// Regions drawn by the real button drawer: the press highlight of an
// invertable region shows on the screen and goes again, a check box keeps it.
#include <gtest/gtest.h>

#include <array>

#include "graphics/device/text/text_drawer.h"
#include "interactive/buttons.h"
#include "interactive/regions_rig.h"

namespace tavo::interactive::regions_test {
namespace {

    class RegionsWithButtonsTest : public RegionsTest {
    protected:
        RegionsWithButtonsTest()
        {
            // The real drawer replaces the recording one, and it is given the regions back so it
            // can add the regions it defines.
            regions.set_button_drawer(real_buttons);
            real_buttons.set_regions(regions);
            device.setfillstyle(graphics::kSolidFill, 4);
            // The whole 640 by 350 screen is filled with colour 4, so any inverted pixel differs
            // from the picture taken before.
            device.bar(0, 0, 639, 349);
            mouse_ready();
        }

        // Pixels that differ from the picture given, and whether all of
        // them lie inside the rectangle.
        struct Change {
            int count = 0;
            bool inside_only = true;
        };
        // Compares every pixel of the active page with the picture given, and counts each
        // difference whether it lies inside the rectangle or not.
        Change change_from(const graphics::Page& before, const RegionRecord& r)
        {
            Change change;
            for (int y = 0; y < 350; ++y) {
                for (int x = 0; x < 640; ++x) {
                    if (device.active().get(x, y) == before.get(x, y))
                        continue;
                    ++change.count;
                    change.inside_only = change.inside_only && r.contains(x, y);
                }
            }
            return change;
        }

        graphics::TextDrawer text { device };
        Buttons real_buttons { device, text, cache, display };
    };

    TEST_F(RegionsWithButtonsTest, InvertedMouseFieldShowsThePressAndTakesItBack)
    {
        // A field from 100,100 to 200,150 that inverts while pressed and sends HOST when clicked.
        regions.mouse_field_define(100, 100, 200, 150, true, false, "HOST");
        const graphics::Page before = device.active();
        const RegionRecord field = regions.region(0);

        mouse.press(150, 120);
        regions.mouse_poll(true);
        const Change pressed = change_from(before, field);
        // Bounds are inclusive, so (200 - 100 + 1) times (150 - 100 + 1) = 101 * 51 pixels are
        // inverted, all inside the field.
        EXPECT_EQ(pressed.count, 101 * 51);
        EXPECT_TRUE(pressed.inside_only);
        // Inverting takes colour 4 to 4 XOR 15 = 11.
        EXPECT_EQ(device.active().get(100, 100), 4 ^ 15);

        mouse.release();
        regions.mouse_poll(true);
        // The release fires only at the second poll after it, as the rig's click helper describes.
        regions.mouse_poll(true);
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "HOST" }));
        // The release puts every pixel of the field back as it was before the press.
        EXPECT_EQ(change_from(before, field).count, 0);

        // Dragged off before the release: the highlight goes and nothing
        // fires but the click outside.
        mouse.press(150, 120);
        regions.mouse_poll(true);
        // Moving the held button to 400,300 takes it off the field, which alone removes the
        // highlight.
        mouse.press(400, 300);
        regions.mouse_poll(true);
        EXPECT_EQ(change_from(before, field).count, 0);
        mouse.release();
        regions.mouse_poll(true);
        regions.mouse_poll(true);
        // Releasing off the field sends no second query, and the region marker is still left in
        // run.last_key.
        EXPECT_EQ(query.calls.size(), 1u);
        EXPECT_EQ(run.last_key, core::kLastKeyRegion);
    }

    TEST_F(RegionsWithButtonsTest, CheckBoxButtonKeepsItsCheckedLookUntilClickedAgain)
    {
        // The style is given as raw words here, since this test goes through the real
        // button_define path.
        std::array<int16_t, kStyleWords> style {};
        style[ButtonStyle::flags_low] = 0x0502; // invertable, plain, clickable
        style[ButtonStyle::surface_color] = 7;
        // The check-box bit in flags2 is what keeps the pressed look after the release.
        style[ButtonStyle::flags2] = 1 << kStyleCheckBox;
        real_buttons.button_style_set(style);
        // The same text is also written to the command text record before button_define is called.
        cache_rig.write(
            storage::kKeyCommandText, storage::testing::bytes_of(std::string("<>Box<>CHECKED") + '\0'));
        real_buttons.button_define(300, 200, 340, 220, 0, 0, "<>Box<>CHECKED");
        ASSERT_EQ(regions.region_count(), 1);
        const RegionRecord box = regions.region(0);
        const graphics::Page unchecked = device.active();

        click(310, 210);
        // The first click leaves a lasting change inside the box only and marks the region
        // selected.
        const Change checked = change_from(unchecked, box);
        EXPECT_GT(checked.count, 0);
        EXPECT_TRUE(checked.inside_only);
        EXPECT_EQ(regions.region(0).selected, 1);

        click(310, 210);
        // The second click brings back every pixel of the unchecked picture and clears selected.
        EXPECT_EQ(change_from(unchecked, box).count, 0);
        EXPECT_EQ(regions.region(0).selected, 0);
        // Both clicks send the host text, whether they check the box or clear it.
        EXPECT_EQ(query.texts(), (std::vector<std::string> { "CHECKED", "CHECKED" }));
    }

} // namespace
} // namespace tavo::interactive::regions_test
