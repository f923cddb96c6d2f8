// The layout of the archive the build appends to the program file: where the
// executable image ends, and the 21-byte record headers of the chain that
// starts one byte after it. Header-only, so that the build's archive tool
// (tools/archive) and the program read and write the same layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavo::startup {

inline constexpr size_t kRecordHeaderBytes = 21;
inline constexpr size_t kRecordNameBytes = 12; // 8.3 name, NUL-padded
inline constexpr uint8_t kRecordSeparator = 0x20;
// Bytes of the executable header needed to find the end of the image.
inline constexpr size_t kElfHeaderBytes = 64;

struct RecordHeader {
    uint32_t next = 0; // file offset of the next header; the file size for the last
    uint32_t length = 0; // data bytes after this header
    std::string name;
};

namespace appendix_detail {
    inline uint64_t read_le(std::span<const uint8_t> bytes, size_t at, size_t count)
    {
        uint64_t value = 0;
        for (size_t i = count; i-- > 0;)
            value = (value << 8) | bytes[at + i];
        return value;
    }
} // namespace appendix_detail

// End of the executable image: the end of the ELF section header table, which
// the linker places last. Nothing for a header that is not a little-endian
// ELF header or whose table would end beyond any file this program reads.
inline std::optional<uint64_t> elf_image_end(std::span<const uint8_t> header)
{
    using appendix_detail::read_le;
    if (header.size() < 52 || header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F')
        return std::nullopt;
    if (header[5] != 1) // little-endian only
        return std::nullopt;
    uint64_t shoff = 0;
    uint64_t shentsize = 0;
    uint64_t shnum = 0;
    if (header[4] == 2) { // 64-bit
        if (header.size() < kElfHeaderBytes)
            return std::nullopt;
        shoff = read_le(header, 0x28, 8);
        shentsize = read_le(header, 0x3A, 2);
        shnum = read_le(header, 0x3C, 2);
    } else if (header[4] == 1) { // 32-bit
        shoff = read_le(header, 0x20, 4);
        shentsize = read_le(header, 0x2E, 2);
        shnum = read_le(header, 0x30, 2);
    } else {
        return std::nullopt;
    }
    // Offsets stay far below 2^40, so the sum cannot wrap.
    if (shoff == 0 || shoff >= (uint64_t { 1 } << 40))
        return std::nullopt;
    return shoff + shentsize * shnum;
}

// A record name is used as a file name in the font directory, so only a plain
// name is accepted: no directory part, no drive, no "." or "..", printable
// characters only.
inline bool record_name_is_plain(std::string_view name)
{
    if (name.empty() || name.size() > kRecordNameBytes || name == "." || name == "..")
        return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?')
            return false;
    }
    return true;
}

inline RecordHeader decode_record_header(std::span<const uint8_t, kRecordHeaderBytes> bytes)
{
    using appendix_detail::read_le;
    RecordHeader header;
    header.next = static_cast<uint32_t>(read_le(bytes, 0, 4));
    header.length = static_cast<uint32_t>(read_le(bytes, 4, 4));
    // The name field's NUL ends the name; without one, the whole field.
    for (size_t i = 0; i < kRecordNameBytes && bytes[8 + i] != 0; ++i)
        header.name += static_cast<char>(bytes[8 + i]);
    return header;
}

inline std::array<uint8_t, kRecordHeaderBytes> encode_record_header(const RecordHeader& header)
{
    std::array<uint8_t, kRecordHeaderBytes> bytes {};
    for (size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(header.next >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(header.length >> (8 * i));
    }
    for (size_t i = 0; i < header.name.size() && i < kRecordNameBytes - 1; ++i)
        bytes[8 + i] = static_cast<uint8_t>(header.name[i]);
    bytes[20] = kRecordSeparator;
    return bytes;
}

} // namespace tavo::startup
