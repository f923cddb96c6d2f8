// getimage and putimage in the planar record layout: width-1, height-1, then
// per row plane 3, 2, 1 and 0, each a whole number of bytes.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "graphics/device/device.h"

namespace tavo::graphics {

namespace {

    // Two little-endian 16-bit words come before the rows, the width less one and then the height
    // less one.
    constexpr size_t kHeaderBytes = 4;

    // Bytes in one plane of one row: the width rounded up to whole bytes, so a width of 8 gives 1
    // and a width of 9 gives 2.
    int plane_bytes(int width)
    {
        return (width - 1) / 8 + 1;
    }

    // The low byte comes first, matching write_word.
    int read_word(std::span<const uint8_t> image, size_t at)
    {
        return image[at] | (image[at + 1] << 8);
    }

    void write_word(std::vector<uint8_t>& image, size_t at, int value)
    {
        image[at] = static_cast<uint8_t>(value & 0xFF);
        image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }

} // namespace

// The corners may come in either order. For example, columns 0 to 9 and rows 0 to 1 give a width
// of 10, which is 2 bytes a plane, so the size is 4 + 2 * 4 * 2 = 20.
size_t Device::imagesize(int left, int top, int right, int bottom)
{
    const int width = std::abs(right - left) + 1;
    const int height = std::abs(bottom - top) + 1;
    return kHeaderBytes + static_cast<size_t>(height) * 4 * plane_bytes(width);
}

// Coordinates are relative to the viewport and are moved by m_view before reading. The buffer
// starts zeroed, so pixels off the page and the padding bits past the width stay 0.
std::vector<uint8_t> Device::getimage(int left, int top, int right, int bottom) const
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const int bytes = plane_bytes(width);
    std::vector<uint8_t> image(imagesize(left, top, right, bottom), 0);
    write_word(image, 0, width - 1);
    write_word(image, 2, height - 1);
    // Pixels are read from the active page.
    const Page& page = m_pages[static_cast<size_t>(m_active_page)];
    const int sx0 = left + m_view.left;
    for (int row = 0; row < height; ++row) {
        const int sy = top + row + m_view.top;
        if (sy < 0 || sy > kMaxY)
            continue; // off the page reads as colour 0
        const uint8_t* in = page.row(sy);
        uint8_t* planes = image.data() + kHeaderBytes + static_cast<size_t>(row) * 4 * bytes;
        // Eight pixels at a time into one byte of each plane.
        for (int byte = 0; byte < bytes; ++byte) {
            uint8_t p3 = 0, p2 = 0, p1 = 0, p0 = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int col = byte * 8 + bit;
                const int sx = sx0 + col;
                if (col >= width || sx < 0 || sx > kMaxX)
                    continue;
                const uint8_t colour = in[sx];
                // The leftmost pixel of each group of eight goes into the top bit of its byte.
                const uint8_t mask = static_cast<uint8_t>(0x80 >> bit);
                p3 = static_cast<uint8_t>(p3 | ((colour & 8) ? mask : 0));
                p2 = static_cast<uint8_t>(p2 | ((colour & 4) ? mask : 0));
                p1 = static_cast<uint8_t>(p1 | ((colour & 2) ? mask : 0));
                p0 = static_cast<uint8_t>(p0 | ((colour & 1) ? mask : 0));
            }
            // Within a row, all of plane 3 comes first, then planes 2, 1 and 0, each one bytes
            // long.
            planes[byte] = p3;
            planes[bytes + byte] = p2;
            planes[2 * bytes + byte] = p1;
            planes[3 * bytes + byte] = p0;
        }
    }
    return image;
}

namespace {

    // One row's pixel colours from its four planes.
    void decode_row(const uint8_t* planes, int bytes, int width, uint8_t* colours)
    {
        for (int byte = 0; byte < bytes; ++byte) {
            const uint8_t p3 = planes[byte];
            const uint8_t p2 = planes[bytes + byte];
            const uint8_t p1 = planes[2 * bytes + byte];
            const uint8_t p0 = planes[3 * bytes + byte];
            // The last byte of a row holds only the pixels that remain and skips its padding bits.
            // For example, a width of 10 takes 2 pixels from the second byte.
            const int count = std::min(8, width - byte * 8);
            for (int bit = 0; bit < count; ++bit) {
                const int shift = 7 - bit;
                colours[byte * 8 + bit] = static_cast<uint8_t>(((p3 >> shift) & 1) << 3
                    | ((p2 >> shift) & 1) << 2 | ((p1 >> shift) & 1) << 1 | ((p0 >> shift) & 1));
            }
        }
    }

    template <typename Combine>
    void combine_row(uint8_t* out, const uint8_t* colours, int width, Combine combine)
    {
        for (int col = 0; col < width; ++col)
            out[col] = combine(out[col], colours[col]);
    }

} // namespace

// Returns false only when the buffer is too short for its header or for the rows the header
// declares. Otherwise it returns true, even when nothing was drawn.
bool Device::putimage(int left, int top, std::span<const uint8_t> image, PutOp op)
{
    if (image.size() < kHeaderBytes)
        return false;
    const int width = read_word(image, 0) + 1;
    const int height = read_word(image, 2) + 1;
    const int bytes = plane_bytes(width);
    // Checking the full size here keeps every later read of the planes inside the buffer.
    if (image.size() < kHeaderBytes + static_cast<size_t>(height) * 4 * bytes)
        return false;
    const ClipRect clip = clip_rect();
    const int sx0 = left + m_view.left;
    const int sy0 = top + m_view.top;
    // An image that does not fit across is left out whole; rows outside the
    // clip area are cut.
    if (sx0 < clip.left || sx0 + width - 1 > clip.right)
        return true;
    // decode_row fills only the first width entries. By this point width is known to fit between
    // the clip area's left and right edges.
    std::array<uint8_t, kWidth + 8> colours {};
    for (int row = 0; row < height; ++row) {
        const int sy = sy0 + row;
        if (sy < clip.top || sy > clip.bottom)
            continue;
        decode_row(
            image.data() + kHeaderBytes + static_cast<size_t>(row) * 4 * bytes, bytes, width, colours.data());
        put_colours(colours.data(), width, sx0, sy, op);
    }
    // Only copy and not_ drop the text-box records over the placed rectangle; exclusive_or, or_
    // and and_ leave them.
    if (op == PutOp::copy || op == PutOp::not_)
        m_text_boxes.drop(m_active_page, clipped_box(left, top, left + width - 1, top + height - 1), true);
    return true;
}

// Copies one row of width pixels from the given page, starting at screen point (sx, sy), to the
// viewport point (left, top). It uses the same fit rule and the same operations as putimage.
void Device::put_row_from_page(int page, int sx, int sy, int width, int left, int top, PutOp op)
{
    const ClipRect clip = clip_rect();
    const int sx0 = left + m_view.left;
    const int sy0 = top + m_view.top;
    // As putimage: a row that does not fit across is left out (and one
    // wider than the screen never fits).
    if (width < 1 || page < 0 || page > 1 || sx0 < clip.left || sx0 + width - 1 > clip.right)
        return;
    if (sy0 >= clip.top && sy0 <= clip.bottom) {
        // As getimage reads: off the page is colour 0, four bits a pixel.
        std::array<uint8_t, kWidth> colours {};
        if (sy >= 0 && sy <= kMaxY) {
            const uint8_t* in = m_pages[static_cast<size_t>(page)].row(sy);
            // The source columns are limited to the page. For example, sx = -3 gives from = 3, so
            // columns 0 to 2 keep colour 0.
            const int from = std::max(0, -sx);
            const int to = std::min(width, kMaxX + 1 - sx);
            for (int col = from; col < to; ++col)
                colours[static_cast<size_t>(col)] = in[sx + col] & 15;
        }
        put_colours(colours.data(), width, sx0, sy0, op);
    }
    if (op == PutOp::copy || op == PutOp::not_)
        m_text_boxes.drop(m_active_page, clipped_box(left, top, left + width - 1, top), true);
}

// No clipping is done here: callers must first check that row sy and columns sx0 to sx0 + width -
// 1 lie in the clip area.
void Device::put_colours(const uint8_t* colours, int width, int sx0, int sy, PutOp op)
{
    uint8_t* out = active().row(sy) + sx0;
    switch (op) {
    case PutOp::copy:
        std::copy_n(colours, width, out);
        break;
    case PutOp::exclusive_or:
        combine_row(out, colours, width, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a ^ b); });
        break;
    case PutOp::or_:
        combine_row(out, colours, width, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a | b); });
        break;
    case PutOp::and_:
        combine_row(out, colours, width, [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a & b); });
        break;
    // not_ ignores the pixel already there and writes the source's complement within four bits, so
    // 5 becomes 10.
    case PutOp::not_:
        combine_row(out, colours, width, [](uint8_t, uint8_t b) { return static_cast<uint8_t>(~b & 15); });
        break;
    }
}

} // namespace tavo::graphics
