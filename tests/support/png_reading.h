// Reads an indexed-colour PNG back for a test: size, palette and one colour
// index per pixel.
#pragma once

#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

namespace tavo::testing {

// Stays all zero and empty when the file cannot be opened or libpng reports an error, so a failed
// read shows as width 0.
struct ReadBack {
    int width = 0;
    int height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels; // one index per pixel
};

inline ReadBack read_png(const std::string& path)
{
    ReadBack out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by a longjmp back to here; this branch frees both structs, closes the
    // file and returns an empty ReadBack, dropping anything read so far.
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
    // Without a PLTE chunk the call leaves colours null and count 0, so the palette comes out
    // empty.
    png_get_PLTE(png, info, &colours, &count);
    out.palette.assign(colours, colours + count);
    png_set_packing(png); // one byte per index
    // Sized for one byte per pixel, which packing gives for indexed images; row y starts at y
    // times width, e.g. row 2 of an 80-wide image at byte 160.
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

} // namespace tavo::testing
