// getimage and putimage in the planar record layout: width-1, height-1, then
// per row plane 3, 2, 1 and 0, each a whole number of bytes.
#include <algorithm>
#include <cstdlib>

#include "graphics/device/device.h"

namespace tavo::graphics {

namespace {

    constexpr size_t kHeaderBytes = 4;

    int plane_bytes(int width)
    {
        return (width - 1) / 8 + 1;
    }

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

size_t Device::imagesize(int left, int top, int right, int bottom)
{
    const int width = std::abs(right - left) + 1;
    const int height = std::abs(bottom - top) + 1;
    return kHeaderBytes + static_cast<size_t>(height) * 4 * plane_bytes(width);
}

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
    for (int row = 0; row < height; ++row) {
        const size_t row_at = kHeaderBytes + static_cast<size_t>(row) * 4 * bytes;
        for (int col = 0; col < width; ++col) {
            const int colour = getpixel(left + col, top + row);
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
            for (int plane = 3; plane >= 0; --plane) {
                if ((colour >> plane) & 1)
                    image[row_at + static_cast<size_t>(3 - plane) * bytes + col / 8] |= bit;
            }
        }
    }
    return image;
}

bool Device::putimage(int left, int top, std::span<const uint8_t> image, PutOp op)
{
    if (image.size() < kHeaderBytes)
        return false;
    const int width = read_word(image, 0) + 1;
    const int height = read_word(image, 2) + 1;
    const int bytes = plane_bytes(width);
    if (image.size() < kHeaderBytes + static_cast<size_t>(height) * 4 * bytes)
        return false;
    const ClipRect clip = clip_rect();
    const int sx0 = left + m_view.left;
    const int sy0 = top + m_view.top;
    // An image that does not fit across is left out whole; rows outside the
    // clip area are cut.
    if (sx0 < clip.left || sx0 + width - 1 > clip.right)
        return true;
    Page& page = active();
    for (int row = 0; row < height; ++row) {
        const int sy = sy0 + row;
        if (sy < clip.top || sy > clip.bottom)
            continue;
        const size_t row_at = kHeaderBytes + static_cast<size_t>(row) * 4 * bytes;
        uint8_t* out = page.row(sy) + sx0;
        for (int col = 0; col < width; ++col) {
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
            uint8_t colour = 0;
            for (int plane = 3; plane >= 0; --plane) {
                if (image[row_at + static_cast<size_t>(3 - plane) * bytes + col / 8] & bit)
                    colour = static_cast<uint8_t>(colour | (1 << plane));
            }
            uint8_t& pixel = out[col];
            switch (op) {
            case PutOp::copy:
                pixel = colour;
                break;
            case PutOp::exclusive_or:
                pixel = static_cast<uint8_t>(pixel ^ colour);
                break;
            case PutOp::or_:
                pixel = static_cast<uint8_t>(pixel | colour);
                break;
            case PutOp::and_:
                pixel = static_cast<uint8_t>(pixel & colour);
                break;
            case PutOp::not_:
                pixel = static_cast<uint8_t>(~colour & 15);
                break;
            }
        }
    }
    return true;
}

} // namespace tavo::graphics
