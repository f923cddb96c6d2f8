// Fills seeded inside stroked text: a fill bounded by the text's colour that
// would leave the text's box fills the nearest enclosed part of the text
// instead, or nothing, so that a seed landing just beside one of our letters
// cannot flood the scene. Fills that stay in the box, fills seeded outside
// every box and fills bounded by another colour are left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/device/letter_fill.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/plain_region.h"
#include "graphics/text/chr_builder.h"

namespace tavo::graphics {
namespace {

    constexpr int kBackground = 1;
    constexpr int kInk = 14;
    constexpr int kFillColour = 4;

    using Pixels = std::vector<uint8_t>;
    using Region = std::vector<bool>;

    size_t index_of(int x, int y)
    {
        return static_cast<size_t>(y) * kWidth + x;
    }

    using test::plain_region;

    class LetterFillTest : public ::testing::Test {
    protected:
        LetterFillTest() { device->initgraph(); }

        // A blue screen with the text in yellow at (x, y), top-justified.
        void draw_scene(int x, int y, const std::string& word)
        {
            device->cleardevice();
            device->setfillstyle(kSolidFill, kBackground);
            device->bar(0, 0, kMaxX, kMaxY);
            device->setcolor(kInk);
            text.outtextxy(x, y, word);
            device->setfillstyle(kSolidFill, kFillColour);
        }

        Pixels snapshot() const
        {
            const auto& pixels = device->pages()[0].pixels;
            return Pixels(pixels.begin(), pixels.end());
        }

        static Bounds ink_box(const Pixels& page)
        {
            Bounds box { kWidth, kHeight, -1, -1 };
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (page[index_of(x, y)] != kInk)
                        continue;
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
            }
            return box;
        }

        // The pixels that changed since `before`, as a region.
        Region changed_since(const Pixels& before) const
        {
            const Pixels now = snapshot();
            Region changed(now.size(), false);
            for (size_t i = 0; i < now.size(); ++i)
                changed[i] = now[i] != before[i];
            return changed;
        }

        std::unique_ptr<Device> device = std::make_unique<Device>();
        TextDrawer text { *device };
    };

    // ------------------------------------------------------------ BOLD word

    std::vector<uint8_t> read_bold()
    {
        const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "data"
            / "fonts" / "BOLD.CHR";
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    class BoldWordFillTest : public LetterFillTest {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(text.registerfarbgifont(read_bold()), 10);
            text.settextstyle(10, kHorizDir, 4);
        }
    };

    enum class Seed { interior, ink, left_of_letter, above_letter, between_letters, far_above };

    struct SeedCase {
        Seed kind;
        int letter;
        int x;
        int y;
    };

    // Seeds found on the drawn word rather than written down, so that the
    // cases follow the font: for every letter its largest enclosed part, its
    // first ink pixel, the pixel just left of its ink and just above it; the
    // middle of every gap between letters; one seed far above the word.
    std::vector<SeedCase> seeds_on(const Pixels& page, const Bounds& box, const std::vector<int>& pens)
    {
        const Region outside = plain_region(page, 0, 0, kInk);
        const auto enclosed
            = [&](int x, int y) { return page[index_of(x, y)] != kInk && !outside[index_of(x, y)]; };
        const int mid_y = (box.top + box.bottom) / 2;
        std::vector<SeedCase> cases;
        std::vector<std::pair<int, int>> ink_span; // leftmost and rightmost ink on mid_y per letter
        for (size_t k = 0; k + 1 < pens.size(); ++k) {
            const int letter = static_cast<int>(k);
            Region seen(page.size(), false);
            size_t best_size = 0;
            std::pair<int, int> best {};
            bool ink_taken = false;
            int top_ink_x = -1;
            int top_ink_y = kHeight;
            for (int y = box.top; y <= box.bottom; ++y) {
                for (int x = pens[k]; x < pens[k + 1]; ++x) {
                    if (page[index_of(x, y)] == kInk) {
                        if (!ink_taken)
                            cases.push_back({ Seed::ink, letter, x, y });
                        ink_taken = true;
                        if (y < top_ink_y) {
                            top_ink_y = y;
                            top_ink_x = x;
                        }
                        continue;
                    }
                    if (!enclosed(x, y) || seen[index_of(x, y)])
                        continue;
                    const Region part = plain_region(page, x, y, kInk);
                    const size_t size = static_cast<size_t>(std::count(part.begin(), part.end(), true));
                    for (size_t i = 0; i < part.size(); ++i)
                        seen[i] = seen[i] || part[i];
                    if (size > best_size) {
                        best_size = size;
                        best = { x, y };
                    }
                }
            }
            if (best_size > 0)
                cases.push_back({ Seed::interior, letter, best.first, best.second });
            cases.push_back({ Seed::above_letter, letter, top_ink_x, top_ink_y - 1 });
            int left = -1;
            int right = -1;
            for (int x = pens[k]; x < pens[k + 1]; ++x) {
                if (page[index_of(x, mid_y)] == kInk) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            }
            ink_span.emplace_back(left, right);
            if (left > 0)
                cases.push_back({ Seed::left_of_letter, letter, left - 1, mid_y });
        }
        for (size_t k = 0; k + 1 < ink_span.size(); ++k) {
            const int x = (ink_span[k].second + ink_span[k + 1].first) / 2;
            if (ink_span[k].second >= 0 && !enclosed(x, mid_y) && page[index_of(x, mid_y)] != kInk)
                cases.push_back({ Seed::between_letters, static_cast<int>(k), x, mid_y });
        }
        cases.push_back({ Seed::far_above, 0, (box.left + box.right) / 2, box.top - 20 });
        return cases;
    }

    const char* name_of(Seed kind)
    {
        switch (kind) {
        case Seed::interior:
            return "interior";
        case Seed::ink:
            return "on the ink";
        case Seed::left_of_letter:
            return "just left of the letter";
        case Seed::above_letter:
            return "just above the letter";
        case Seed::between_letters:
            return "between letters";
        case Seed::far_above:
            return "far above the word";
        }
        return "?";
    }

    TEST_F(BoldWordFillTest, NoFillSeededInTheWordLeavesItsBoxAndInteriorsFillAsBefore)
    {
        const std::string word = "BOLD";
        const int x0 = 200;
        const int y0 = 150;
        std::vector<int> pens { x0 };
        for (size_t k = 1; k <= word.size(); ++k)
            pens.push_back(x0 + text.textwidth(word.substr(0, k)));
        draw_scene(x0, y0, word);
        const Pixels scene = snapshot();
        const Bounds box = ink_box(scene);
        ASSERT_LT(box.left, box.right);
        const std::vector<SeedCase> cases = seeds_on(scene, box, pens);
        // Every letter of the hollow font encloses its body; every gap is open.
        EXPECT_EQ(std::count_if(
                      cases.begin(), cases.end(), [](const SeedCase& c) { return c.kind == Seed::interior; }),
            4);
        EXPECT_EQ(std::count_if(cases.begin(), cases.end(),
                      [](const SeedCase& c) { return c.kind == Seed::between_letters; }),
            3);

        for (const SeedCase& c : cases) {
            SCOPED_TRACE(::testing::Message()
                << name_of(c.kind) << ", letter " << word[static_cast<size_t>(c.letter)] << " at " << c.x
                << "," << c.y);
            draw_scene(x0, y0, word);
            device->floodfill(c.x, c.y, kInk);
            const Region changed = changed_since(scene);

            if (c.kind == Seed::far_above) {
                // Outside every box: the fill covers the background as ever.
                EXPECT_EQ(changed, plain_region(scene, c.x, c.y, kInk));
                continue;
            }
            int escaped = 0;
            int filled = 0;
            int nearest = kWidth * kWidth;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (!changed[index_of(x, y)])
                        continue;
                    ++filled;
                    escaped += box.holds(x, y) ? 0 : 1;
                    nearest = std::min(nearest, (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y));
                }
            }
            EXPECT_EQ(escaped, 0);
            switch (c.kind) {
            case Seed::interior:
                EXPECT_GT(filled, 0);
                EXPECT_EQ(changed, plain_region(scene, c.x, c.y, kInk));
                break;
            case Seed::ink:
                EXPECT_EQ(filled, 0);
                break;
            default:
                // Nothing, or one whole enclosed part of the text within reach.
                if (filled > 0) {
                    EXPECT_LE(nearest, kLetterFillReach * kLetterFillReach);
                    const auto first = std::find(changed.begin(), changed.end(), true) - changed.begin();
                    EXPECT_EQ(changed,
                        plain_region(
                            scene, static_cast<int>(first % kWidth), static_cast<int>(first / kWidth), kInk));
                }
                break;
            }
        }
    }

    // ---------------------------------------------------- rings of a test font

    // "A" a square ring of 7 x 7 pixels (interior 5 x 5) advancing 10 pixels,
    // "B" the same ring advancing 22: at character size 4 each font unit is a
    // pixel. Drawn top-justified at (100, 100), the baseline is row 110.
    testing::TestFont ring_font()
    {
        const std::vector<testing::TestStroke> ring
            = { { false, 0, 0 }, { true, 6, 0 }, { true, 6, 6 }, { true, 0, 6 }, { true, 0, 0 } };
        testing::TestFont font;
        font.name = "RING";
        font.first_char = 'A';
        font.org_to_cap = 10;
        font.org_to_dec = -2;
        font.glyphs = { { 10, ring }, { 22, ring } };
        return font;
    }

    class RingFillTest : public LetterFillTest {
    protected:
        void SetUp() override
        {
            const int number = text.registerfarbgifont(testing::build_chr(ring_font()));
            ASSERT_GT(number, 0);
            text.settextstyle(number, kHorizDir, 4);
        }
    };

    TEST_F(RingFillTest, AFillThatWouldLeaveTheBoxTakesTheNearestEnclosedPartWithinReachOrNothing)
    {
        // "AA": rings at columns 100-106 and 110-116, rows 104-110; their
        // interiors are columns 101-105 and 111-115, rows 105-109. "BA":
        // rings at 100-106 and 122-128. Expected: the interior seeded at the
        // given pixel, the whole background, or nothing.
        enum class Fills { interior, background, nothing };
        struct Case {
            const char* what;
            const char* word;
            int x;
            int y;
            int border;
            Fills fills;
            int interior_x; // a pixel of the interior expected to fill
        };
        const Case cases[] = {
            { "inside the first ring", "AA", 103, 107, kInk, Fills::interior, 103 },
            { "two from the first interior, four from the second", "AA", 107, 107, kInk, Fills::interior,
                103 },
            { "two from the second interior, four from the first", "AA", 109, 107, kInk, Fills::interior,
                113 },
            { "three above the first interior", "AA", 103, 102, kInk, Fills::interior, 103 },
            { "in the box, five above the interior", "AA", 103, 100, kInk, Fills::nothing, 0 },
            { "above the box and its margin", "AA", 103, 99, kInk, Fills::background, 0 },
            { "in a wide gap, eight from either ring", "BA", 114, 107, kInk, Fills::nothing, 0 },
            { "bounded by a colour the text is not drawn in", "AA", 108, 107, 7, Fills::background, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            draw_scene(100, 100, c.word);
            const Pixels scene = snapshot();
            ASSERT_EQ(scene[index_of(100, 104)], kInk);
            device->floodfill(c.x, c.y, c.border);
            const Region changed = changed_since(scene);
            switch (c.fills) {
            case Fills::interior:
                EXPECT_EQ(changed, plain_region(scene, c.interior_x, 107, kInk));
                break;
            case Fills::background:
                EXPECT_EQ(changed, plain_region(scene, c.x, c.y, c.border));
                break;
            case Fills::nothing:
                EXPECT_EQ(std::count(changed.begin(), changed.end(), true), 0);
                break;
            }
        }
    }

    TEST_F(RingFillTest, TheRuleHoldsInsideAViewportAndForVerticalText)
    {
        // A viewport moves the text and the seeds alike; vertical text turns
        // the rings a quarter, which leaves them rings.
        device->setviewport(40, 30, 600, 300, true);
        draw_scene(60, 70, "AA");
        const Pixels scene = snapshot();
        // Screen columns 100-106, rows 104-110 for the first ring.
        ASSERT_EQ(scene[index_of(100, 104)], kInk);
        device->floodfill(107 - 40, 107 - 30, kInk);
        EXPECT_EQ(changed_since(scene), plain_region(scene, 103, 107, kInk));

        device->setviewport(0, 0, kMaxX, kMaxY, true);
        text.settextstyle(text.gettextsettings().font, kVertDir, 4);
        draw_scene(300, 200, "AA");
        const Pixels upright = snapshot();
        const Bounds box = ink_box(upright);
        ASSERT_EQ(box.right - box.left, 6);
        // Just right of the rings, half way along the first one.
        device->floodfill(box.right + 2, box.bottom - 3, kInk);
        const Region changed = changed_since(upright);
        EXPECT_GT(std::count(changed.begin(), changed.end(), true), 0);
        EXPECT_EQ(changed, plain_region(upright, box.right - 3, box.bottom - 3, kInk));
    }

    TEST_F(RingFillTest, BoxesAreForgottenWithTheTextAndStayFewWhateverIsDrawn)
    {
        struct Case {
            const char* what;
            void (*erase)(Device&);
            int boxes_left;
        };
        const Case cases[] = {
            { "screen cleared", [](Device& d) { d.cleardevice(); }, 0 },
            { "viewport over the text cleared",
                [](Device& d) {
                    d.setviewport(90, 90, 200, 200, true);
                    d.clearviewport();
                },
                0 },
            { "viewport elsewhere cleared",
                [](Device& d) {
                    d.setviewport(300, 0, 400, 50, true);
                    d.clearviewport();
                },
                1 },
            { "defaults restored", [](Device& d) { d.graphdefaults(); }, 0 },
            { "bar over the whole text", [](Device& d) { d.bar(90, 90, 130, 120); }, 0 },
            { "bar over part of the text", [](Device& d) { d.bar(90, 90, 105, 120); }, 1 },
            { "other page cleared",
                [](Device& d) {
                    d.setactivepage(1);
                    d.cleardevice();
                    d.setactivepage(0);
                },
                1 },
            { "image copied over the text",
                [](Device& d) {
                    const std::vector<uint8_t> image = d.getimage(300, 0, 340, 30);
                    d.putimage(90, 90, image, PutOp::copy);
                },
                0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            device->setviewport(0, 0, kMaxX, kMaxY, true);
            draw_scene(100, 100, "AA");
            ASSERT_EQ(device->text_boxes().size(), 1);
            c.erase(*device);
            EXPECT_EQ(device->text_boxes().size(), c.boxes_left);
        }

        // Rings drawn again by lines after the text was painted over are no
        // text: a fill between them floods as any fill does.
        device->setviewport(0, 0, kMaxX, kMaxY, true);
        draw_scene(100, 100, "AA");
        device->setfillstyle(kSolidFill, kBackground);
        device->bar(90, 90, 130, 120);
        device->setcolor(kInk);
        device->rectangle(100, 104, 106, 110);
        device->rectangle(110, 104, 116, 110);
        device->setfillstyle(kSolidFill, kFillColour);
        const Pixels lines = snapshot();
        device->floodfill(108, 107, kInk);
        EXPECT_EQ(changed_since(lines), plain_region(lines, 108, 107, kInk));

        // However many texts are drawn, only the last few are kept, and the
        // last one still guards its fills.
        draw_scene(100, 100, "AA");
        for (int i = 0; i < 3 * kMaxTextBoxes; ++i)
            text.outtextxy(10 + (i % 20) * 30, 200 + (i / 20) * 20, "A");
        EXPECT_EQ(device->text_boxes().size(), kMaxTextBoxes);
        const Pixels many = snapshot();
        device->floodfill(10 + 7, 200 + 4 * 20 + 7, kInk); // beside the last "A"
        const Region changed = changed_since(many);
        EXPECT_EQ(changed, plain_region(many, 10 + 3, 200 + 4 * 20 + 7, kInk));
        // The first text's box gave way: a fill beside it floods.
        device->floodfill(107, 107, kInk);
        EXPECT_EQ(many[index_of(300, 20)], kBackground);
        EXPECT_EQ(device->pages()[0].get(300, 20), kFillColour);
    }

} // namespace
} // namespace tavo::graphics
