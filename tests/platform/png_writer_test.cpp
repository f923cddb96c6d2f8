#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <png.h>
#include <vector>

#include "platform/png_writer.h"

namespace {

using namespace tavo::platform;

struct ReadBack {
    int width = 0;
    int height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels; // one index per pixel
};

ReadBack read_png(const std::string& path)
{
    ReadBack out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return {};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.bit_depth = png_get_bit_depth(png, info);
    out.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    out.palette.assign(colours, colours + count);
    png_set_packing(png); // one byte per index
    std::vector<uint8_t> rows(static_cast<size_t>(out.width * out.height));
    std::vector<png_bytep> pointers(static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        pointers[static_cast<size_t>(y)] = rows.data() + y * out.width;
    png_read_image(png, pointers.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    out.pixels = std::move(rows);
    return out;
}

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
    EXPECT_EQ(png.pixels, pixels);
}

TEST(PngWriter, RefusesShortPicturesAndUnwritablePaths)
{
    const std::vector<uint8_t> few(100, 0);
    const Palette palette {};
    EXPECT_FALSE(write_screen_png("/tmp/tavo-never.png", few, palette));
    const std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 0);
    EXPECT_FALSE(write_screen_png("/nonexistent-dir/x.png", pixels, palette));
}

} // namespace
