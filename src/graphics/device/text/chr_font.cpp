#include "graphics/device/text/chr_font.h"

#include <algorithm>

namespace tavo::graphics {

namespace {

    constexpr uint8_t kHeaderEnd = 0x1A; // ends the free text of the file header
    constexpr size_t kTextSearchBytes = 256;
    // After the 0x1A: header size, name, font data size, two version bytes.
    constexpr size_t kHeaderFieldBytes = 10;
    constexpr size_t kStrokeHeaderBytes = 16;
    constexpr uint8_t kStrokedFontMark = '+';
    // Glyphs do not share stroke lists in real fonts, so all of them together
    // hold at most one op per two bytes of data. Offsets that point many
    // glyphs at one long list would multiply it; such a font is refused.
    constexpr size_t kMaxStrokeOps = 64 * 1024 / 2;

    uint16_t u16(std::span<const uint8_t> bytes, size_t at)
    {
        return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }

    // Bits 0-6 of a stroke byte are a signed 7-bit coordinate.
    int8_t coordinate(uint8_t byte)
    {
        const int value = byte & 0x7F;
        return static_cast<int8_t>((value & 0x40) != 0 ? value - 0x80 : value);
    }

    // Decodes the stroke list starting at `at`; nothing when it does not end
    // inside the data.
    std::optional<std::vector<StrokeOp>> read_strokes(std::span<const uint8_t> data, size_t at)
    {
        std::vector<StrokeOp> strokes;
        while (at + 2 <= data.size()) {
            const uint8_t first = data[at];
            const uint8_t second = data[at + 1];
            at += 2;
            const bool op_first = (first & 0x80) != 0;
            const bool op_second = (second & 0x80) != 0;
            if (!op_first && !op_second)
                return strokes;
            if (!op_first)
                continue; // a scan mark: nothing to draw
            strokes.push_back({ op_second, coordinate(first), coordinate(second) });
        }
        return std::nullopt;
    }

} // namespace

std::optional<ChrFont> parse_chr_font(std::span<const uint8_t> image)
{
    if (image.size() < 4 || image.size() > kMaxChrFileBytes || image[0] != 'P' || image[1] != 'K'
        || image[2] != 0x08 || image[3] != 0x08)
        return std::nullopt;

    const auto text_end
        = image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), kTextSearchBytes));
    const auto mark = std::find(image.begin() + 4, text_end, kHeaderEnd);
    if (mark == text_end)
        return std::nullopt;
    const size_t fields = static_cast<size_t>(mark - image.begin()) + 1;
    if (fields + kHeaderFieldBytes > image.size())
        return std::nullopt;

    const size_t header_size = u16(image, fields);
    const size_t data_size = u16(image, fields + 6);
    // The header's fields must lie inside the header, the font data inside
    // the file.
    if (header_size < fields + kHeaderFieldBytes || header_size + data_size > image.size())
        return std::nullopt;
    const std::span<const uint8_t> data = image.subspan(header_size, data_size);
    if (data.size() < kStrokeHeaderBytes || data[0] != kStrokedFontMark)
        return std::nullopt;

    ChrFont font;
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t c = image[fields + 2 + i];
        if (c == 0 || c == ' ')
            break;
        font.name.push_back(static_cast<char>(c));
    }
    const size_t count = u16(data, 1);
    font.first_char = data[4];
    const size_t definitions = u16(data, 5);
    font.org_to_cap = static_cast<int8_t>(data[8]);
    font.org_to_base = static_cast<int8_t>(data[9]);
    font.org_to_dec = static_cast<int8_t>(data[10]);

    // The offset and width tables follow the stroke header and end before the
    // stroke definitions, which start inside the data.
    const size_t offsets_at = kStrokeHeaderBytes;
    const size_t widths_at = offsets_at + 2 * count;
    if (count == 0 || font.first_char + count > 256 || widths_at + count > definitions
        || definitions > data.size())
        return std::nullopt;

    const std::span<const uint8_t> strokes = data.subspan(definitions);
    font.glyphs.reserve(count);
    size_t total_ops = 0;
    for (size_t i = 0; i < count; ++i) {
        ChrGlyph glyph;
        glyph.width = data[widths_at + i];
        auto ops = read_strokes(strokes, u16(data, offsets_at + 2 * i));
        if (!ops)
            return std::nullopt;
        total_ops += ops->size();
        if (total_ops > kMaxStrokeOps)
            return std::nullopt;
        glyph.strokes = std::move(*ops);
        font.glyphs.push_back(std::move(glyph));
    }
    return font;
}

} // namespace tavo::graphics
