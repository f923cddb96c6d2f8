#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/window_picture.h"

namespace {

using namespace tavo::platform;

constexpr Palette kPalette { 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63 };

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface make_surface(int w, int h)
{
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
}

uint32_t pixel_at(const SDL_Surface* surface, int x, int y)
{
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
}

uint32_t colour(const SDL_Surface* surface, int ega_value)
{
    const Rgb rgb = ega_rgb(ega_value);
    return SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
}

bool same(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(WindowPicture, PictureKeepsFourToThreeBetweenBars)
{
    struct Case {
        int w, h;
        SDL_Rect rect;
    };
    const Case cases[] = {
        { 960, 720, { 0, 0, 960, 720 } }, { 1000, 600, { 100, 0, 800, 600 } }, // bars left and right
        { 640, 700, { 0, 110, 640, 480 } }, // bars above and below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_TRUE(same(WindowPicture::picture_rect(c.w, c.h), c.rect));
    }

    // The bars are black, the picture's corners reach the rectangle's.
    Surface surface = make_surface(1000, 600);
    SDL_FillRect(surface.get(), nullptr, colour(surface.get(), 63)); // what a new window may hold
    std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 1);
    pixels.back() = 14;
    WindowPicture picture;
    EXPECT_TRUE(same(picture.update(surface.get(), pixels, kPalette), SDL_Rect { 0, 0, 1000, 600 }));
    EXPECT_EQ(pixel_at(surface.get(), 99, 300), colour(surface.get(), 0));
    EXPECT_EQ(pixel_at(surface.get(), 900, 300), colour(surface.get(), 0));
    EXPECT_EQ(pixel_at(surface.get(), 100, 0), colour(surface.get(), 1));
    EXPECT_EQ(pixel_at(surface.get(), 899, 599), colour(surface.get(), 62));
}

// A frame hands on only the surface pixels that show what changed; the rest
// of the surface keeps what it showed.
TEST(WindowPicture, OnlyTheChangedPartIsPaintedAndHandedOn)
{
    Surface surface = make_surface(1280, 960); // x2 across, x2.74 down
    std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 0);
    WindowPicture picture;
    picture.update(surface.get(), pixels, kPalette);

    EXPECT_EQ(picture.update(surface.get(), pixels, kPalette).w, 0) << "nothing changed";

    pixels[50 * kScreenWidth + 100] = 15; // picture pixel (100, 50)
    pixels[52 * kScreenWidth + 103] = 15; // and (103, 52)
    const SDL_Rect changed = picture.update(surface.get(), pixels, kPalette);
    // Columns 200-207 show picture columns 100-103; rows 138-145 show rows
    // 50-52 (row r shows picture row r * 350 / 960).
    EXPECT_TRUE(same(changed, SDL_Rect { 200, 138, 8, 8 }))
        << changed.x << "," << changed.y << " " << changed.w << "x" << changed.h;
    const uint32_t white = colour(surface.get(), 63);
    const uint32_t black = colour(surface.get(), 0);
    EXPECT_EQ(pixel_at(surface.get(), 200, 138), white);
    EXPECT_EQ(pixel_at(surface.get(), 201, 139), white);
    EXPECT_EQ(pixel_at(surface.get(), 202, 138), black); // picture (101, 50)
    EXPECT_EQ(pixel_at(surface.get(), 207, 145), white);
    EXPECT_EQ(pixel_at(surface.get(), 199, 138), black);

    // A new palette changes every pixel's colour; a new surface size needs
    // the whole surface.
    Palette grey = kPalette;
    grey[0] = 56;
    EXPECT_TRUE(same(picture.update(surface.get(), pixels, grey), SDL_Rect { 0, 0, 1280, 960 }));
    EXPECT_EQ(pixel_at(surface.get(), 0, 0), colour(surface.get(), 56));
    Surface resized = make_surface(800, 600);
    EXPECT_TRUE(same(picture.update(resized.get(), pixels, grey), SDL_Rect { 0, 0, 800, 600 }));
    EXPECT_EQ(pixel_at(resized.get(), 125, 86), colour(resized.get(), 63)); // picture (100, 50)
}

TEST(WindowPicture, ShortFramesAndMissingSurfacesPaintNothing)
{
    Surface surface = make_surface(640, 480);
    WindowPicture picture;
    std::vector<uint8_t> short_frame(100, 1);
    EXPECT_EQ(picture.update(surface.get(), short_frame, kPalette).w, 0);
    std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 1);
    EXPECT_EQ(picture.update(nullptr, pixels, kPalette).w, 0);
    picture.repaint(nullptr);
}

} // namespace
