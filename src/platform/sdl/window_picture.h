// The screen as the window shows it: the 640 x 350 picture stretched to the
// largest 4:3 rectangle of the window's surface, centred between black bars,
// sharp (nearest neighbour). Only the part of the picture that changed since
// the last frame is painted and handed on, so that a blinking cursor costs
// the display a cell rather than the whole window.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/platform.h"

namespace tavo::platform {

class WindowPicture {
public:
    // The largest 4:3 rectangle that fits a surface of w x h, centred.
    static SDL_Rect picture_rect(int w, int h);

    // Takes a new frame and paints what changed into the surface. Answers
    // the area of the surface to hand to the display: empty when nothing
    // changed, all of it when the surface is new or resized.
    SDL_Rect update(SDL_Surface* surface, GraphicsPixels pixels, const Palette& palette);
    // Paints the whole surface again (bars too), for an exposed or resized
    // window.
    void repaint(SDL_Surface* surface);

private:
    struct Box {
        int x0, y0, x1, y1; // picture pixels, ends excluded
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // Adopts the frame; answers the part of the picture that changed.
    Box take_frame(GraphicsPixels pixels, const Palette& palette);
    void lay_out(int w, int h);
    // Paints a part of the picture; answers the surface area it covers.
    SDL_Rect paint(SDL_Surface* surface, const Box& box);

    std::vector<uint8_t> m_frame = std::vector<uint8_t>(static_cast<size_t>(kScreenWidth * kScreenHeight), 0);
    Palette m_palette {};
    int m_surface_w = -1;
    int m_surface_h = -1;
    SDL_Rect m_rect {};
    // The picture column and row each surface column and row of m_rect shows.
    std::vector<int> m_source_x;
    std::vector<int> m_source_y;
};

} // namespace tavo::platform
