// The choice dialog on real regions and buttons: items answer by hot key,
// Enter takes the first, Esc the Cancel button, and lists that do not fit
// open nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "interactive/buttons.h"
#include "interactive/query/query_rig.h"
#include "interactive/regions_rig.h"
#include "platform/png_writer.h"

namespace tavo::interactive::query_test {
namespace {

    // The regions' dialog keys go to the dialogs.
    class DialogKeys final : public MouseRegionLinks {
    public:
        // Keeps a reference to the dialogs, so they must outlive this object; in ChoiceRig they
        // live in the QueryRig base and are built before it.
        explicit DialogKeys(QueryDialogs& dialogs)
            : m_dialogs(dialogs)
        {
        }
        // Each override hands the call straight to the dialogs, so key handling in the regions
        // lands in the same dialog state the tests inspect.
        int dialog_key_mode() override { return m_dialogs.dialog_key_mode(); }
        void entry_key(int32_t key) override { m_dialogs.entry_key(key); }
        void set_dialog_result(int result) override { m_dialogs.set_dialog_result(result); }
        void dialog_state_clear() override { m_dialogs.dialog_state_clear(); }

    private:
        QueryDialogs& m_dialogs;
    };

    // Members are built in declaration order: the mouse needs the clock, the regions need the
    // mouse, and the keys need the dialogs from the base, so reordering them would pass unbuilt
    // objects.
    struct ChoiceRig : QueryRig {
        regions_test::FakeMouse mouse { draw.clock };
        MouseRegions regions { draw.device, store.cache, mouse, draw.clock, draw.settings, draw.display,
            draw.run };
        Buttons buttons { draw.device, draw.text, store.cache, draw.display };
        DialogKeys keys { dialogs };

        // Graphics start first, then the regions, buttons and dialogs are linked both ways; open()
        // relies on all these links being set.
        ChoiceRig()
        {
            draw.start.graphics_start();
            regions.set_links(keys);
            regions.set_button_drawer(buttons);
            regions.set_query_processor(dialogs);
            buttons.set_regions(regions);
            dialogs.set_regions(regions);
            dialogs.set_buttons(buttons);
        }

        // The text around the pick list, whose answer goes at position.
        void open(const std::string& list, const std::string& text = "Colour: ", int position = 8)
        {
            // The list and the surrounding text go into their storage records before the dialog
            // opens; position 8 is the length of "Colour: ", so the answer is placed right after
            // it.
            write(storage::kKeyPickList, list);
            write(storage::kKeyExpandText, text);
            dialogs.set_answer_position(static_cast<uint16_t>(position));
            dialogs.choice_dialog();
        }
        // A finishing key queues a modal task, and one step of it writes the answer; if the key
        // finished nothing, there is no task and only the notices so far are returned.
        std::vector<std::string> answer(int32_t key)
        {
            regions.region_key(key);
            if (modal.task)
                modal.task->modal_step();
            return answer_notices();
        }
    };

    // Prompt "Pick one" with "::", so a Cancel button is added; Red and Green carry values and hot
    // keys, and Blue takes its label as its value.
    const std::string kColours = "((Pick one::_Red@R,_Green@G,Blue))";

    TEST(ChoiceDialog, ItemsAnswerWithTheirValues)
    {
        struct Case {
            std::string name;
            int32_t key;
            std::string shown;
        };
        // 13 is Enter and 27 is Esc; Esc leaves the text without an answer.
        const std::vector<Case> cases {
            { "a hot key", 'g', "Colour: G" },
            { "Enter takes the first item", 13, "Colour: R" },
            { "Esc cancels", 27, "Colour: " },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ChoiceRig rig;
            rig.open(kColours);
            // Three items plus Cancel make four regions, and the dialog result is 1 while the
            // dialog is open.
            EXPECT_EQ(rig.regions.region_count(), 4);
            EXPECT_EQ(rig.dialogs.dialog_result(), 1);
            EXPECT_EQ(rig.answer(c.key), std::vector<std::string> { c.shown });
            // Answering removes every region and runs the task to completion.
            EXPECT_EQ(rig.regions.region_count(), 0);
            EXPECT_EQ(rig.modal.task, nullptr);
        }
    }

    TEST(ChoiceDialog, ListsOfAnySizeStayOnTheScreen)
    {
        ChoiceRig many;
        std::string items;
        // Builds "item0,item1,...,item24", 25 items in all.
        for (int i = 0; i < 25; ++i)
            items += (i ? "," : "") + std::string("item") + std::to_string(i);
        many.open("((*::" + items + "))");
        // The "*" prompt drops Cancel, and the list is capped, so only 20 of the 25 items get
        // regions.
        EXPECT_EQ(many.regions.region_count(), 20); // no Cancel
        // The screen has 350 rows, so every region must lie within rows 0 to 349.
        for (int i = 0; i < many.regions.region_count(); ++i) {
            const RegionRecord r = many.regions.region(i);
            EXPECT_GE(r.y0, 0);
            EXPECT_LE(r.y1, 349);
        }

        // A label of 78 characters makes the panel wider than the screen.
        ChoiceRig wide;
        // Snapshot of the page, used to prove the refused dialog drew nothing.
        const graphics::Page before = wide.draw.device.active();
        wide.open("((P::" + std::string(78, 'w') + "))");
        EXPECT_EQ(wide.modal.task, nullptr);
        EXPECT_EQ(wide.dialogs.dialog_result(), 0);
        EXPECT_FALSE(wide.regions.in_dialog());
        EXPECT_TRUE(wide.draw.device.active().pixels == before.pixels);
    }

    // TAVO_DIALOG_PICTURES=DIR writes the dialog's picture for a look by
    // eye.
    TEST(ChoiceDialog, Picture)
    {
        ChoiceRig rig;
        rig.open(kColours);
        if (const char* dir = std::getenv("TAVO_DIALOG_PICTURES")) {
            const graphics::Page& page = rig.draw.device.active();
            std::vector<uint8_t> pixels;
            // Pixels are collected row by row over the 640 by 350 screen as palette indices.
            for (int y = 0; y < 350; ++y)
                for (int x = 0; x < 640; ++x)
                    pixels.push_back(static_cast<uint8_t>(page.get(x, y)));
            platform::write_screen_png(
                std::string(dir) + "/choice.png", pixels, rig.draw.device.getpalette());
        }
        // The prompt in yellow above the items.
        bool yellow = false;
        // Scans row 146 between columns 250 and 389 for palette index 14.
        for (int x = 250; x < 390; ++x)
            yellow = yellow || rig.draw.device.active().get(x, 146) == 14;
        EXPECT_TRUE(yellow);
    }

} // namespace
} // namespace tavo::interactive::query_test
