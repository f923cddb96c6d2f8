/*
 * Scales the 640 x 350 frame of colour indices into the window surface as a centred 4:3 picture
 * between black bars, picking the nearest source pixel through per-column and per-row tables.
 * update keeps a copy of the last frame, finds the box of indices that changed (the whole screen
 * when the palette changes) and paints only the surface pixels that show that box. A surface of a
 * new size is handled by repaint instead, which rebuilds the tables, blacks the window and paints
 * the whole picture.
 */
#include "platform/sdl/window_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavo::platform {

namespace {

    constexpr size_t kRowBytes = static_cast<size_t>(kScreenWidth);

    // The first surface coordinate whose picture coordinate is at least
    // source, where surface coordinate d shows picture coordinate
    // d * picture_size / surface_size.
    int first_showing(int source, int surface_size, int picture_size)
    {
        // Ceiling division. With a picture 960 wide, source 1 gives (960 + 639) / 640 = 2: surface
        // columns 0 and 1 show source 0, and column 2 shows source 1. Applied to a box's exclusive
        // end, it gives the first surface column past the box.
        return (source * surface_size + picture_size - 1) / picture_size;
    }

    // memcpy writes to addresses that may be unaligned; the default case, for 3-byte formats,
    // copies the first bytes of value as they lie in memory.
    void put_pixel(uint8_t* at, int bytes_per_pixel, uint32_t value)
    {
        switch (bytes_per_pixel) {
        case 4:
            std::memcpy(at, &value, 4);
            break;
        case 2: {
            const auto narrow = static_cast<uint16_t>(value);
            std::memcpy(at, &narrow, 2);
            break;
        }
        case 1:
            *at = static_cast<uint8_t>(value);
            break;
        default:
            std::memcpy(at, &value, static_cast<size_t>(bytes_per_pixel));
            break;
        }
    }

} // namespace

// The largest 4:3 rectangle that fits, centred. For 1920 x 1080, 1920 * 3 / 4 = 1440 is too tall,
// so the height becomes 1080, the width 1440 and x is 240.
SDL_Rect WindowPicture::picture_rect(int w, int h)
{
    SDL_Rect rect { 0, 0, w, w * 3 / 4 };
    if (rect.h > h) {
        rect.h = h;
        rect.w = h * 4 / 3;
    }
    rect.x = (w - rect.w) / 2;
    rect.y = (h - rect.h) / 2;
    return rect;
}

// Precondition: pixels holds at least a whole frame, which update checks. The returned box has
// exclusive x1 and y1. The scans from both ends of a row stop because memcmp found a difference.
// If nothing changed, the box stays at its start values with x0 past x1, so it is empty.
WindowPicture::Box WindowPicture::take_frame(GraphicsPixels pixels, const Palette& palette)
{
    if (palette != m_palette) {
        m_palette = palette;
        std::copy_n(pixels.begin(), m_frame.size(), m_frame.begin());
        return Box { 0, 0, kScreenWidth, kScreenHeight };
    }
    Box changed { kScreenWidth, kScreenHeight, 0, 0 };
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * kRowBytes;
        uint8_t* kept = m_frame.data() + static_cast<size_t>(y) * kRowBytes;
        if (std::memcmp(row, kept, kRowBytes) == 0)
            continue;
        int first = 0;
        while (row[first] == kept[first])
            ++first;
        int last = kScreenWidth - 1;
        while (row[last] == kept[last])
            --last;
        changed.x0 = std::min(changed.x0, first);
        changed.x1 = std::max(changed.x1, last + 1);
        changed.y0 = std::min(changed.y0, y);
        changed.y1 = y + 1;
        std::memcpy(kept, row, kRowBytes);
    }
    return changed;
}

// A tiny window can give a rectangle of zero size; the tables are then empty, and paint finds
// nothing to draw.
void WindowPicture::lay_out(int w, int h)
{
    m_surface_w = w;
    m_surface_h = h;
    m_rect = picture_rect(w, h);
    m_source_x.resize(static_cast<size_t>(std::max(m_rect.w, 0)));
    m_source_y.resize(static_cast<size_t>(std::max(m_rect.h, 0)));
    for (int x = 0; x < m_rect.w; ++x)
        m_source_x[static_cast<size_t>(x)] = x * kScreenWidth / m_rect.w;
    for (int y = 0; y < m_rect.h; ++y)
        m_source_y[static_cast<size_t>(y)] = y * kScreenHeight / m_rect.h;
}

// Palette entries are masked to six bits and indices to four, so an index above 15 still picks one
// of the 16 colours. If nothing shows or the lock fails, an empty rectangle is returned; otherwise
// the result is the painted area in surface coordinates.
SDL_Rect WindowPicture::paint(SDL_Surface* surface, const Box& box)
{
    const int x0 = first_showing(box.x0, m_rect.w, kScreenWidth);
    const int x1 = first_showing(box.x1, m_rect.w, kScreenWidth);
    const int y0 = first_showing(box.y0, m_rect.h, kScreenHeight);
    const int y1 = first_showing(box.y1, m_rect.h, kScreenHeight);
    if (x0 >= x1 || y0 >= y1)
        return SDL_Rect {};
    std::array<uint32_t, 16> colours {};
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb rgb = ega_rgb(m_palette[i] & 0x3F);
        colours[i] = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return SDL_Rect {};
    const int bytes_per_pixel = surface->format->BytesPerPixel;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* source
            = m_frame.data() + static_cast<size_t>(m_source_y[static_cast<size_t>(y)]) * kRowBytes;
        uint8_t* target = static_cast<uint8_t*>(surface->pixels)
            + static_cast<ptrdiff_t>(m_rect.y + y) * surface->pitch
            + static_cast<ptrdiff_t>(m_rect.x + x0) * bytes_per_pixel;
        for (int x = x0; x < x1; ++x, target += bytes_per_pixel)
            put_pixel(target, bytes_per_pixel, colours[source[m_source_x[static_cast<size_t>(x)]] & 0x0F]);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return SDL_Rect { m_rect.x + x0, m_rect.y + y0, x1 - x0, y1 - y0 };
}

void WindowPicture::repaint(SDL_Surface* surface)
{
    if (!surface)
        return;
    lay_out(surface->w, surface->h);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    paint(surface, Box { 0, 0, kScreenWidth, kScreenHeight });
}

SDL_Rect WindowPicture::update(SDL_Surface* surface, GraphicsPixels pixels, const Palette& palette)
{
    if (!surface || pixels.size() < m_frame.size())
        return SDL_Rect {};
    // The frame is taken before the size check, so the kept copy stays current even when the whole
    // window is repainted.
    const Box changed = take_frame(pixels, palette);
    if (surface->w != m_surface_w || surface->h != m_surface_h) {
        repaint(surface);
        return SDL_Rect { 0, 0, surface->w, surface->h };
    }
    return changed.empty() ? SDL_Rect {} : paint(surface, changed);
}

} // namespace tavo::platform
