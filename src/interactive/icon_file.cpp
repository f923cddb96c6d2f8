/*
 * Reads and writes the icon file layout. The header is two little-endian words. A row is kept by
 * IconRow as a whole device image, so a row read from a file can go to putimage as it stands.
 * icon_row_data goes the other way: it takes the row bytes out of a one-row getimage result so
 * they can be written to a file.
 */
#include "interactive/icon_file.h"

#include "interactive/interactive_types.h"

namespace tavo::interactive {

namespace {

    std::optional<uint16_t> read_word(platform::File& file)
    {
        std::array<uint8_t, 2> bytes {};
        // End of file after a single byte counts as a failure, not as half a word.
        if (file.read(bytes) != 2)
            return std::nullopt;
        return read_le16(bytes, 0);
    }

} // namespace

std::optional<IconHeader> icon_read_header(platform::File& file)
{
    const std::optional<uint16_t> width1 = read_word(file);
    if (!width1)
        return std::nullopt;
    const std::optional<uint16_t> height1 = read_word(file);
    if (!height1)
        return std::nullopt;
    return IconHeader { *width1, *height1 };
}

bool icon_write_word(platform::File& file, uint16_t value)
{
    std::array<uint8_t, 2> bytes {};
    write_le16(bytes, 0, value);
    // True only when both bytes were written.
    return file.write(bytes) == 2;
}

bool icon_write_header(platform::File& file, IconHeader header)
{
    // After a failed width word the height word is not attempted.
    return icon_write_word(file, header.width1) && icon_write_word(file, header.height1);
}

// The buffer is zeroed and holds the header plus four planes. A width of 10 gives planes of 9 / 8
// + 1 = 2 bytes, a row of 8 bytes and a 12-byte buffer.
IconRow::IconRow(int width)
    : m_image(kImageHeaderBytes + static_cast<std::size_t>(icon_row_bytes(width)), 0)
{
    // The second header word stays 0 from the zeroing, which is the height - 1 of a one-row image.
    write_le16(m_image, 0, static_cast<uint16_t>(width - 1));
}

bool IconRow::read(platform::File& file)
{
    // Reading only past the header keeps the width word the constructor wrote.
    const std::span<uint8_t> bytes = std::span(m_image).subspan(kImageHeaderBytes);
    return file.read(bytes) == static_cast<long>(bytes.size());
}

std::span<const uint8_t> icon_row_data(std::span<const uint8_t> row_image)
{
    if (row_image.size() < kImageHeaderBytes)
        return {};
    // The width comes from the record's own header, so the slice matches its planes. A header word
    // of 9 gives width 10, and 8 bytes are taken from offset 4; any bytes after them are left out.
    const int width = read_le16(row_image, 0) + 1;
    const std::size_t bytes = static_cast<std::size_t>(icon_row_bytes(width));
    if (row_image.size() < kImageHeaderBytes + bytes)
        return {};
    return row_image.subspan(kImageHeaderBytes, bytes);
}

} // namespace tavo::interactive
