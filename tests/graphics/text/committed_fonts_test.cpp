// The stroked fonts the program carries (data/fonts) through the text drawer:
// each one is accepted by the reader, registers under its RIP number and
// stands its capitals on the baseline its header promises.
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

    std::vector<uint8_t> read_font(const char* name)
    {
        // The path is built from this source file's location, three directories up and then into
        // data/fonts.
        const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "data"
            / "fonts" / (std::string(name) + ".CHR");
        std::ifstream in(path, std::ios::binary);
        // A file that fails to open gives an empty vector, which the test then refuses.
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // Lowest lit row of the page, -1 for none.
    int lowest_row(const Page& page)
    {
        // The scan runs from the bottom row upwards, so the first lit pixel found is the lowest.
        for (int y = kHeight - 1; y >= 0; --y) {
            for (int x = 0; x < kWidth; ++x) {
                if (page.get(x, y) != 0)
                    return y;
            }
        }
        return -1;
    }

    TEST(CommittedFonts, RegisterAndStandOnTheirBaseline)
    {
        auto device = std::make_unique<Device>();
        device->initgraph();
        TextDrawer text(*device);
        for (size_t i = 0; i < kStrokedFontNames.size(); ++i) {
            const char* name = kStrokedFontNames[i];
            SCOPED_TRACE(name);
            const auto image = read_font(name);
            ASSERT_FALSE(image.empty());
            const auto font = parse_chr_font(image);
            ASSERT_TRUE(font);
            EXPECT_EQ(font->name, name);
            ASSERT_NE(font->glyph('H'), nullptr);
            // Numbers are handed out in the order of kStrokedFontNames starting at 1, so a failed
            // registration would shift every later font's number.
            ASSERT_EQ(text.registerfarbgifont(image), static_cast<int>(i) + 1);

            for (int size = 1; size <= 10; ++size) {
                SCOPED_TRACE(size);
                text.settextstyle(static_cast<int>(i) + 1, kHorizDir, size);
                ASSERT_EQ(text.gettextsettings().font, static_cast<int>(i) + 1);
                device->cleardevice();
                text.outtextxy(20, 10, "H");
                const SizeFactor f = kStrokedSizeFactors[static_cast<size_t>(size - 1)];
                // "H" is drawn top-justified at row 10, so its base lies the scaled cap height
                // below. For instance, an org_to_cap of 10 under a factor of 3/2 gives 10 + 15 =
                // 25.
                EXPECT_EQ(lowest_row(device->pages()[0]), 10 + font->org_to_cap * f.num / f.den);
                // textheight is that same scaled cap height, with no descender added.
                EXPECT_EQ(text.textheight("H"), font->org_to_cap * f.num / f.den);
                EXPECT_GT(text.textwidth("H"), 0);
            }
        }
    }

} // namespace
} // namespace tavo::graphics
