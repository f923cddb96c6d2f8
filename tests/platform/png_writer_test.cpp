/*
 * Writes PNG files with write_screen_png, which takes a full screen of one-byte palette indices,
 * and with write_tall_png, which asks a callback for each row. Each file is read back to check its
 * size, its indexed colour type, the sixteen palette entries turned into RGB, and the pixel
 * indices. Short pixel buffers, unwritable paths and a zero height are refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <png.h>
#include <vector>

#include "platform/png_writer.h"
#include "support/png_reading.h"

namespace {

using namespace tavo::platform;
using tavo::testing::read_png;
using tavo::testing::ReadBack;

TEST(PngWriter, IndexedPictureWithThePalettesRgb)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 0);
    pixels[0] = 15;
    pixels[1] = 6;
    pixels[kScreenWidth * kScreenHeight - 1] = 9;
    Palette palette { 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63 };
    palette[15] = 36; // a changed entry: bits 2 and 5 set, red 0xFF
    const std::string path = (std::filesystem::temp_directory_path() / "tavo-png-test.png").string();
    ASSERT_TRUE(write_screen_png(path, pixels, palette));
    const ReadBack png = read_png(path);
    std::filesystem::remove(path);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 350);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(png.palette.size(), 16u);
    EXPECT_EQ(png.palette[6].red, 0xAA); // colour 20 is brown
    EXPECT_EQ(png.palette[6].green, 0x55);
    EXPECT_EQ(png.palette[6].blue, 0x00);
    EXPECT_EQ(png.palette[15].red, 0xFF);
    EXPECT_EQ(png.palette[15].green, 0x00);
    ASSERT_EQ(png.pixels.size(), pixels.size());
    // Indices come back unchanged rather than mapped to colours.
    EXPECT_EQ(png.pixels, pixels);
}

TEST(PngWriter, RefusesShortPicturesAndUnwritablePaths)
{
    const std::vector<uint8_t> few(100, 0);
    const Palette palette {};
    // 100 bytes is far fewer than 640 × 350, so the write is refused.
    EXPECT_FALSE(write_screen_png("/tmp/tavo-never.png", few, palette));
    const std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 0);
    EXPECT_FALSE(write_screen_png("/nonexistent-dir/x.png", pixels, palette));
    auto never = [](int, std::span<uint8_t>) { FAIL() << "no row is asked for"; };
    // With a height of 0 the call fails before asking for any row.
    EXPECT_FALSE(write_tall_png("/tmp/tavo-never.png", 0, palette, never));
}

// A picture taller than the screen, put together row by row.
TEST(PngWriter, TallPictureTakesItsRowsInOrder)
{
    Palette palette { 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63 };
    const std::string path = (std::filesystem::temp_directory_path() / "tavo-tall-png-test.png").string();
    int asked = 0;
    // The callback gets the row number and a 640-byte span to fill; bytes it leaves alone read
    // back as 0.
    ASSERT_TRUE(write_tall_png(path, 1000, palette, [&](int y, std::span<uint8_t> row) {
        // Rows are asked for once each, from top to bottom.
        EXPECT_EQ(y, asked++);
        row[0] = static_cast<uint8_t>(y % 16);
        row[639] = static_cast<uint8_t>(15 - y % 16);
    }));
    const ReadBack png = read_png(path);
    std::filesystem::remove(path);
    EXPECT_EQ(asked, 1000);
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 1000);
    // Row 17 gives index 1 at the left edge and 14 at the right, since 17 % 16 is 1.
    for (int y : { 0, 17, 999 }) {
        EXPECT_EQ(png.pixels[static_cast<size_t>(y * 640)], y % 16);
        EXPECT_EQ(png.pixels[static_cast<size_t>(y * 640 + 1)], 0);
        EXPECT_EQ(png.pixels[static_cast<size_t>(y * 640 + 639)], 15 - y % 16);
    }
}

} // namespace
