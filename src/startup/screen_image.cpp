/*
 * Fills a platform image from a screen picture. In graphics mode the pixels are copied with their
 * palette; text cells are rendered by the text screen painter with the default palette.
 */
#include "startup/screen_image.h"

#include <algorithm>

#include "graphics/text_screen.h"

namespace tavo::startup {

void paint_screen_image(const ScreenPicture& picture, bool with_cursor, platform::ScreenImage& image)
{
    image.pixels.resize(static_cast<size_t>(graphics::kWidth) * graphics::kHeight);
    if (!picture.text_mode) {
        image.palette = picture.palette;
        // A shorter picture leaves the rest of the image at index 0, and a longer one is cut to
        // the image size.
        const size_t count = std::min(picture.pixels.size(), image.pixels.size());
        std::copy_n(picture.pixels.begin(), count, image.pixels.begin());
        std::fill(
            image.pixels.begin() + static_cast<std::ptrdiff_t>(count), image.pixels.end(), uint8_t { 0 });
        return;
    }
    std::optional<graphics::TextCursorCell> cursor;
    if (with_cursor && picture.blink_phase_on)
        cursor = graphics::TextCursorCell { picture.cursor_col, picture.cursor_row };
    image.palette = graphics::kDefaultPalette;
    graphics::render_text_screen(picture.cells, picture.blink_phase_on, cursor,
        std::span<uint8_t, graphics::kWidth * graphics::kHeight>(image.pixels), picture.ice_colours);
}

} // namespace tavo::startup
