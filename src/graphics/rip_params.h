// Decoding of RIP command texts: the level and command letter, MegaNums (base
// 36 numbers of a fixed number of digits), fixed parameter lists, format-driven
// fields, polygon point lists and text parameters with text variables.
//
// All arithmetic is 16-bit two's complement, as the scenes were written for:
// results wrap modulo 65536 and are read as signed values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::graphics {

// The decoded parameters of the RIP command being run. Each command overwrites
// the slots it uses and leaves the others.
inline constexpr int kRipParamSlots = 9;
using RipParams = std::array<int16_t, kRipParamSlots>;

// A command text split into level, letter and parameter text.
struct RipCommand {
    int level = 0; // 0 when no leading digit; the digit 0 counts as 10
    char letter = '\0'; // '\0' when the text has nothing after its level
    std::string_view params {};
};

// Splits off the level digits and the command letter. No result for a text
// that ends inside its level digits (a text of digits only).
std::optional<RipCommand> split_rip_command(std::string_view text);

// True for 0-9, A-Z and a-z.
bool is_meganum_digit(char c);

// Decodes up to width characters. A NUL or the end of the text stops before
// the multiplication; any other non-digit stops after it, so "1 " read with
// width 2 gives 36.
int16_t meganum_decode(std::string_view text, int width);

// A four-digit field decoded as two two-digit parameters: the upper pair
// counts in units of 36 x 36.
inline constexpr int kMeganumPairWeight = 36 * 36;

// Joins the two halves of a four-digit field decoded as two parameters.
inline uint16_t meganum_join(int upper, int lower)
{
    return static_cast<uint16_t>(upper * kMeganumPairWeight + lower);
}

// Decodes count two-digit MegaNums (at most nine) into the first count slots.
// Every parameter but the last must be two digits, else the call fails at once
// (slots already written keep their new values). The last is decoded whatever
// follows it: missing it is 0, a single digit counts alone.
bool parse_params(std::string_view text, int count, RipParams& params);

// The same into a caller's array of any length (palette, fill pattern).
bool parse_params_to(std::string_view text, std::span<int16_t> out);

// One output place per format character: a number for a digit, the rest of
// the text for "s" or "S".
struct FormatField {
    int16_t number = 0;
    std::string_view text {};
};

// Decodes the fields a format string such as "22s" lays out; outputs must
// have at least one place per format character, else the call fails.
bool parse_format(std::string_view text, std::string_view format, std::span<FormatField> outputs);

struct RipPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// A polygon's point list: the two-digit count n, then n x,y pairs under the
// fixed-list rule. Answers n + 1 points, the first repeated at the end so that
// the figure can be closed; the count n is left in params[0]. n = 0 fails.
std::optional<std::vector<RipPoint>> parse_point_list(std::string_view text, RipParams& params);

// Expands the text variables of a RIP text parameter. Implemented by the text
// variables; a null expander, or one that cannot get storage, leaves the text
// as it is.
class RipTextExpander {
public:
    virtual ~RipTextExpander() = default;
    // The text with its variables expanded, or nothing when no storage can be
    // had for the copy.
    virtual std::optional<std::string> expand_in_place(std::string_view text) = 0;
};

// The text to draw for a RIP text parameter: only a text holding a "$" is
// handed to the expander.
std::string expand_rip_text(std::string_view text, RipTextExpander* expander);

} // namespace tavo::graphics
