/*
 * Maps an SDL key and its modifiers to one BIOS code: fixed codes for Enter, Escape, Backspace and
 * Tab, a scan code in the high byte for function keys, cursor keys and Alt with a letter, control
 * codes for Ctrl with a letter, and ASCII for printable keys, with Shift applied through a
 * US-layout table. Keypad keys without Num Lock become their cursor-block keys and go through the
 * same function again.
 */
#include "platform/sdl/sdl_keymap.h"

#include <string_view>

namespace tavo::platform {

namespace {

    // Scan codes of the letter keys, A to Z.
    constexpr int kLetterScan[26] = { 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26,
        0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C };

    // Finds c in plain and returns the character at the same position in shift, so both strings
    // must keep the same length and order; for example '2' sits at index 1 and gives '@'. A
    // character not in plain comes back unchanged.
    char shifted(char c)
    {
        constexpr std::string_view plain = "1234567890-=[]\\;',./`";
        constexpr std::string_view shift = "!@#$%^&*()_+{}|:\"<>?~";
        const size_t at = plain.find(c);
        return at == std::string_view::npos ? c : shift[at];
    }

    // A navigation key's code alone and with Ctrl held; Shift and Alt make no difference to these
    // keys.
    struct Extended {
        SDL_Keycode key;
        int plain;
        int ctrl;
    };

    // Searched in order by bios_key_code; where Ctrl gives no other code, both columns hold the
    // same value.
    constexpr Extended kExtendedKeys[] = {
        { SDLK_HOME, 0x4700, 0x7700 },
        { SDLK_END, 0x4F00, 0x7500 },
        { SDLK_UP, 0x4800, 0x4800 },
        { SDLK_DOWN, 0x5000, 0x5000 },
        { SDLK_LEFT, 0x4B00, 0x7300 },
        { SDLK_RIGHT, 0x4D00, 0x7400 },
        { SDLK_PAGEUP, 0x4900, 0x4900 },
        { SDLK_PAGEDOWN, 0x5100, 0x5100 },
        { SDLK_INSERT, 0x5200, 0x5200 },
        { SDLK_DELETE, 0x5300, 0x5300 },
        { SDLK_F11, 0x8500, 0x8500 },
        { SDLK_F12, 0x8600, 0x8600 },
    };

} // namespace

int bios_key_code(SDL_Keycode key, Uint16 modifiers)
{
    const bool shift = modifiers & KMOD_SHIFT;
    const bool ctrl = modifiers & KMOD_CTRL;
    const bool alt = modifiers & KMOD_ALT;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return shift ? 0x0F00 : 9;
    default:
        break;
    }
    // This relies on F1 to F10 being consecutive keycodes. Alt wins over Ctrl and Ctrl over Shift:
    // Shift+F3 gives n = 2 and (0x54 + 2) * 256 = 0x5600.
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        const int n = static_cast<int>(key - SDLK_F1);
        if (alt)
            return (0x68 + n) * 256;
        if (ctrl)
            return (0x5E + n) * 256;
        if (shift)
            return (0x54 + n) * 256;
        return (0x3B + n) * 256;
    }
    for (const auto& extended : kExtendedKeys) {
        if (extended.key == key)
            return ctrl ? extended.ctrl : extended.plain;
    }
    // Alt gives the letter's scan code with a zero low byte, and Ctrl gives 1 to 26 (Ctrl+A is 1).
    // Otherwise Caps Lock inverts Shift, so Shift with Caps Lock on gives a lowercase letter.
    if (key >= SDLK_a && key <= SDLK_z) {
        const int index = static_cast<int>(key - SDLK_a);
        if (alt)
            return kLetterScan[index] * 256;
        if (ctrl)
            return index + 1;
        const bool upper = shift != static_cast<bool>(modifiers & KMOD_CAPS);
        return (upper ? 'A' : 'a') + index;
    }
    // SDLK_KP_1 to SDLK_KP_0 are consecutive with 0 last, so key - SDLK_KP_1 runs 0 to 9 and
    // keypad 0 is at index 9. Keypad 5 has no cursor key and gives 0. Only Ctrl is passed on, so
    // Ctrl with keypad 4 gives the Ctrl+Left code 0x7300.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_0) {
        if (modifiers & KMOD_NUM)
            return key == SDLK_KP_0 ? '0' : '1' + static_cast<int>(key - SDLK_KP_1);
        // Without Num Lock the keypad is the cursor block: 1 End .. 9 PgUp, 0 Ins.
        constexpr SDL_Keycode kCursorBlock[10] = { SDLK_END, SDLK_DOWN, SDLK_PAGEDOWN, SDLK_LEFT, 0,
            SDLK_RIGHT, SDLK_HOME, SDLK_UP, SDLK_PAGEUP, SDLK_INSERT };
        const SDL_Keycode cursor = kCursorBlock[key - SDLK_KP_1];
        return cursor == 0 ? 0 : bios_key_code(cursor, static_cast<Uint16>(modifiers & KMOD_CTRL));
    }
    switch (key) {
    case SDLK_KP_PERIOD:
        return (modifiers & KMOD_NUM) ? '.' : 0x5300;
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_DIVIDE:
        return '/';
    default:
        break;
    }
    // SDL keycodes of the other printable keys equal their ASCII characters; with Ctrl or Alt
    // these keys have no code.
    if (key >= 32 && key < 127) {
        if (ctrl || alt)
            return 0;
        const char c = static_cast<char>(key);
        return shift ? shifted(c) : c;
    }
    return 0;
}

} // namespace tavo::platform
