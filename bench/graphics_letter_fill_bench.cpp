// What keeping fills inside stroked text costs: a word in a stroked font on a
// filled screen, and a fill in the text's colour seeded at every pixel of the
// word's box and a few pixels around it (inside letters, on the ink, between
// and beside letters), once with the text's box known to the device and once
// with it forgotten (the plain fill, which floods the screen from every seed
// outside the letters). The picture is put back after every fill.
//
//   graphics_letter_fill_bench FONT.CHR [text]
//
// FONT.CHR: a stroked font, for example data/fonts/BOLD.CHR.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"

namespace {

using tavo::graphics::Device;
using tavo::graphics::Page;
using tavo::graphics::TextDrawer;

constexpr int kInk = 14;
constexpr int kAround = 6;

struct Result {
    long fills = 0;
    long pixels = 0;
    double seconds = 0;
};

// Fills seeded at every pixel of the box grown by kAround, the page put back
// after each.
Result fill_everywhere(Device& device, const Page& scene, int left, int top, int right, int bottom)
{
    Result result;
    using Clock = std::chrono::steady_clock;
    Clock::duration spent {};
    for (int y = top - kAround; y <= bottom + kAround; ++y) {
        for (int x = left - kAround; x <= right + kAround; ++x) {
            const auto start = Clock::now();
            device.floodfill(x, y, kInk);
            spent += Clock::now() - start;
            ++result.fills;
            for (size_t i = 0; i < scene.pixels.size(); ++i)
                result.pixels += scene.pixels[i] != device.active().pixels[i] ? 1 : 0;
            device.active() = scene;
        }
    }
    result.seconds = std::chrono::duration<double>(spent).count();
    return result;
}

void report(const char* what, const Result& r)
{
    std::printf("%-24s %6ld fills, %.3f s, %.1f us per fill, %.0f pixels filled per fill\n", what, r.fills,
        r.seconds, r.seconds * 1e6 / static_cast<double>(r.fills),
        static_cast<double>(r.pixels) / static_cast<double>(r.fills));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FONT.CHR [text]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> image { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const std::string word = argc > 2 ? argv[2] : "BOLD";

    auto device = std::make_unique<Device>();
    device->initgraph();
    TextDrawer text(*device);
    const int font = text.registerfarbgifont(image);
    if (font < 0) {
        std::fprintf(stderr, "%s: not a stroked font\n", argv[1]);
        return 2;
    }
    const auto draw_scene = [&] {
        device->cleardevice();
        device->setfillstyle(1, 1);
        device->bar(0, 0, 639, 349);
        device->setcolor(kInk);
        text.settextstyle(font, 0, 4);
        text.outtextxy(200, 150, word);
        device->setfillstyle(1, 4);
    };
    draw_scene();
    auto scene = std::make_unique<Page>(device->active());
    int left = 639;
    int top = 349;
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (scene->get(x, y) != kInk)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    std::printf("\"%s\": ink box (%d,%d)-(%d,%d)\n", word.c_str(), left, top, right, bottom);

    report("text box known", fill_everywhere(*device, *scene, left, top, right, bottom));
    // The defaults forget the box and leave the pixels.
    device->graphdefaults();
    device->setfillstyle(1, 4);
    report("text box forgotten", fill_everywhere(*device, *scene, left, top, right, bottom));
    return 0;
}
