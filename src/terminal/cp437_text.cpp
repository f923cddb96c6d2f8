/*
 * Turns code page 437 text into UTF-8 one byte at a time. Printable ASCII is copied as is, while
 * control bytes and DEL each become a single space. Bytes 0x80 and above are looked up in a
 * 128-entry table of UTF-16 code units and encoded as two or three UTF-8 bytes.
 */
#include "terminal/cp437_text.h"

#include <cstdint>

namespace tavo::terminal {

namespace {

    // Bytes 0x80 to 0xFF.
    constexpr std::u16string_view kUpperHalf = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
                                               u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                               u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
    // One entry per byte 0x80..0xFF keeps the index byte - 0x80 in range.
    static_assert(kUpperHalf.size() == 128);

    void append_utf8(std::string& out, char16_t code)
    {
        // Every table entry is below U+10000, so at most three bytes are needed; for example,
        // U+00E9 gives 0xC3 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

} // namespace

std::string cp437_to_utf8(std::string_view text)
{
    std::string out;
    // This is only a lower bound, since each upper-half byte grows to two or three bytes.
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80) {
            append_utf8(out, kUpperHalf[byte - 0x80u]);
        } else if (byte < 0x20 || byte == 0x7F) {
            out += ' ';
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace tavo::terminal
