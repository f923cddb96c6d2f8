// SDL keys to the BIOS codes the viewer reads: ASCII, or scan code x 256
// for function keys, cursor keys and Alt combinations.
#pragma once

#include <SDL.h>

namespace tavo::platform {

// 0 when the key has no BIOS code (a modifier alone, for example). Printable
// keys follow the US layout, as the PC's BIOS did.
int bios_key_code(SDL_Keycode key, Uint16 modifiers);

} // namespace tavo::platform
