/*
 * Small independent helpers that hold no state between calls. Labels test their text for
 * descenders and size the allowance from font metrics, and the chisel inset comes from a table
 * keyed by face height. Ring borders and groove rings are drawn through the device's colour, line
 * and pixel calls, and "<>"-separated button text is split into icon name, label and region text.
 */
#include "interactive/button_parts.h"

#include <algorithm>
#include <array>

#include "graphics/device/device.h"

namespace tavo::interactive {

namespace {

    // One step of the inset table: a height takes the first step whose bound lies above it.
    struct InsetStep {
        int below; // heights under this take the insets
        ChiselInset inset;
    };
    // Steps ascend, so the scan stops at the first match: a height of 30 passes 12 and 25 and
    // takes { 4, 3 }; 12 itself takes { 3, 2 }.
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
    // Negative heights get the default insets of 1 and 1.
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
        // Each ring draws top and left in c1, then bottom and right in c2, and only then
        // overwrites all four corner pixels in c3.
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
        // The next ring lies one pixel further out on every side.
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
    // The label stops at the next separator or at the end: "a<>b" and "a<>b<>c" both give icon "a"
    // and label "b".
    return { text.substr(0, first), rest.substr(0, rest.find(kSeparator)) };
}

std::string_view region_text_of(std::string_view text)
{
    // Each search starts just past the previous separator, so adjacent separators such as "<><>"
    // count as two; with fewer than three the whole text is kept.
    std::size_t at = 0;
    for (int found = 0; found < 3; ++found) {
        at = text.find(kSeparator, found == 0 ? 0 : at + kSeparator.size());
        if (at == std::string_view::npos)
            return text;
    }
    return text.substr(0, at);
}

} // namespace tavo::interactive
