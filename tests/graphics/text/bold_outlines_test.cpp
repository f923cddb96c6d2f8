// The BOLD font (font 10) draws hollow letters that scenes fill afterwards:
// every glyph must be made of closed outlines, and those outlines must still
// enclose something at every character size, or a fill seeded inside a
// letter floods the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"

namespace tavo::graphics {
namespace {

    constexpr int kBoldFont = 10;
    constexpr int kInk = 15;

    std::vector<uint8_t> read_bold()
    {
        const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "data"
            / "fonts" / "BOLD.CHR";
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // The printable ASCII characters and code page 437's accented letters and
    // signs after them.
    std::vector<int> drawn_codes()
    {
        std::vector<int> codes;
        for (int code = '!'; code <= '~'; ++code)
            codes.push_back(code);
        for (int code = 128; code <= 175; ++code)
            codes.push_back(code);
        return codes;
    }

    TEST(BoldOutlines, EveryGlyphIsMadeOfClosedLoops)
    {
        const auto font = parse_chr_font(read_bold());
        ASSERT_TRUE(font);
        for (int code : drawn_codes()) {
            SCOPED_TRACE(code);
            const ChrGlyph* glyph = font->glyph(static_cast<uint8_t>(code));
            ASSERT_NE(glyph, nullptr);
            ASSERT_FALSE(glyph->strokes.empty());
            // A loop opens with a move and must end where that move went.
            const StrokeOp* loop_start = nullptr;
            const StrokeOp* last = nullptr;
            int loops = 0;
            for (const StrokeOp& op : glyph->strokes) {
                if (!op.draw) {
                    if (loop_start != nullptr) {
                        EXPECT_EQ(last->x, loop_start->x);
                        EXPECT_EQ(last->y, loop_start->y);
                    }
                    loop_start = &op;
                    ++loops;
                } else {
                    ASSERT_NE(loop_start, nullptr) << "a draw before the first move";
                }
                last = &op;
            }
            EXPECT_EQ(last->x, loop_start->x);
            EXPECT_EQ(last->y, loop_start->y);
            EXPECT_GE(loops, 1);
        }
    }

    // Each glyph is drawn alone in a cell of a grid with blank margins; a fill
    // from the screen corner then covers everything outside the outlines.
    // Whatever stays blank inside a cell is enclosed by that glyph.
    TEST(BoldOutlines, EveryGlyphEnclosesPixelsAtEverySize)
    {
        auto device = std::make_unique<Device>();
        device->initgraph();
        TextDrawer text(*device);
        ASSERT_EQ(text.registerfarbgifont(read_bold()), kBoldFont);

        for (int size = 1; size <= 10; ++size) {
            SCOPED_TRACE(size);
            text.settextstyle(kBoldFont, kHorizDir, size);
            ASSERT_EQ(text.gettextsettings().font, kBoldFont);
            const SizeFactor f = kStrokedSizeFactors[static_cast<size_t>(size - 1)];
            // Glyphs reach from 5 units left of the pen (an i's diaeresis) to 46
            // right of it; a cell leaves 8 units on the left.
            const int cell_w = 64 * f.num / f.den + 6;
            const int pen_x = 8 * f.num / f.den + 3;
            const int cell_h = 70 * f.num / f.den + 6;
            const int columns = kWidth / cell_w;
            const int rows = kHeight / cell_h;
            ASSERT_GT(columns * rows, 0);

            const std::vector<int> codes = drawn_codes();
            size_t next = 0;
            while (next < codes.size()) {
                device->cleardevice();
                device->setcolor(kInk);
                std::vector<std::pair<int, int>> cells; // (code, cell index)
                for (int cell = 0; cell < columns * rows && next < codes.size(); ++cell, ++next) {
                    const int x = (cell % columns) * cell_w + pen_x;
                    const int y = (cell / columns) * cell_h + 3;
                    text.outtextxy(x, y, std::string(1, static_cast<char>(codes[next])));
                    cells.emplace_back(codes[next], cell);
                }
                device->setfillstyle(kSolidFill, kInk);
                device->floodfill(0, 0, kInk);

                const Page& page = device->pages()[0];
                for (const auto& [glyph_code, cell] : cells) {
                    SCOPED_TRACE(glyph_code);
                    const int left = (cell % columns) * cell_w;
                    const int top = (cell / columns) * cell_h;
                    int enclosed = 0;
                    for (int y = top; y < top + cell_h; ++y)
                        for (int x = left; x < left + cell_w; ++x)
                            enclosed += page.get(x, y) == 0;
                    EXPECT_GT(enclosed, 0) << "the outline lets the fill in";
                }
            }
        }
    }

} // namespace
} // namespace tavo::graphics
