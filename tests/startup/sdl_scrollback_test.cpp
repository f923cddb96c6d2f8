// The window's scrollback keys on SDL's dummy video driver: the view's keys,
// wheel and the key or click that brings the live screen back never reach
// the program.
#include <gtest/gtest.h>

#include "startup/sdl_window_fixture.h"

namespace {

using namespace tavo::platform;

class History final : public ScrollbackSource {
public:
    int line_count() const override { return 700; }
    void copy_line(int, std::span<uint8_t> out) const override
    {
        std::fill(out.begin(), out.begin() + kScreenWidth, uint8_t { 4 });
    }
};

class SdlScrollback : public tavo::testing::SdlWindow {
protected:
    void SetUp() override
    {
        SdlWindow::SetUp();
        if (window)
            window->set_scrollback(history);
    }

    void click(Uint32 type)
    {
        SDL_Event event {};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        push(event);
    }
    void wheel(int notches)
    {
        SDL_Event event {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        push(event);
    }

    History history;
};

TEST_F(SdlScrollback, ViewKeysAndTheWayBackStayWithTheWindow)
{
    key(SDLK_LSHIFT, KMOD_LSHIFT);
    key(SDLK_PAGEUP, KMOD_LSHIFT);
    EXPECT_FALSE(window->key_waiting());
    EXPECT_TRUE(window->scrollback_view().scrolled());
    key(SDLK_PAGEDOWN, KMOD_RSHIFT);
    EXPECT_FALSE(window->key_waiting());
    EXPECT_FALSE(window->scrollback_view().scrolled());

    key(SDLK_PAGEUP, KMOD_NONE); // PgUp alone is the program's
    ASSERT_TRUE(window->key_waiting());
    EXPECT_EQ(window->read_key(), 0x4900);

    wheel(2);
    EXPECT_FALSE(window->key_waiting());
    EXPECT_TRUE(window->scrollback_view().scrolled());
    key(SDLK_x, KMOD_NONE); // brings the live screen back, nothing more
    EXPECT_FALSE(window->key_waiting());
    EXPECT_FALSE(window->scrollback_view().scrolled());
    key(SDLK_y, KMOD_NONE);
    ASSERT_TRUE(window->key_waiting());
    EXPECT_EQ(window->read_key(), 'y');
}

TEST_F(SdlScrollback, AClickOnlyReturnsToTheLiveScreen)
{
    wheel(1);
    EXPECT_FALSE(window->key_waiting()); // events are taken in as the program polls
    ASSERT_TRUE(window->scrollback_view().scrolled());
    click(SDL_MOUSEBUTTONDOWN);
    click(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(window->press_count(0), 0);
    EXPECT_EQ(window->release_count(0), 0);
    EXPECT_FALSE(window->scrollback_view().scrolled());
    click(SDL_MOUSEBUTTONDOWN);
    click(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(window->press_count(0), 1);
    EXPECT_EQ(window->release_count(0), 1);
}

} // namespace
