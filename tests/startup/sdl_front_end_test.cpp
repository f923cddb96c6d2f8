/*
 * Tests the SDL window front end through the SdlWindow fixture, which provides window and injects
 * events with key() and push(). Keys become BIOS-style codes in a queue that read_key drains.
 * Mouse positions are scaled from window pixels to a 640 × 350 screen. Alt+Enter toggles full
 * screen, the close button becomes a break request, and titles gain a fixed prefix.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "startup/sdl_window_fixture.h"

namespace {

using namespace tavo::platform;

using tavo::testing::SdlWindow;

TEST_F(SdlWindow, KeysArriveAsBiosCodesInOrder)
{
    EXPECT_FALSE(window->key_waiting());
    key(SDLK_x, KMOD_NONE);
    key(SDLK_F1, KMOD_LSHIFT);
    // A modifier alone produces no code, so only two keys are queued.
    key(SDLK_LSHIFT, KMOD_LSHIFT); // no code: not queued
    ASSERT_TRUE(window->key_waiting());
    EXPECT_EQ(window->read_key(), 'x');
    // With Shift held, F1 yields 0x5400 with a zero low byte, unlike the plain character 'x'.
    EXPECT_EQ(window->read_key(), 0x5400);
    EXPECT_FALSE(window->key_waiting());
    // An empty queue gives 0 rather than blocking.
    EXPECT_EQ(window->read_key(), 0);
}

TEST_F(SdlWindow, MouseIsMappedToTheScreenAndCountsButtons)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window->sdl_window(), &w, &h);
    ASSERT_GT(w, 0);
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = w / 2;
    motion.motion.y = h / 2;
    push(motion);
    MouseState state = window->read();
    // The window centre maps to about (320, 175), half of 640 × 350; the tolerance allows for
    // rounding.
    EXPECT_NEAR(state.x, 320, 2);
    EXPECT_NEAR(state.y, 175, 2);

    SDL_Event button {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = w - 1;
    button.button.y = h - 1;
    push(button);
    state = window->read();
    // The right button shows as value 2 in the buttons mask.
    EXPECT_EQ(state.buttons, 2);
    // The last window pixel maps to the last screen pixel, 639 × 349.
    EXPECT_EQ(state.x, 639);
    EXPECT_EQ(state.y, 349);
    button.type = SDL_MOUSEBUTTONUP;
    push(button);
    EXPECT_EQ(window->read().buttons, 0);
    // Button 1 is the right button here; one press and one release were counted.
    EXPECT_EQ(window->press_count(1), 1);
    EXPECT_EQ(window->release_count(1), 1);
    // Reading a count clears it, so the second read gives 0; button 0 was never pressed.
    EXPECT_EQ(window->press_count(1), 0);
    EXPECT_EQ(window->press_count(0), 0);
}

TEST_F(SdlWindow, AltEnterSwitchesFullScreenAndIsNoKeyWhileF11Is)
{
    auto full_screen
        = [this] { return (SDL_GetWindowFlags(window->sdl_window()) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_FALSE(full_screen());
    // Alt with either Enter key toggles full screen and puts no key in the queue.
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(window->key_waiting());
    EXPECT_TRUE(full_screen());
    key(SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_FALSE(window->key_waiting());
    EXPECT_FALSE(full_screen());

    key(SDLK_F11, KMOD_NONE);
    key(SDLK_RETURN, KMOD_NONE);
    // F11 is an ordinary key here, giving 0x8500 and leaving full screen off.
    EXPECT_EQ(window->read_key(), 0x8500);
    EXPECT_EQ(window->read_key(), 13);
    EXPECT_FALSE(full_screen());
}

TEST_F(SdlWindow, CloseButtonIsCtrlBreak)
{
    EXPECT_FALSE(window->services().process.break_requested());
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    push(quit);
    // The quit event is only handled while idling, so break_requested is false until idle runs.
    window->idle(1);
    EXPECT_TRUE(window->services().process.break_requested());
}

TEST_F(SdlWindow, ShowsPicturesAndTitles)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 1);
    // Sixteen palette entries, one per colour index.
    const Palette palette { 0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63 };
    window->show_graphics(pixels, palette);
    std::vector<uint16_t> cells(80 * 25, 0x0741);
    // Drawing calls must succeed, but only the title is checked afterwards.
    window->show_text(cells, true);
    window->set_title("CITY.RIP");
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdl_window()), "TAVO - CITY.RIP");
    // An empty name leaves just "TAVO", with no separator.
    window->set_title("");
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdl_window()), "TAVO");
}

} // namespace
