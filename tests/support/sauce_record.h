// Builds a SAUCE trailer record (128 bytes) for tests of art files.
#pragma once

#include <cstdint>
#include <string>

namespace tavo::testing {

struct SauceFields {
    std::string title = "Title";
    std::string author = "Author";
    std::string group = "Group";
    uint32_t file_size = 0;
    uint8_t data_type = 1; // character
    uint8_t file_type = 1; // ANSI
    uint8_t comments = 0;
    uint8_t flags = 0; // bit 0: iCE colours
};

// Lays out 7 + 35 + 20 + 20 + 8 bytes of text, a 4-byte size with the low byte first, data and
// file type, 8 TInfo bytes, comments, flags and 22 filler bytes: 128 in all.
inline std::string sauce_record(const SauceFields& f)
{
    auto padded = [](const std::string& text, std::size_t size) {
        // Pads with spaces and then cuts, so short text fills the field and long text is truncated
        // to it.
        return (text + std::string(size, ' ')).substr(0, size);
    };
    std::string r = "SAUCE00" + padded(f.title, 35) + padded(f.author, 20) + padded(f.group, 20) + "19960101";
    for (int i = 0; i < 4; ++i)
        r += static_cast<char>((f.file_size >> (8 * i)) & 0xFF);
    r += static_cast<char>(f.data_type);
    r += static_cast<char>(f.file_type);
    r += std::string(8, '\0'); // TInfo1-4
    r += static_cast<char>(f.comments);
    r += static_cast<char>(f.flags);
    r += std::string(22, '\0');
    return r;
}

} // namespace tavo::testing
