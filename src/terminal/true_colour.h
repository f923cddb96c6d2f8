// The 24-bit colour sequences of modern ANSI editors, ESC "[" "0;R;G;B" "t"
// for the background and ESC "[" "1;R;G;B" "t" for the foreground, taken
// as the nearest of the colours the screen can show.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace tavo::terminal {

struct TrueColour {
    bool foreground = false;
    platform::Rgb rgb { 0, 0, 0 };
};

// The parameters of a "t" sequence without its final byte: exactly four
// decimal numbers, the first 0 or 1, the others 0..255. Anything else is not
// a colour (other "t" sequences mean something else elsewhere).
std::optional<TrueColour> parse_true_colour(std::string_view parameters);

// The index (below count, at most 16) of the palette entry whose EGA colour
// lies nearest to rgb; the lowest index wins a tie.
int nearest_palette_colour(platform::Rgb rgb, const platform::Palette& palette, int count);

// The palette in force: the device's in graphics, the default one in text
// mode.
class PaletteSource {
public:
    virtual ~PaletteSource() = default;
    virtual platform::Palette current_palette() = 0;
};

} // namespace tavo::terminal
