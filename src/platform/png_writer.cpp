#include "platform/png_writer.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace tavo::platform {

namespace {

    // PNG allows taller pictures; a whole scrollback and a screen fit well
    // inside this.
    constexpr int kMaxPngHeight = 1 << 20;

    // Two pixels per byte, the left one in the high nibble: eight pixels at
    // a time, as one word (first pixel in the lowest byte on the
    // little-endian machines this runs on) whose 16-bit lanes each become
    // one byte.
    static_assert(std::endian::native == std::endian::little);
    void pack_nibbles(const uint8_t* row, uint8_t* packed)
    {
        for (int x = 0; x < kScreenWidth; x += 8) {
            uint64_t v = 0;
            std::memcpy(&v, row + x, sizeof v);
            v &= 0x0F0F0F0F0F0F0F0FULL;
            uint64_t lanes = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFULL;
            lanes = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFULL;
            lanes = (lanes | (lanes >> 16)) & 0x00000000FFFFFFFFULL;
            const auto four = static_cast<uint32_t>(lanes);
            std::memcpy(packed + x / 2, &four, sizeof four);
        }
    }

    // The picture into an open file; false when libpng or the file failed.
    bool write_png_stream(std::FILE* file, int height, const Palette& palette, const PngRowSource& fill_row);

} // namespace

bool write_screen_png(const std::string& host_path, GraphicsPixels pixels, const Palette& palette)
{
    if (pixels.size() < static_cast<size_t>(kScreenWidth * kScreenHeight))
        return false;
    return write_tall_png(host_path, kScreenHeight, palette, [pixels](int y, std::span<uint8_t> row) {
        const auto line = pixels.subspan(static_cast<size_t>(y * kScreenWidth), kScreenWidth);
        std::copy(line.begin(), line.end(), row.begin());
    });
}

bool write_tall_png(
    const std::string& host_path, int height, const Palette& palette, const PngRowSource& fill_row)
{
    if (height < 1 || height > kMaxPngHeight)
        return false;
    std::FILE* file = std::fopen(host_path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = write_png_stream(file, height, palette, fill_row);
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    // No half-written picture is left to pass for a whole one.
    std::remove(host_path.c_str());
    return false;
}

namespace {

    bool write_png_stream(std::FILE* file, int height, const Palette& palette, const PngRowSource& fill_row)
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (!png)
            return false;
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_write_struct(&png, nullptr);
            return false;
        }
        png_color colours[16];
        for (int i = 0; i < 16; ++i) {
            const Rgb rgb = ega_rgb(palette[static_cast<size_t>(i)] & 0x3F);
            colours[i] = png_color { rgb.r, rgb.g, rgb.b };
        }
        std::vector<uint8_t> row(kScreenWidth);
        std::vector<uint8_t> packed(kScreenWidth / 2);
        // libpng reports errors by longjmp; nothing here owns resources that
        // the jump would skip besides what is released below.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_init_io(png, file);
        // The fastest deflate level: batch conversion writes one picture per
        // scene, and at the default level compressing took longer than drawing
        // most scenes, for files only a third smaller.
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, kScreenWidth, static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
            PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, 16);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), uint8_t { 0 });
            fill_row(y, row);
            pack_nibbles(row.data(), packed.data());
            png_write_row(png, packed.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return std::fflush(file) == 0 && !std::ferror(file);
    }

} // namespace

} // namespace tavo::platform
