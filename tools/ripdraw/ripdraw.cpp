// Developer tool: draws the level-0 drawing commands of RIP files with the
// graphics device and writes the picture as a PNG, so that the device can be
// measured against reference screenshots before the whole viewer exists.
// Text is drawn with the fonts of data/fonts (or $RIPDRAW_FONTS) registered
// from memory; the text window and level-1 commands are skipped.
//
//   ripdraw OUT_DIR FILE.RIP...   writes OUT_DIR/<name>.png
#include <png.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "platform/platform.h"

namespace {

using tavo::graphics::Device;
using tavo::graphics::Point;

// Reads one base-36 digit, either case, as 0-35; any other character gives -1.
int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

// Two-digit MegaNums; a missing one reads as 0.
std::vector<int> numbers(const std::string& text, size_t count, size_t width = 2)
{
    // Each number is built as first digit times 36 plus second, so "0A" is 10 and "10" is 36. At
    // the text's end the digits read so far are kept.
    std::vector<int> out;
    for (size_t i = 0; i < count; ++i) {
        int value = 0;
        for (size_t d = 0; d < width; ++d) {
            const size_t at = i * width + d;
            if (at >= text.size())
                break;
            value *= 36;
            const int v = digit_value(text[at]);
            if (v < 0)
                break;
            value += v;
        }
        out.push_back(static_cast<int16_t>(value));
    }
    return out;
}

// The first MegaNum is the point count n, followed by 2n coordinates. For example, "020A0B0C0D"
// gives (10,11) and (12,13). Closing repeats the first point at the end.
std::vector<Point> point_list(const std::string& text, bool close)
{
    std::vector<Point> points;
    const int n = numbers(text, 1)[0];
    if (n <= 0)
        return points;
    const std::vector<int> v = numbers(text.substr(2), static_cast<size_t>(2 * n));
    for (int i = 0; i < n; ++i)
        points.push_back(Point { v[2 * i], v[2 * i + 1] });
    if (close)
        points.push_back(points.front());
    return points;
}

// Holds the device, the text drawer bound to it, and whether drawing is on. A zero viewport turns
// drawing off and '*' turns it back on.
struct Scene {
    Device device;
    tavo::graphics::TextDrawer text { device };
    bool drawing = true;
};

// Fonts come from $RIPDRAW_FONTS when set, or else from the built-in directory. A font that fails
// to register is reported, and the rest are still tried.
void register_fonts(tavo::graphics::TextDrawer& text)
{
    const char* dir = std::getenv("RIPDRAW_FONTS");
    const std::string base = dir != nullptr ? dir : RIPDRAW_FONT_DIR;
    for (const char* name : tavo::graphics::kStrokedFontNames) {
        std::ifstream in(base + "/" + name + ".CHR", std::ios::binary);
        const std::vector<uint8_t> image(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.registerfarbgifont(image) < 0)
            std::fprintf(stderr, "font %s: not registered\n", name);
    }
}

void execute(Scene& scene, const std::string& command)
{
    if (command.empty())
        return;
    // Any leading digit marks a command of level 1 or higher. Level-0 commands start directly with
    // their letter.
    size_t at = 0;
    while (at < command.size() && command[at] >= '0' && command[at] <= '9')
        ++at;
    if (at > 0 || at >= command.size())
        return; // level 1 and 9 are not ours here
    const char letter = command[0];
    const std::string p = command.substr(1);
    Device& d = scene.device;
    // Taken before the switch, so commands that only set state, such as colour, palette or styles,
    // still apply while drawing is off. Only drawing commands check it.
    const bool draw = scene.drawing;
    switch (letter) {
    case '*':
        // Resets the device and text state and turns drawing back on after an earlier zero
        // viewport.
        d.initgraph();
        scene.text.text_defaults();
        scene.drawing = true;
        break;
    case 'Y':
        if (draw) {
            const auto v = numbers(p, 3);
            scene.text.settextstyle(v[0], v[1], v[2]);
        }
        break;
    case '@':
        // Two MegaNums for x and y take four characters, and the rest of the command is the text.
        if (draw && p.size() >= 4) {
            const auto v = numbers(p, 2);
            scene.text.outtextxy(v[0], v[1], p.substr(4));
        }
        break;
    case 'T':
        if (draw)
            scene.text.outtext(p);
        break;
    case 'c':
        d.setcolor(numbers(p, 1)[0]);
        break;
    case 'W':
        d.setwritemode(numbers(p, 1)[0]);
        break;
    case 'm': {
        const auto v = numbers(p, 2);
        d.moveto(v[0], v[1]);
        break;
    }
    case 'a': {
        const auto v = numbers(p, 2);
        d.setpalette(v[0], v[1]);
        break;
    }
    case 'Q': {
        const auto v = numbers(p, 16);
        std::array<uint8_t, 16> entries {};
        for (size_t i = 0; i < 16; ++i)
            entries[i] = static_cast<uint8_t>(v[i] & 0xFF);
        d.setallpalette(entries);
        break;
    }
    case '=': {
        const auto v = numbers(p, 4);
        // The user line pattern is a four-digit base-36 number: the high pair times 1296 (36
        // squared) plus the low pair.
        d.setlinestyle(v[0], static_cast<uint16_t>(v[1] * 1296 + v[2]), v[3]);
        break;
    }
    case 'S': {
        const auto v = numbers(p, 2);
        d.setfillstyle(v[0], v[1]);
        break;
    }
    case 's': {
        const auto v = numbers(p, 9);
        tavo::graphics::FillPattern pattern {};
        for (size_t i = 0; i < 8; ++i)
            pattern[i] = static_cast<uint8_t>(v[i] & 0xFF);
        d.setfillpattern(pattern, v[8]);
        break;
    }
    case 'v': {
        const auto v = numbers(p, 4);
        // An all-zero viewport switches drawing off instead of setting a viewport.
        if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) {
            scene.drawing = false;
        } else {
            scene.drawing = true;
            d.setviewport(v[0], v[1], v[2], v[3], true);
        }
        break;
    }
    case 'E':
        if (draw)
            d.clearviewport();
        break;
    case 'X':
        if (draw) {
            const auto v = numbers(p, 2);
            // A pixel is drawn in the current colour, since the command carries no colour.
            d.putpixel(v[0], v[1], d.getcolor());
        }
        break;
    case 'L':
        if (draw) {
            const auto v = numbers(p, 4);
            d.line(v[0], v[1], v[2], v[3]);
        }
        break;
    case 'R':
        if (draw) {
            const auto v = numbers(p, 4);
            d.rectangle(v[0], v[1], v[2], v[3]);
        }
        break;
    case 'B':
        if (draw) {
            const auto v = numbers(p, 4);
            d.bar(v[0], v[1], v[2], v[3]);
        }
        break;
    case 'C':
        if (draw) {
            const auto v = numbers(p, 3);
            d.circle(v[0], v[1], v[2]);
        }
        break;
    case 'O':
    case 'V':
        if (draw) {
            const auto v = numbers(p, 6);
            d.ellipse(v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        break;
    case 'o':
        if (draw) {
            const auto v = numbers(p, 4);
            d.fillellipse(v[0], v[1], v[2], v[3]);
        }
        break;
    case 'A':
        if (draw) {
            const auto v = numbers(p, 5);
            d.arc(v[0], v[1], v[2], v[3], v[4]);
        }
        break;
    case 'I':
        if (draw) {
            const auto v = numbers(p, 5);
            d.pieslice(v[0], v[1], v[2], v[3], v[4]);
        }
        break;
    case 'i':
        if (draw) {
            const auto v = numbers(p, 6);
            d.sector(v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        break;
    // Draws a cubic Bezier as n straight segments, with n limited to 1-128. Each point at t=i/n is
    // (p1·n³ + c·i·n² + b·i²·n + a·i³)/n³ in integers. For n=2 with only p4=8, x is (0+0+0+8)/8 =
    // 1. The last segment ends exactly on p4.
    case 'Z':
        if (draw) {
            const auto v = numbers(p, 9);
            long long n = v[8];
            if (n < 1)
                break;
            if (n > 128)
                n = 128;
            auto coeffs = [](int p1, int p2, int p3, int p4, long long& a, long long& b, long long& c) {
                c = static_cast<int16_t>(3 * (p2 - p1));
                b = static_cast<int16_t>(3 * (p1 + p3 - 2 * p2));
                a = static_cast<int16_t>(3 * (p2 - p3) + p4 - p1);
            };
            long long ax, bx, cx, ay, by, cy;
            coeffs(v[0], v[2], v[4], v[6], ax, bx, cx);
            coeffs(v[1], v[3], v[5], v[7], ay, by, cy);
            d.moveto(v[0], v[1]);
            for (long long i = 1; i < n; ++i) {
                const int32_t x
                    = static_cast<int32_t>(((v[0] * n + cx * i) * n + bx * i * i) * n + ax * i * i * i);
                const int32_t y
                    = static_cast<int32_t>(((v[1] * n + cy * i) * n + by * i * i) * n + ay * i * i * i);
                const int32_t n3 = static_cast<int32_t>(n * n * n);
                d.lineto(x / n3, y / n3);
            }
            d.lineto(v[6], v[7]);
        }
        break;
    // 'P' draws a closed outline, 'p' a filled polygon and 'l' an open polyline. A count of zero
    // or less draws nothing.
    case 'P':
    case 'p':
    case 'l':
        if (draw) {
            const std::vector<Point> points = point_list(p, letter == 'P');
            if (points.empty())
                break;
            if (letter == 'p')
                d.fillpoly(points);
            else
                d.drawpoly(points);
        }
        break;
    case 'F':
        if (draw) {
            // The third number is the border colour, and the fill is skipped when the seed pixel
            // already has that colour.
            const auto v = numbers(p, 3);
            if (d.getpixel(v[0], v[1]) != v[2])
                d.floodfill(v[0], v[1], v[2]);
        }
        break;
    default:
        break;
    }
}

// Splits a file into commands: lines starting with "!", commands after "|",
// a backslash at a line's end continuing it and a backslash before "|", "!"
// or "\" escaping that character.
std::vector<std::string> commands_of(const std::string& file)
{
    std::vector<std::string> commands;
    size_t at = 0;
    while (at < file.size()) {
        size_t end = file.find('\n', at);
        if (end == std::string::npos)
            end = file.size();
        std::string line = file.substr(at, end - at);
        at = end + 1;
        // Removes the CR of DOS line endings before checking for continuation or escapes.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Joined continuation lines.
        while (!line.empty() && line.back() == '\\' && at < file.size()) {
            line.pop_back();
            size_t next_end = file.find('\n', at);
            if (next_end == std::string::npos)
                next_end = file.size();
            std::string next = file.substr(at, next_end - at);
            at = next_end + 1;
            while (!next.empty() && next.back() == '\r')
                next.pop_back();
            line += next;
        }
        // Only lines starting with '!' hold commands, and any other line is skipped.
        if (line.empty() || line[0] != '!')
            continue;
        std::string current;
        bool open = false;
        // Text before the first '|' is dropped, and each later '|' ends the previous command. For
        // example, "!|c0F|L00001010" gives "c0F" and "L00001010".
        for (size_t i = 1; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\\' && i + 1 < line.size()
                && (line[i + 1] == '|' || line[i + 1] == '!' || line[i + 1] == '\\')) {
                current += line[++i];
            } else if (c == '|') {
                if (open)
                    commands.push_back(current);
                current.clear();
                open = true;
            } else {
                current += c;
            }
        }
        if (open)
            commands.push_back(current);
    }
    return commands;
}

bool write_png(const std::string& path, const Device& device)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error, and the file is closed before failing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    // The image is 8-bit paletted, so each row of the visible page is written as it is, one
    // palette index per byte. The sixteen PNG colours are the device's current EGA entries.
    png_set_IHDR(png, info, tavo::graphics::kWidth, tavo::graphics::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 16> colours {};
    for (size_t i = 0; i < 16; ++i) {
        const auto rgb = tavo::platform::ega_rgb(device.getpalette()[i]);
        colours[i] = png_color { rgb.r, rgb.g, rgb.b };
    }
    png_set_PLTE(png, info, colours.data(), 16);
    png_write_info(png, info);
    const auto& page = device.visible();
    for (int y = 0; y < tavo::graphics::kHeight; ++y)
        png_write_row(png, const_cast<png_bytep>(page.row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ripdraw OUT_DIR FILE.RIP...\n");
        return 2;
    }
    const std::string out_dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A Ctrl-Z ends the stream.
        const std::string content = file.substr(0, file.find('\x1a'));
        auto scene = std::make_unique<Scene>();
        scene->device.initgraph();
        register_fonts(scene->text);
        // Font registration is done before this point, so the reported drawing time covers only
        // the commands and any tracing.
        const auto draw_start = std::chrono::steady_clock::now();
        // RIPDRAW_TRACE=1 lists each command with the pixels it changed.
        const bool trace = std::getenv("RIPDRAW_TRACE") != nullptr;
        for (const std::string& command : commands_of(content)) {
            if (!trace) {
                execute(*scene, command);
                continue;
            }
            // Keeps a copy of the active page so that the pixels the command changed can be
            // counted afterwards.
            const auto before = scene->device.active().pixels;
            execute(*scene, command);
            long changed = 0;
            for (size_t p = 0; p < before.size(); ++p)
                changed += before[p] != scene->device.active().pixels[p] ? 1 : 0;
            const char* watch = std::getenv("RIPDRAW_WATCH");
            if (watch == nullptr) {
                std::printf("%-24s %ld\n", command.c_str(), changed);
                continue;
            }
            // RIPDRAW_WATCH=x,y lists only commands that change that pixel.
            const int wx = std::atoi(watch);
            const char* comma = std::strchr(watch, ',');
            const int wy = comma != nullptr ? std::atoi(comma + 1) : 0;
            // The pixel index assumes 640 pixels per row. A position beyond the page fails the
            // size check and prints nothing.
            const size_t at = static_cast<size_t>(wy) * 640 + static_cast<size_t>(wx);
            if (at < before.size() && before[at] != scene->device.active().pixels[at])
                std::printf(
                    "%-24s %d -> %d\n", command.c_str(), before[at], scene->device.active().pixels[at]);
        }
        // The output name is the base name without its extension, so "art/LOGO.RIP" becomes
        // OUT_DIR/LOGO.png.
        std::string name = argv[i];
        const size_t slash = name.find_last_of('/');
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos)
            name = name.substr(0, dot);
        const auto png_start = std::chrono::steady_clock::now();
        if (!write_png(out_dir + "/" + name + ".png", scene->device))
            std::fprintf(stderr, "%s: cannot write\n", name.c_str());
        // RIPDRAW_TIME=1 reports the drawing and PNG writing times per file.
        if (std::getenv("RIPDRAW_TIME") != nullptr) {
            const auto end = std::chrono::steady_clock::now();
            std::printf("%s %.3f ms drawing %.3f ms png\n", name.c_str(),
                std::chrono::duration<double, std::milli>(png_start - draw_start).count(),
                std::chrono::duration<double, std::milli>(end - png_start).count());
        }
    }
    return 0;
}
