// Stroked CHR fonts: any bytes registered as a font; a font that is taken is
// measured and drawn with every code at small, middle and largest sizes in
// both directions, near the screen's middle and off its edges.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"

namespace {

std::string every_code()
{
    std::string text;
    for (int code = 1; code < 256; ++code)
        text += static_cast<char>(code);
    return text;
}

void draw_with(tavo::graphics::TextDrawer& text, int font, const std::string& codes)
{
    using namespace tavo::graphics;
    for (const int size : { 1, 4, 10 }) {
        for (const int direction : { kHorizDir, kVertDir }) {
            text.settextstyle(font, direction, size);
            text.textwidth(codes);
            text.textheight(codes);
            text.settextjustify(kCenterText, kCenterText);
            text.outtextxy(320, 175, codes);
            text.settextjustify(kRightText, kBottomText);
            text.outtextxy(-20, 360, codes.substr(0, 16));
            text.settextjustify(kLeftText, kTopText);
            text.outtext(codes.substr(32, 16));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string codes = every_code();
    // The two pages are too big for the stack.
    auto device = std::make_unique<tavo::graphics::Device>();
    device->initgraph();
    tavo::graphics::TextDrawer text(*device);
    const int font = text.registerfarbgifont(std::span(data, size));
    if (font > 0)
        draw_with(text, font, codes);
    return 0;
}
