/*
 * Copies a name byte by byte, writing each byte below 0x20, and 0x7F, as backslash, x and two
 * uppercase hex digits.
 */
#include "startup/shown_name.h"

namespace tavo::startup {

std::string shown_name(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(name.size());
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            // Example: 0x1B gives the high nibble 1 and the low nibble B, so it becomes \x1B.
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0F];
        } else {
            shown += ch;
        }
    }
    return shown;
}

} // namespace tavo::startup
