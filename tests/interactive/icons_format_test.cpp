// The icon file format: row sizes, reading onto the screen and writing the
// clipboard out, each checked against icon bytes built by the rig.
#include "interactive/icon_file.h"

#include <gtest/gtest.h>

#include "interactive/icons_rig.h"

namespace tavo::interactive::test {
namespace {

    TEST(IconRowSize, FourPlanesOfWholeBytes)
    {
        struct Case {
            int width;
            int row_bytes;
        };
        for (const Case c : { Case { 1, 4 }, Case { 8, 4 }, Case { 9, 8 }, Case { 16, 8 }, Case { 17, 12 },
                 Case { 640, 320 } }) {
            SCOPED_TRACE(c.width);
            EXPECT_EQ(icon_row_bytes(c.width), c.row_bytes);
            EXPECT_EQ(icon_row_data(IconRow(c.width).image()).size(), static_cast<size_t>(c.row_bytes));
            // The device reads and writes the same layout.
            EXPECT_EQ(graphics::Device::imagesize(0, 0, c.width - 1, 0), kImageHeaderBytes + c.row_bytes);
        }
    }

    TEST(IconRowSize, RowDataOfATooShortImageIsEmpty)
    {
        const std::vector<uint8_t> image { 15, 0, 0, 0, 1, 2, 3 }; // 16 wide needs 8 bytes
        EXPECT_TRUE(icon_row_data(image).empty());
        EXPECT_TRUE(icon_row_data(std::span(image).first(3)).empty());
    }

    TEST_F(IconsTest, IconFileDrawsEveryPixelInItsColour)
    {
        // 17 wide: the last pixel sits alone in the third byte of each plane.
        for (const int width : { 16, 17, 3 }) {
            SCOPED_TRACE(width);
            rig.device.cleardevice();
            rig.files.remove("ICONS\\PIC.ICN");
            rig.add_icon("ICONS\\PIC.ICN", width, 5);
            rig.icons.icon_load(30, 40, 0, 0, "PIC");
            EXPECT_TRUE(rig.shows(30, 40, width, 5));
            // Nothing beyond the icon's width, though its last bytes have room.
            EXPECT_EQ(rig.at(30 + width, 40), 0);
            EXPECT_EQ(rig.icons.icon_w1(), width - 1);
            EXPECT_EQ(rig.icons.icon_h1(), 4);
        }
    }

    TEST_F(IconsTest, ClipboardWrittenAsIconFileBytes)
    {
        for (const int width : { 16, 17 }) {
            SCOPED_TRACE(width);
            const std::string name = "OUT" + std::to_string(width);
            rig.paint(100, 50, width, 6);
            rig.icons.clipboard_get(100, 50, 100 + width - 1, 55, true);
            rig.icons.clipboard_write_icon(name);
            const auto* written = rig.files.contents("ICONS\\" + name + ".ICN");
            ASSERT_NE(written, nullptr);
            EXPECT_EQ(*written, icon_bytes(width, 6, pattern_colour));
        }
    }

    TEST_F(IconsTest, WrittenIconLoadsBackAsThePicture)
    {
        rig.paint(0, 0, 21, 9);
        rig.icons.clipboard_get(0, 0, 20, 8, true);
        rig.icons.clipboard_write_icon("round.icn");
        rig.icons.icon_load(200, 100, 0, 0, "ROUND.ICN");
        EXPECT_TRUE(rig.shows(200, 100, 21, 9));
    }

} // namespace
} // namespace tavo::interactive::test
