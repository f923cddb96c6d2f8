#include "platform/png_writer.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

namespace tavo::platform {

namespace {

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

} // namespace

bool write_screen_png(const std::string& host_path, GraphicsPixels pixels, const Palette& palette)
{
    if (pixels.size() < static_cast<size_t>(kScreenWidth * kScreenHeight))
        return false;
    // Two pixels per byte, the left one in the high nibble.
    std::vector<uint8_t> packed(static_cast<size_t>(kScreenWidth / 2 * kScreenHeight));
    for (size_t i = 0; i < packed.size(); ++i)
        packed[i] = static_cast<uint8_t>(((pixels[2 * i] & 0x0F) << 4) | (pixels[2 * i + 1] & 0x0F));
    std::vector<png_bytep> rows(kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        rows[static_cast<size_t>(y)] = packed.data() + y * (kScreenWidth / 2);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(host_path.c_str(), "wb"));
    if (!file)
        return false;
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
    // libpng reports errors by longjmp; nothing here owns resources that
    // the jump would skip besides what is released below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    // The fastest deflate level: batch conversion writes one picture per
    // scene, and at the default level compressing took longer than drawing
    // most scenes, for files only a third smaller.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

} // namespace tavo::platform
