/*
 * Parses the parameter text of a 24-bit colour sequence into a foreground flag and an RGB triple.
 * It also maps such a colour onto the palette entry whose EGA colour is nearest by squared
 * distance.
 */
#include "terminal/true_colour.h"

#include <array>

namespace tavo::terminal {

namespace {

    constexpr int kParameters = 4;
    constexpr int kMaxChannel = 255;

    // One decimal number of at most three digits from pos up to a ";" or the
    // end; answers false for anything else.
    bool take_number(std::string_view text, std::size_t& pos, int& value)
    {
        const std::size_t start = pos;
        value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // A fourth digit fails even when the value would fit, so "0001" is refused, and each
            // number stays within 0..999.
            if (pos - start == 3) {
                return false;
            }
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        // No digit at all fails, so an empty field such as the one in "1;;0;0" is refused; the ";"
        // itself is left for the caller.
        return pos > start;
    }

    int distance(platform::Rgb a, platform::Rgb b)
    {
        // Squared Euclidean distance orders colours the same way as the true distance without a
        // square root. Its largest value, 3 * 255 * 255 = 195075, fits an int.
        const int dr = a.r - b.r;
        const int dg = a.g - b.g;
        const int db = a.b - b.b;
        return dr * dr + dg * dg + db * db;
    }

} // namespace

std::optional<TrueColour> parse_true_colour(std::string_view parameters)
{
    std::array<int, kParameters> values {};
    std::size_t pos = 0;
    for (int i = 0; i < kParameters; ++i) {
        if (i > 0) {
            if (pos >= parameters.size() || parameters[pos] != ';') {
                return std::nullopt;
            }
            ++pos;
        }
        if (!take_number(parameters, pos, values[static_cast<std::size_t>(i)])) {
            return std::nullopt;
        }
    }
    // Text left after the fourth number is refused, as is a first number other than 0 or 1.
    // "1;255;128;0" yields a foreground of (255, 128, 0).
    if (pos != parameters.size() || values[0] > 1) {
        return std::nullopt;
    }
    for (int i = 1; i < kParameters; ++i) {
        if (values[static_cast<std::size_t>(i)] > kMaxChannel) {
            return std::nullopt;
        }
    }
    return TrueColour { values[0] == 1,
        platform::Rgb { static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]),
            static_cast<uint8_t>(values[3]) } };
}

int nearest_palette_colour(platform::Rgb rgb, const platform::Palette& palette, int count)
{
    int best = 0;
    int best_distance = -1;
    // Scans at most count entries and never goes past the palette's size. With count 0 or an empty
    // palette the answer is index 0.
    for (int i = 0; i < count && i < static_cast<int>(palette.size()); ++i) {
        // Only the low six bits of an entry are taken as its EGA colour.
        const int d = distance(rgb, platform::ega_rgb(palette[static_cast<std::size_t>(i)] & 0x3F));
        // The strict comparison keeps the earlier index on a tie.
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

} // namespace tavo::terminal
