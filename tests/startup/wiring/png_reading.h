// Reads back the indexed PNGs that --png writes, for end-to-end checks of
// what the screen showed.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tavo::testing {

// One decoded image: its size, the palette entries as stored in the file, and one colour index per
// pixel. at(x, y) reads pixels[y * width + x] without a bounds check, so on a 640-wide image (36,
// 0) is index 36.
struct ScreenPng {
    int width = 0;
    int height = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels; // one colour index per pixel, row after row

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline std::optional<ScreenPng> read_screen_png(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ScreenPng out;
    std::vector<png_bytep> rows;
    // libpng reports errors by a long jump back to this point; the handler frees the read structs
    // and closes the file, so a bad file gives nullopt.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return std::nullopt;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    // Only palette images are accepted, because pixels holds colour indices, not RGB values.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return std::nullopt;
    }
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    out.palette.assign(colours, colours + count);
    // Packing widens indices of 1, 2 or 4 bits to one byte each, so rows can point straight into
    // out.pixels.
    png_set_packing(png);
    out.pixels.resize(static_cast<size_t>(out.width * out.height));
    rows.resize(static_cast<size_t>(out.height));
    // Row y starts at offset y * width; png_read_image then fills every row in one call.
    for (int y = 0; y < out.height; ++y)
        rows[static_cast<size_t>(y)] = out.pixels.data() + y * out.width;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return out;
}

} // namespace tavo::testing
