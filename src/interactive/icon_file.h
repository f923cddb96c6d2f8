// Icon files: two little-endian words, width - 1 and height - 1, then the
// rows top first, then a 16-bit 0 that the writer adds and readers ignore.
// A row holds the bit planes 3, 2, 1 and 0, each (width - 1) / 8 + 1 bytes,
// the leftmost pixel in the top bit: the device's image layout one row at a
// time, so a row image is the 4-byte header (width - 1, 0) and the row's
// bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/files.h"

namespace tavo::interactive {

struct IconHeader {
    uint16_t width1 = 0; // width - 1
    uint16_t height1 = 0; // height - 1
};

// Bytes of one plane of a row, and of the whole row.
inline int icon_plane_bytes(int width)
{
    return (width - 1) / 8 + 1;
}
inline int icon_row_bytes(int width)
{
    return 4 * icon_plane_bytes(width);
}

inline constexpr std::size_t kImageHeaderBytes = 4;

// Both header words, or nothing when the file holds fewer than four bytes or
// the read fails.
std::optional<IconHeader> icon_read_header(platform::File& file);

bool icon_write_header(platform::File& file, IconHeader header);
bool icon_write_word(platform::File& file, uint16_t value);

// One row as a device image, its header filled in and its bytes read from
// a file or taken from a one-row getimage.
class IconRow {
public:
    // width 1 to 65536.
    explicit IconRow(int width);

    // False on a short or failed read; the row's bytes are then undefined.
    bool read(platform::File& file);
    std::span<const uint8_t> image() const { return m_image; }
    std::span<const uint8_t> data() const { return std::span(m_image).subspan(kImageHeaderBytes); }

private:
    std::vector<uint8_t> m_image;
};

// The row bytes of a one-row device image; empty for a record too short for
// the width its header gives.
std::span<const uint8_t> icon_row_data(std::span<const uint8_t> row_image);

} // namespace tavo::interactive
