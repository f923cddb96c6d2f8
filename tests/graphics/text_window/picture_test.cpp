// A short text in each of the five font sizes, drawn through the text window
// and compared with a committed picture (tests/graphics/golden). Set
// TAVO_UPDATE_GOLDEN=1 to write the picture anew after a deliberate change,
// and look at it before committing.
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fixture.h"

namespace tavo::graphics::testing {
namespace {

    // Wide enough for four cells of size 4, whose cells are 16 pixels wide; sizes with 8- or
    // 7-pixel cells fill only 32 or 28 columns, and the rest of their band stays kOutside.
    constexpr int kStripWidth = 64; // four 16-pixel cells
    // One band per font size, stacked in size order and each as tall as that size's cell: 8 for
    // sizes 0 and 1, and 14 for sizes 2 to 4, 58 rows in all.
    constexpr int kStripHeight = 8 + 8 + 14 + 14 + 14;
    constexpr uint8_t kOutside = 8; // grey where a narrower size has no cells

    // Built from this source file's own compile-time path, so the picture is found beside the
    // tests whatever the working directory is.
    std::filesystem::path golden_path()
    {
        return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden"
            / "text_window_sizes.png";
    }

    // Three bytes per pixel through the default palette; masking with 15 keeps any index within
    // the palette's 16 entries.
    std::vector<uint8_t> to_rgb(const std::vector<uint8_t>& indices)
    {
        std::vector<uint8_t> rgb;
        rgb.reserve(indices.size() * 3);
        for (uint8_t index : indices) {
            const platform::Rgb colour = platform::ega_rgb(kDefaultPalette[index & 15]);
            rgb.insert(rgb.end(), { colour.r, colour.g, colour.b });
        }
        return rgb;
    }

    // A row stride of 0 lets libpng work it out from the width and RGB format; true only when
    // libpng reports success.
    bool write_png(const std::filesystem::path& path, const std::vector<uint8_t>& rgb)
    {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = kStripWidth;
        image.height = kStripHeight;
        image.format = PNG_FORMAT_RGB;
        return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    }

    std::optional<std::vector<uint8_t>> read_png(const std::filesystem::path& path)
    {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) {
            return std::nullopt;
        }
        // Set after the header is read, so libpng converts whatever the file stored into 8-bit
        // RGB, the same layout to_rgb produces.
        image.format = PNG_FORMAT_RGB;
        if (image.width != kStripWidth || image.height != kStripHeight) {
            png_image_free(&image);
            return std::nullopt;
        }
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
            return std::nullopt;
        }
        return rgb;
    }

    class PictureTest : public TextWindowTest {
    protected:
        // The text in one size, cropped to its first four cells.
        void draw_size(int font_size, std::vector<uint8_t>& strip, int strip_y)
        {
            start_graphics(font_size);
            window.textwin_clear();
            window.textwin_set_attribute(0x1E);
            put("Ab");
            window.textwin_set_attribute(0x4F);
            put("\xDB");
            window.textwin_set_attribute(0x0A);
            window.textwin_set_underline(true);
            put("x");
            window.textwin_set_underline(false);
            // Only the first four cells are copied, taken from the top-left of page 0; for size 2
            // that is 32 by 14 pixels.
            const int width = 4 * state().cell_width;
            for (int y = 0; y < state().cell_height; ++y) {
                for (int x = 0; x < width; ++x) {
                    strip[static_cast<std::size_t>((strip_y + y) * kStripWidth + x)] = pages[0].get(x, y);
                }
            }
        }
    };

    TEST_F(PictureTest, FiveSizesMatchTheGoldenPicture)
    {
        std::vector<uint8_t> strip(kStripWidth * kStripHeight, kOutside);
        int y = 0;
        for (int font_size = 0; font_size < kFontSizeCount; ++font_size) {
            draw_size(font_size, strip, y);
            // Moves down by the height of the size just drawn, so the bands add up to
            // kStripHeight.
            y += cell_shape(font_size).height;
        }
        const std::vector<uint8_t> rgb = to_rgb(strip);

        const char* update = std::getenv("TAVO_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(write_png(golden_path(), rgb));
            // Skipping ends the test before it compares the fresh picture with itself.
            GTEST_SKIP() << "wrote " << golden_path();
        }
        const auto golden = read_png(golden_path());
        ASSERT_TRUE(golden) << "cannot read " << golden_path();
        if (*golden != rgb) {
            // On a mismatch this run's picture goes to the temporary directory so the two can be
            // compared by eye; that write's result is not checked.
            const auto actual = std::filesystem::temp_directory_path() / "text_window_sizes.actual.png";
            write_png(actual, rgb);
            FAIL() << "differs from " << golden_path() << "; this run's picture is " << actual;
        }
    }

} // namespace
} // namespace tavo::graphics::testing
