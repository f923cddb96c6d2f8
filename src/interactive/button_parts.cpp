#include "interactive/button_parts.h"

#include <algorithm>
#include <array>

#include "graphics/device/device.h"

namespace tavo::interactive {

namespace {

    // Measured from the fonts the scenes were drawn with; ours come close but
    // not close enough to place labels on the same rows, so the table is kept.
    constexpr std::array<std::array<LabelMetrics, 10>, 11> kLabelMetrics = { {
        { { { 0, 6, 7 }, { 0, 13, 15 }, { 0, 20, 23 }, { 0, 27, 31 }, { 0, 34, 39 }, { 0, 41, 47 },
            { 0, 48, 55 }, { 0, 55, 63 }, { 0, 62, 71 }, { 0, 69, 79 } } },
        { { { 6, 18, 22 }, { 6, 20, 24 }, { 8, 23, 28 }, { 10, 31, 38 }, { 13, 41, 50 }, { 16, 51, 62 },
            { 20, 62, 76 }, { 25, 77, 94 }, { 30, 93, 114 }, { 40, 124, 152 } } },
        { { { 2, 5, 6 }, { 2, 6, 7 }, { 3, 7, 9 }, { 3, 9, 11 }, { 4, 12, 14 }, { 5, 15, 18 }, { 6, 18, 22 },
            { 7, 22, 27 }, { 9, 27, 33 }, { 12, 36, 44 } } },
        { { { 7, 19, 23 }, { 7, 21, 25 }, { 9, 24, 29 }, { 11, 32, 39 }, { 14, 42, 51 }, { 18, 53, 64 },
            { 22, 64, 78 }, { 28, 80, 97 }, { 33, 96, 117 }, { 74, 158, 186 } } },
        { { { 7, 19, 23 }, { 7, 21, 25 }, { 9, 24, 29 }, { 11, 32, 39 }, { 14, 42, 51 }, { 18, 53, 64 },
            { 22, 64, 78 }, { 28, 80, 97 }, { 33, 96, 117 }, { 44, 128, 156 } } },
        { { { 10, 22, 29 }, { 10, 24, 32 }, { 12, 27, 36 }, { 16, 37, 49 }, { 21, 49, 65 }, { 26, 61, 80 },
            { 32, 74, 98 }, { 40, 92, 122 }, { 48, 111, 147 }, { 63, 147, 195 } } },
        { { { 9, 21, 25 }, { 9, 23, 27 }, { 11, 26, 31 }, { 14, 35, 42 }, { 18, 46, 56 }, { 23, 58, 69 },
            { 28, 70, 84 }, { 35, 87, 104 }, { 42, 105, 126 }, { 56, 140, 168 } } },
        { { { 5, 17, 21 }, { 5, 19, 23 }, { 7, 22, 27 }, { 9, 30, 37 }, { 12, 40, 49 }, { 15, 50, 61 },
            { 19, 61, 75 }, { 24, 77, 93 }, { 29, 92, 113 }, { 39, 123, 151 } } },
        { { { 8, 20, 24 }, { 8, 22, 26 }, { 10, 25, 30 }, { 13, 34, 41 }, { 17, 45, 54 }, { 22, 57, 68 },
            { 27, 69, 83 }, { 34, 86, 103 }, { 41, 104, 125 }, { 54, 139, 167 } } },
        { { { 7, 32, 38 }, { 7, 35, 41 }, { 9, 40, 47 }, { 12, 54, 64 }, { 16, 72, 85 }, { 20, 96, 106 },
            { 25, 109, 129 }, { 31, 136, 161 }, { 38, 164, 194 }, { 51, 219, 3 } } },
        { { { 11, 35, 39 }, { 13, 39, 43 }, { 14, 44, 49 }, { 19, 59, 66 }, { 27, 79, 88 }, { 33, 99, 110 },
            { 39, 119, 133 }, { 49, 149, 166 }, { 59, 179, 200 }, { 79, 239, 11 } } },
    } };

    struct InsetStep {
        int below; // heights under this take the insets
        ChiselInset inset;
    };
    constexpr std::array<InsetStep, 9> kInsetSteps = { {
        { 12, { 1, 1 } },
        { 25, { 3, 2 } },
        { 40, { 4, 3 } },
        { 75, { 6, 5 } },
        { 150, { 7, 5 } },
        { 200, { 8, 6 } },
        { 250, { 10, 7 } },
        { 300, { 11, 8 } },
        { 32767, { 13, 9 } },
    } };

    constexpr std::string_view kSeparator = "<>";

} // namespace

LabelMetrics label_metrics(int font, int char_size)
{
    const auto f = static_cast<std::size_t>(std::clamp(font, 0, 10));
    const auto s = static_cast<std::size_t>(std::clamp(char_size, 1, 10) - 1);
    return kLabelMetrics[f][s];
}

bool is_descender(char c)
{
    return c == 'g' || c == 'j' || c == 'p' || c == 'q' || c == 'y' || c == 'Q';
}

int descender_allowance(std::string_view text, const LabelMetrics& metrics)
{
    if (std::none_of(text.begin(), text.end(), is_descender))
        return 0;
    return metrics.bottom - metrics.base;
}

ChiselInset chisel_inset(int height)
{
    if (height < 0)
        return {};
    for (const InsetStep& step : kInsetSteps) {
        if (height < step.below)
            return step.inset;
    }
    return {}; // 32767 and beyond
}

void border_draw(graphics::Device& device, int x0, int y0, int x1, int y1, int count, int c1, int c2, int c3)
{
    // The first ring is always drawn, even for a count of 0.
    for (int ring = 0; ring < std::max(count, 1); ++ring) {
        device.setcolor(c1);
        device.moveto(x1, y0);
        device.lineto(x0, y0);
        device.lineto(x0, y1);
        device.setcolor(c2);
        device.lineto(x1, y1);
        device.lineto(x1, y0);
        device.putpixel(x1, y0, c3);
        device.putpixel(x0, y1, c3);
        device.putpixel(x0, y0, c3);
        device.putpixel(x1, y1, c3);
        --x0;
        --y0;
        ++x1;
        ++y1;
    }
}

void groove_ring_draw(graphics::Device& device, int x0, int y0, int x1, int y1, int c1, int c2)
{
    device.setcolor(c2);
    device.line(x0, y1, x1, y1);
    device.line(x1, y0, x1, y1);
    device.setcolor(c1);
    device.line(x0, y0, x1, y0);
    device.line(x0, y0, x0, y1);
}

ButtonText split_button_text(std::string_view text)
{
    const std::size_t first = text.find(kSeparator);
    if (first == std::string_view::npos)
        return { text, {} };
    const std::string_view rest = text.substr(first + kSeparator.size());
    return { text.substr(0, first), rest.substr(0, rest.find(kSeparator)) };
}

std::string_view region_text_of(std::string_view text)
{
    std::size_t at = 0;
    for (int found = 0; found < 3; ++found) {
        at = text.find(kSeparator, found == 0 ? 0 : at + kSeparator.size());
        if (at == std::string_view::npos)
            return text;
    }
    return text.substr(0, at);
}

} // namespace tavo::interactive
