/*
 * Checks bios_key_code against a table of SDL keys, each with modifier flags and the code it must
 * give. Printable keys give their character, changed by Shift or Caps Lock, and Ctrl with a letter
 * gives a control code (Ctrl-Z is 26). Function, arrow and editing keys give codes whose low byte
 * is 0. Keypad keys follow Num Lock: KP_7 gives '7' with it and, without it, the same 0x4700 as
 * Home. Shift alone and keypad 5 without Num Lock give 0.
 */
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keymap.h"

namespace {

TEST(SdlKeymap, KeysGiveTheirBiosCodes)
{
    struct Case {
        SDL_Keycode key;
        // Any mix of SDL's KMOD flags, as an SDL key event carries them.
        Uint16 modifiers;
        int code;
    };
    const Case cases[] = {
        { SDLK_a, KMOD_NONE, 'a' },
        { SDLK_a, KMOD_LSHIFT, 'A' },
        { SDLK_a, KMOD_CAPS, 'A' },
        { SDLK_z, KMOD_LCTRL, 26 },
        { SDLK_q, KMOD_LALT, 0x1000 },
        { SDLK_m, KMOD_RALT, 0x3200 },
        { SDLK_1, KMOD_NONE, '1' },
        { SDLK_1, KMOD_LSHIFT, '!' },
        { SDLK_SLASH, KMOD_RSHIFT, '?' },
        { SDLK_RETURN, KMOD_NONE, 13 },
        { SDLK_KP_ENTER, KMOD_NONE, 13 },
        { SDLK_ESCAPE, KMOD_NONE, 27 },
        { SDLK_BACKSPACE, KMOD_NONE, 8 },
        { SDLK_TAB, KMOD_NONE, 9 },
        { SDLK_TAB, KMOD_LSHIFT, 0x0F00 },
        { SDLK_F1, KMOD_NONE, 0x3B00 },
        { SDLK_F10, KMOD_NONE, 0x4400 },
        { SDLK_F1, KMOD_LSHIFT, 0x5400 },
        { SDLK_F10, KMOD_LSHIFT, 0x5D00 },
        { SDLK_F1, KMOD_LCTRL, 0x5E00 },
        { SDLK_F10, KMOD_LALT, 0x7100 },
        { SDLK_F11, KMOD_NONE, 0x8500 },
        { SDLK_F12, KMOD_NONE, 0x8600 },
        { SDLK_HOME, KMOD_NONE, 0x4700 },
        { SDLK_HOME, KMOD_LCTRL, 0x7700 },
        { SDLK_END, KMOD_LCTRL, 0x7500 },
        { SDLK_LEFT, KMOD_LCTRL, 0x7300 },
        { SDLK_RIGHT, KMOD_NONE, 0x4D00 },
        { SDLK_UP, KMOD_NONE, 0x4800 },
        { SDLK_DOWN, KMOD_NONE, 0x5000 },
        { SDLK_PAGEUP, KMOD_NONE, 0x4900 },
        { SDLK_PAGEDOWN, KMOD_NONE, 0x5100 },
        { SDLK_INSERT, KMOD_NONE, 0x5200 },
        { SDLK_DELETE, KMOD_NONE, 0x5300 },
        { SDLK_LSHIFT, KMOD_LSHIFT, 0 },
        { SDLK_KP_7, KMOD_NONE, 0x4700 },
        { SDLK_KP_7, KMOD_LCTRL, 0x7700 },
        { SDLK_KP_7, KMOD_NUM, '7' },
        { SDLK_KP_0, KMOD_NUM, '0' },
        { SDLK_KP_3, KMOD_NONE, 0x5100 },
        { SDLK_KP_5, KMOD_NONE, 0 },
        { SDLK_KP_PERIOD, KMOD_NONE, 0x5300 },
        { SDLK_KP_PLUS, KMOD_NONE, '+' },
    };
    for (const auto& c : cases) {
        // The key name alone does not tell apart rows that share a key, such as the three SDLK_a
        // rows.
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(tavo::platform::bios_key_code(c.key, c.modifiers), c.code);
    }
}

} // namespace
