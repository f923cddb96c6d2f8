// The window front end on SDL's dummy video driver (no display needed),
// with events pushed as a user's keys would come.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "graphics/text_screen.h"
#include "platform/sdl/sdl_front_end.h"

namespace tavo::testing {

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = platform::SdlFrontEnd::open(painter);
        if (!window)
            GTEST_SKIP() << "SDL dummy video driver not available";
    }

    void push(SDL_Event event) { SDL_PushEvent(&event); }
    void key(SDL_Keycode sym, Uint16 mod)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        push(event);
    }

    graphics::TextScreenPainter painter;
    std::unique_ptr<platform::SdlFrontEnd> window;
};

} // namespace tavo::testing
