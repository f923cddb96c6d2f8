// Button styles and button drawing on a real graphics device, with small
// fakes for the clipboard and the region table, and the real drawing state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/page_reading.h"
#include "graphics/text/chr_builder.h"
#include "interactive/button_parts.h"
#include "interactive/buttons.h"
#include "interactive/drawing_state.h"
#include "platform/virtual_clock.h"
#include "storage/cache_rig.h"

namespace tavo::interactive {
namespace {

    using graphics::test::page_count_set;
    using graphics::test::page_picture;
    using graphics::test::pixel_at;
    using W = ButtonStyle::Word;

    // Builds a 16-bit mask with only bit n set, the form in which the tests write the style's flag
    // words. It is meant for n from 0 to 15, since the cast cuts away any higher bit.
    constexpr uint16_t bit(int n)
    {
        return static_cast<uint16_t>(1u << n);
    }

    // Icons are solid blocks of kIconColour of the reported size; the
    // clipboard holds a real image of the screen.
    constexpr int kIconColour = 9;

    // Stands in for icon loading and the clipboard while drawing on the fixture's real device.
    // Icon faces and pasted stamps therefore show up as real pixels that tests can probe, and
    // every load and paste is recorded for later checks.
    class FakeIcons final : public IconsAndClipboard {
    public:
        explicit FakeIcons(graphics::Device& device)
            : m_device(device)
        {
        }
        // Paints an inclusive block from (x, y) to (x + w1, y + h1), so the default extents 19 and
        // 9 give 20 by 10 pixels; the icon test reads its corners at (30,40) and (49,49). The name
        // is recorded exactly as Buttons passed it, so rewriting of the extension can be checked.
        void icon_load(int x, int y, int, int, std::string_view name) override
        {
            loaded.emplace_back(name);
            for (int dy = 0; dy <= w1_h1[1]; ++dy)
                for (int dx = 0; dx <= w1_h1[0]; ++dx)
                    m_device.putpixel(x + dx, y + dy, kIconColour);
        }
        // Reports one less than the painted width, matching the inclusive loop in icon_load.
        int icon_w1() const override { return w1_h1[0]; }
        int icon_h1() const override { return w1_h1[1]; }
        // Captures the real screen between inclusive corners, so width and height are x1 - x0 + 1
        // and y1 - y0 + 1: a capture from 18 to 61 is 44 wide.
        void clipboard_get(int x0, int y0, int x1, int y1, bool) override
        {
            image = m_device.getimage(x0, y0, x1, y1);
            width = x1 - x0 + 1;
            height = y1 - y0 + 1;
        }
        // Every paste is recorded, but pixels are only put once something has been captured, so a
        // paste before any capture leaves the screen untouched. The mode is handed on unchanged as
        // the put operation.
        void clipboard_put(int x, int y, int mode) override
        {
            pastes.push_back({ x, y });
            if (width > 0)
                m_device.putimage(x, y, image, static_cast<graphics::PutOp>(mode));
        }
        int clip_width() const override { return width; }
        int clip_height() const override { return height; }

        // Inclusive extents returned by icon_w1 and icon_h1; a test may change them before
        // drawing.
        std::array<int, 2> w1_h1 { 19, 9 };
        std::vector<std::string> loaded;
        std::vector<graphics::Point> pastes;
        std::vector<uint8_t> image;
        int width = 0;
        int height = 0;

    private:
        graphics::Device& m_device;
    };

    // Records each region registration together with the text that the cache held under the passed
    // key at that moment, so later rewrites of that record cannot change what a test sees.
    // Registration always reports 1.
    class FakeRegions final : public RegionTable {
    public:
        struct Added {
            RegionRecord region;
            ButtonStyle style;
            uint8_t key;
            int flags;
            std::string text; // the key's record up to its NUL, when added
        };
        explicit FakeRegions(storage::Cache& cache)
            : m_cache(cache)
        {
        }
        // Copies the record up to its first NUL, or the whole view when there is none; a missing
        // record leaves the text empty instead of failing.
        int region_add(const RegionRecord& region, const ButtonStyle& style, uint8_t key, int flags) override
        {
            const storage::CacheView view = m_cache.cache_get(key);
            std::string text;
            if (view)
                text.assign(view.chars(), std::find(view.chars(), view.chars() + view.size(), '\0'));
            added.push_back({ region, style, key, flags, text });
            return 1;
        }

        std::vector<Added> added;

    private:
        storage::Cache& m_cache;
    };

    // The real drawing state, counting how often it is saved and restored.
    class CountingDrawingState final : public DrawingStateKeeper {
    public:
        // Wraps a real DrawingState built on its own window, fonts, settings and clock, and counts
        // each save and restore before passing it on, so tests can demand that every draw path
        // restores as often as it saves.
        CountingDrawingState(graphics::Device& device, graphics::TextDrawer& text, CurrentButtonStyle& styles)
            : m_window(device.pages(), m_text_screen, m_display, m_settings, m_clock)
            , m_fonts(text, m_font_services, m_notices)
            , m_real(device, text, m_fonts, m_window)
        {
            // Ties the real drawing state to the current style of the Buttons under test; the
            // fixture passes buttons itself as the style source.
            m_real.set_button_style(styles);
        }
        void drawing_state_save(DrawingStateRecord& record, bool keep_font) override
        {
            ++saves;
            m_real.drawing_state_save(record, keep_font);
        }
        void drawing_state_restore(const DrawingStateRecord& record, int flags) override
        {
            ++restores;
            m_real.drawing_state_restore(record, flags);
        }

        int saves = 0;
        int restores = 0;

    private:
        // Declaration order matters here: every member handed by reference to m_window, m_fonts
        // and m_real is declared above it and so is constructed first. Moving one below its user
        // would pass an unconstructed object.
        core::Settings m_settings;
        core::DisplayState m_display;
        platform::VirtualClock m_clock;
        graphics::TextScreen m_text_screen;
        graphics::TextWindow m_window;
        graphics::NoRipFontServices m_font_services;
        core::Notices m_notices;
        graphics::RipFonts m_fonts;
        DrawingState m_real;
    };

    // Counts the two callbacks Buttons makes, so tests can check that the text cursor is hidden
    // once per draw and that the command buffer is refreshed.
    class CountingLinks final : public ButtonLinks {
    public:
        void text_cursor_hide() override { ++cursor_hides; }
        void cmdbuf_refresh() override { ++refreshes; }
        int cursor_hides = 0;
        int refreshes = 0;
    };

    // Stands in for variable expansion: it records each text handed to it, replaces the first
    // "$NAME$" with "Bob" and always returns a value. A test can then tell which text was expanded
    // and see the result in the drawn label.
    class NameExpander final : public graphics::RipTextExpander {
    public:
        std::optional<std::string> expand_in_place(std::string_view text) override
        {
            seen.emplace_back(text);
            std::string out(text);
            const std::size_t at = out.find("$NAME$");
            if (at != std::string::npos)
                out.replace(at, 6, "Bob");
            return out;
        }
        std::vector<std::string> seen;
    };

    // Defaulted equality lets whole vectors of pixels be compared with one EXPECT_EQ.
    struct Pixel {
        int x;
        int y;
        bool operator==(const Pixel&) const = default;
    };

    // Scans row by row from the top, left to right within a row, so two scans of the same set of
    // points come out in the same order and compare equal as vectors.
    std::vector<Pixel> pixels_of(const graphics::Device& device, int colour)
    {
        std::vector<Pixel> found;
        for (int y = 0; y < graphics::kHeight; ++y)
            for (int x = 0; x < graphics::kWidth; ++x)
                if (pixel_at(device, x, y) == colour)
                    found.push_back({ x, y });
        return found;
    }

    // One real device and text drawer are shared by Buttons, the fakes and the real drawing state,
    // so everything a test draws lands on one screen. Members are built in declaration order,
    // which is why keeper, taking buttons as its style source, comes after buttons.
    class ButtonsTest : public ::testing::Test {
    protected:
        ButtonsTest()
        {
            // The device is brought up before anything can draw on it, and then the four
            // collaborators are handed to Buttons.
            device->initgraph();
            buttons.set_icons(icons);
            buttons.set_regions(regions);
            buttons.set_drawing_state(keeper);
            buttons.set_links(links);
        }

        // A style as the style command would deliver it, flags already
        // joined: every colour distinct so a picture tells them apart.
        static ButtonStyle style_with(uint16_t flags, uint16_t flags2 = 0)
        {
            // Words not set here keep a default ButtonStyle's values, so the bevel size and the
            // other words stay at their defaults unless a test sets them.
            ButtonStyle s;
            s[W::flags] = flags;
            s[W::flags2] = flags2;
            s[W::orientation] = 2;
            s[W::label_color] = 14;
            s[W::shadow_color] = 4;
            s[W::bright_color] = 15;
            s[W::dark_color] = 8;
            s[W::surface_color] = 1;
            s[W::underline_color] = 12;
            s[W::corner_color] = 7;
            return s;
        }

        // Writes straight into the current style and skips button_style_set, so the flag words are
        // used exactly as given, with no joining of halves or masking.
        void use_style(const ButtonStyle& s) { buttons.current_style() = s; }

        // Font 1 as a small stroked font of three letters, "A" to "C".
        static void register_stroked_font(graphics::TextDrawer& drawer)
        {
            // Registers a built stroked font on the given drawer; text_alone does the same on its
            // own drawer, so both draw font 1 alike.
            drawer.registerfarbgifont(graphics::testing::build_chr(graphics::testing::l_shape_font("TRIP")));
        }

        // Where a label drawn by itself at (x, y) lands, in the label colour.
        std::vector<Pixel> text_alone(
            int x, int y, std::string_view label, int colour = 14, int font = 0, int size = 1)
        {
            // The reference label is drawn on a separate, freshly initialised device, left and top
            // justified with the same style, so the pixels returned are exactly where the label
            // lands at (x, y) with nothing else on screen. Callers pass 4 for shadows and 12 for
            // marked letters.
            auto other = std::make_unique<graphics::Device>();
            other->initgraph();
            graphics::TextDrawer other_text(*other);
            if (font != 0)
                register_stroked_font(other_text);
            other_text.settextstyle(font, graphics::kHorizDir, size);
            other_text.settextjustify(graphics::kLeftText, graphics::kTopText);
            other->setcolor(colour);
            other_text.outtextxy(x, y, label);
            return pixels_of(*other, colour);
        }

        std::unique_ptr<graphics::Device> device = std::make_unique<graphics::Device>();
        graphics::TextDrawer text { *device };
        storage::testing::CacheRig rig;
        core::DisplayState display;
        Buttons buttons { *device, text, rig.cache, display };
        FakeIcons icons { *device };
        FakeRegions regions { rig.cache };
        // Takes buttons as its style source, so it must stay declared after buttons.
        CountingDrawingState keeper { *device, text, buttons };
        CountingLinks links;
    };

    // ---- style command and the small parts ----

    TEST(ButtonStyleSet, JoinsTheFlagHalvesCountsTheGroupAndMasksFlags2)
    {
        // Each case gives the two flag halves, the group and flags2 as the style command delivers
        // them, followed by the words expected after button_style_set.
        struct Case {
            int16_t flags_high;
            int16_t flags_low;
            int16_t group;
            int16_t flags2;
            uint16_t flags_expected;
            uint16_t group_expected;
            uint16_t flags2_expected;
        };
        // The cases show the joining rule: flags = high × 1296 + low, so 50 and 36 give 64836, and
        // 51 and 0 give 66096, which wraps to 560 in 16 bits. The group is stored one higher (35
        // becomes 36, 0 becomes 1). flags2 keeps 0x001F, but 0xC009 loses its top bits and becomes
        // 0x0009.
        const Case cases[] = {
            { 0, 0, 0, 0, 0, 1, 0 },
            { 0, 1024, 35, 1, 0x0400, 36, 1 },
            { 1, 0, 0, 0x001F, 1296, 1, 0x001F },
            { 50, 36, 2, 0, 50 * 1296 + 36, 3, 0 },
            { 51, 0, 0, 0, (51 * 1296) % 65536, 1, 0 }, // 16 bits wrap
            { 0, 0, 0, static_cast<int16_t>(0xC009), 0, 1, 0x0009 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.flags_high << "/" << c.flags_low);
            storage::testing::CacheRig rig;
            auto device = std::make_unique<graphics::Device>();
            graphics::TextDrawer text(*device);
            core::DisplayState display;
            Buttons buttons(*device, text, rig.cache, display);
            // Filling every word with 100 + i makes each one distinct, so the loop below can tell
            // that untouched words are copied in place rather than shifted or cleared.
            std::array<int16_t, kStyleWords> values {};
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = static_cast<int16_t>(100 + i);
            values[W::flags] = c.flags_high;
            values[W::flags_low] = c.flags_low;
            values[W::group] = c.group;
            values[W::flags2] = c.flags2;
            buttons.button_style_set(values);

            const ButtonStyle& s = buttons.current_style();
            EXPECT_EQ(s[W::flags], c.flags_expected);
            EXPECT_EQ(s[W::group], c.group_expected);
            EXPECT_EQ(s[W::flags2], c.flags2_expected);
            // The low half also stays in its own word as given, besides being joined into flags.
            EXPECT_EQ(s[W::flags_low], static_cast<uint16_t>(c.flags_low));
            for (const W other : { W::width, W::bevel_size, W::corner_color, W::reserved2 })
                EXPECT_EQ(s[other], values[other]);

            // Clearing must return the style to a default-constructed one, compared byte for byte,
            // not merely zero the words set above.
            buttons.button_style_clear();
            EXPECT_EQ(buttons.current_style().to_bytes(), ButtonStyle {}.to_bytes());
        }
    }

    TEST(ButtonParts, ChiselInsetsFollowTheFaceHeight)
    {
        struct Case {
            int height;
            int horizontal;
            int vertical;
        };
        // The heights probe both sides of each step. Below 12, and for negative heights, the
        // insets are 1 and 1. They rise step by step to 13 and 9 from 300 on, and 32767 falls back
        // to 1 and 1 like the negatives.
        const Case cases[] = { { -1, 1, 1 }, { -32768, 1, 1 }, { 0, 1, 1 }, { 11, 1, 1 }, { 12, 3, 2 },
            { 24, 3, 2 }, { 25, 4, 3 }, { 39, 4, 3 }, { 40, 6, 5 }, { 74, 6, 5 }, { 75, 7, 5 }, { 149, 7, 5 },
            { 150, 8, 6 }, { 199, 8, 6 }, { 200, 10, 7 }, { 249, 10, 7 }, { 250, 11, 8 }, { 299, 11, 8 },
            { 300, 13, 9 }, { 32766, 13, 9 }, { 32767, 1, 1 } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.height);
            const ChiselInset inset = chisel_inset(c.height);
            EXPECT_EQ(inset.horizontal, c.horizontal);
            EXPECT_EQ(inset.vertical, c.vertical);
        }
    }

    TEST(ButtonParts, DescenderAllowanceCountsOnlyTheSixDescenders)
    {
        struct Case {
            const char* text;
            int font;
            int size;
            int allowance;
        };
        // The allowance is the metrics' bottom less their base, counted only when the label holds
        // a descending letter. "gap" in font 0 size 1 gives 7 - 6 = 1, while "ABC" gives 0.
        const Case cases[] = {
            { "ABC", 0, 1, 0 },
            { "gap", 0, 1, 1 }, // 7 - 6
            { "Quit", 0, 2, 2 }, // 15 - 13
            { "q", 4, 4, 7 }, // 39 - 32
            { "Jump", 1, 1, 4 }, // the p, not the J
            { "GJPY", 0, 1, 0 }, // capitals other than Q do not descend
            { "\xE7\xF0\x80", 0, 1, 0 }, // nor does anything from 128 up
            { "y", 9, 10, 3 - 219 }, // wrapped bytes: the label goes lower
            { "y", 10, 10, 11 - 239 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(descender_allowance(c.text, label_metrics(c.font, c.size)), c.allowance);
        }
    }

    TEST(ButtonParts, BorderDrawsItsRingsOutwardsAndAtLeastOne)
    {
        struct Case {
            int count;
            int rings;
        };
        // A count of zero or below still draws one ring, the same as a count of one.
        const Case cases[] = { { 3, 3 }, { 1, 1 }, { 0, 1 }, { -5, 1 } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.count);
            auto device = std::make_unique<graphics::Device>();
            device->initgraph();
            // Rectangle (20,20)-(30,25) with bright 15, dark 8 and corner 7; each ring lies one
            // pixel further out than the one before.
            border_draw(*device, 20, 20, 30, 25, c.count, 15, 8, 7);
            // Rings are probed out to distance 4, so each case also checks that nothing is drawn
            // beyond its ring count.
            for (int ring = 0; ring < 5; ++ring) {
                SCOPED_TRACE(ring);
                const bool drawn = ring < c.rings;
                // Edges away from the corners, then the four corners.
                EXPECT_EQ(pixel_at(*device, 25, 20 - ring), drawn ? 15 : 0);
                EXPECT_EQ(pixel_at(*device, 20 - ring, 23), drawn ? 15 : 0);
                EXPECT_EQ(pixel_at(*device, 25, 25 + ring), drawn ? 8 : 0);
                EXPECT_EQ(pixel_at(*device, 30 + ring, 23), drawn ? 8 : 0);
                for (const auto& [x, y] :
                    { std::pair { 20 - ring, 20 - ring }, std::pair { 30 + ring, 20 - ring },
                        std::pair { 20 - ring, 25 + ring }, std::pair { 30 + ring, 25 + ring } })
                    EXPECT_EQ(pixel_at(*device, x, y), drawn ? 7 : 0);
            }
        }
    }

    TEST(ButtonParts, TextSplitsIntoIconLabelAndRegionText)
    {
        struct Case {
            const char* text;
            const char* icon;
            const char* label;
            const char* region_text;
        };
        // Text before the first "<>" names the icon and text up to the second "<>" is the label.
        // The region text keeps everything before the third "<>", so "I<>L<>host<>more<>again"
        // keeps "I<>L<>host". Text with no separator is all icon and is kept whole.
        const Case cases[] = {
            { "DOOR.ICN", "DOOR.ICN", "", "DOOR.ICN" },
            { "<>Quit<>Q", "", "Quit", "<>Quit<>Q" },
            { "I<>Label", "I", "Label", "I<>Label" },
            { "I<>L<>host<>more<>again", "I", "L", "I<>L<>host" },
            { "<><><>", "", "", "<><>" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const ButtonText parts = split_button_text(c.text);
            EXPECT_EQ(parts.icon_name, c.icon);
            EXPECT_EQ(parts.label, c.label);
            EXPECT_EQ(region_text_of(c.text), c.region_text);
        }
    }

    // ---- drawing ----

    TEST_F(ButtonsTest, PlainButtonFillsInsideItsCoordinatesAndIsItsRegion)
    {
        // The button is given as (10,10)-(50,30); its face stops one pixel short of that far
        // corner.
        use_style(style_with(bit(8) | bit(10)));
        buttons.button_define(10, 10, 50, 30, 0, 0, "<>OK<>ok");

        // The scan runs one pixel beyond each side of the face. It proves that nothing is drawn
        // outside and that only the surface colour 1 and the label colour 14 appear inside.
        for (int y = 9; y <= 30; ++y) {
            for (int x = 9; x <= 50; ++x) {
                const bool inside = x >= 10 && x <= 49 && y >= 10 && y <= 29;
                if (inside != (pixel_at(*device, x, y) != 0))
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << pixel_at(*device, x, y);
                if (inside && pixel_at(*device, x, y) != 1 && pixel_at(*device, x, y) != 14)
                    ADD_FAILURE() << "face pixel " << x << "," << y << " is " << pixel_at(*device, x, y);
            }
        }
        // The region is the face itself, (10,10)-(49,29), not the coordinates as given.
        ASSERT_EQ(regions.added.size(), 1u);
        const RegionRecord& r = regions.added[0].region;
        EXPECT_EQ((std::array<int, 4> { r.x0, r.y0, r.x1, r.y1 }), (std::array<int, 4> { 10, 10, 49, 29 }));
        // The fake reads the record under this key at registration, so the text check shows that
        // Buttons had already written the region text into the command text record.
        EXPECT_EQ(regions.added[0].key, storage::kKeyCommandText);
        EXPECT_EQ(regions.added[0].text, "<>OK<>ok");
        EXPECT_EQ(regions.added[0].flags, 0);
        // The command buffer is refreshed at least once, and the drawing state is restored as
        // often as it was saved.
        EXPECT_GE(links.refreshes, 1);
        EXPECT_EQ(keeper.saves, keeper.restores);
    }

    TEST_F(ButtonsTest, BevelRingsAreBrightTopLeftDarkBottomRightWithCornersAndSwapWhenSelected)
    {
        // Face (20,20)-(26,23): the coordinates' far corner less one, as
        // for every plain face sized by its coordinates; three rings round
        // it.
        const std::vector<std::string> unselected = {
            "...............",
            ".7FFFFFFFFFFF7.",
            ".F7FFFFFFFFF78.",
            ".FF7FFFFFFF788.",
            ".FFF1111111888.",
            ".FFF1111111888.",
            ".FFF1111111888.",
            ".FFF1111111888.",
            ".FF78888888788.",
            ".F788888888878.",
            ".7888888888887.",
            "...............",
        };
        // Each picture character is a colour in hex, with '.' for 0; the picture spans
        // (16,16)-(30,27), one pixel round the outermost ring. Selecting swaps the bright and dark
        // colours while the corners and face stay the same. The region covers the outer ring,
        // (17,17)-(29,26), with selected set only in the selected pass.
        for (const bool selected : { false, true }) {
            SCOPED_TRACE(selected ? "selected" : "unselected");
            device->cleardevice();
            regions.added.clear();
            // flags2 bit 0 and kButtonSelected are given together only in the selected pass; later
            // tests show that selection needs both.
            ButtonStyle s = style_with(bit(8) | bit(9) | bit(10), selected ? bit(0) : 0);
            s[W::bevel_size] = 3;
            use_style(s);
            buttons.button_define(20, 20, 27, 24, 0, selected ? kButtonSelected : 0, "");

            std::vector<std::string> expected = unselected;
            if (selected) {
                for (std::string& row : expected)
                    for (char& c : row)
                        c = c == 'F' ? '8' : c == '8' ? 'F' : c;
            }
            EXPECT_EQ(page_picture(*device, 16, 16, 30, 27), expected);
            ASSERT_EQ(regions.added.size(), 1u);
            const RegionRecord& r = regions.added[0].region;
            EXPECT_EQ((std::array<int, 5> { r.x0, r.y0, r.x1, r.y1, r.selected }),
                (std::array<int, 5> { 17, 17, 29, 26, selected ? 1 : 0 }));
        }
    }

    TEST_F(ButtonsTest, LabelIsPlacedByOrientationAndJustification)
    {
        // Face (100,100)-(139,119) in font 0 size 1 (top 0, base 6, bottom 7);
        // with a bevel of 3 the button's outer edge is 3 pixels further out.
        struct Case {
            int orientation;
            uint16_t flags2;
            uint16_t flags; // besides plain
            const char* label;
            int x;
            int y;
        };
        const Case cases[] = {
            { 2, 0, 0, "AB", 112, 106 }, // (100 + 139 + 1 - 16) / 2, (100 + 119 - 6 - 0) / 2
            { -1, 0, 0, "AB", 112, 106 }, { 0, 0, 0, "AB", 112, 92 }, // above: 100 - 6 - 2 - 0
            { 0, 0, 0, "gy", 112, 92 }, // descenders alone do not move a label on or above it
            { 0, 0, bit(13), "gy", 112, 91 }, // with the adjustment th is one more
            { 0, 0, bit(13), "AB", 112, 92 },
            { 1, 0, 0, "AB", 76, 107 }, // left: 100 - 16 - 8, (100 + 119 + 2 - 0 - 6) / 2
            { 1, 0, 0, "gy", 76, 108 }, // beside it descenders take it down: (... + 1) / 2
            { 3, 0, 0, "AB", 147, 107 }, // right: 139 + 8
            { 4, 0, 0, "AB", 112, 121 }, // below: 119 + 2 - 0
            { 2, bit(3), 0, "AB", 110, 106 }, // left-justified: outer left + 10
            { 4, bit(4), 0, "AB", 114, 121 }, // right-justified: ends 10 inside 139
            { 2, bit(3), bit(9), "AB", 107, 106 }, // bevelled: 97 + 10, not 100 + 10 + 3
            { 2, bit(4), bit(9), "AB", 117, 106 }, // 142 + 1 - 16 - 10
            { 3, bit(3), 0, "AB", 147, 107 }, // justification only for even places
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(
                testing::Message() << c.orientation << " " << c.label << " " << c.flags2 << " " << c.flags);
            device->cleardevice();
            ButtonStyle s = style_with(bit(8) | c.flags, c.flags2);
            s[W::orientation] = static_cast<uint16_t>(c.orientation);
            s[W::bevel_size] = 3;
            use_style(s);
            // The label text starts with "<>", so no icon is named and the rest is the label; 140
            // and 120 are one past the face.
            buttons.button_define(100, 100, 140, 120, 0, 0, std::string("<>") + c.label);
            // Comparing against the label drawn alone at the expected point checks every label
            // pixel, not just the text position.
            EXPECT_EQ(pixels_of(*device, 14), text_alone(c.x, c.y, c.label));
        }
    }

    TEST_F(ButtonsTest, StrokedLabelsAboveAndBelowAreRaisedByTheGapOverTheirCapitals)
    {
        // Font 1 size 2 (top 6, base 20, bottom 24) on the face
        // (100,100)-(139,119): above and below the text position moves up
        // by top, so the capitals keep their distance from the button;
        // beside it the label sits a row lower than on it.
        register_stroked_font(text);
        // textwidth is measured on the shared drawer with this style set, so each expected x
        // follows the real width of "AB" in font 1 size 2. A width of zero would make every x
        // below meaningless.
        text.settextstyle(1, graphics::kHorizDir, 2);
        const int tw = text.textwidth("AB");
        ASSERT_GT(tw, 0);
        struct Case {
            int orientation;
            int x;
            int y;
        };
        // With top 6 and base 20, above gives y = 100 - 20 - 2 - 6 = 72 and below gives 119 + 2 -
        // 6 = 115. On the face, the capitals are centred between rows 100 and 119.
        const Case cases[] = {
            { 0, (100 + 139 + 1 - tw) / 2, 100 - 20 - 2 - 6 },
            { 4, (100 + 139 + 1 - tw) / 2, 119 + 2 - 6 },
            { 2, (100 + 139 + 1 - tw) / 2, (100 + 119 - 20 - 6) / 2 },
            { 1, 100 - tw - 8, (100 + 119 + 2 - 6 - 20) / 2 },
            { 3, 139 + 8, (100 + 119 + 2 - 6 - 20) / 2 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.orientation);
            device->cleardevice();
            ButtonStyle s = style_with(bit(8));
            s[W::orientation] = static_cast<uint16_t>(c.orientation);
            use_style(s);
            buttons.button_define(100, 100, 140, 120, 0, 0, "<>AB");
            const std::vector<Pixel> drawn = pixels_of(*device, 14);
            // Guards against an empty drawing, which would otherwise match an equally empty
            // reference.
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn, text_alone(c.x, c.y, "AB", 14, 1, 2));
        }
    }

    TEST_F(ButtonsTest, LabelsKeepTheirPlaceAgainstTheFaceInEveryFontAndSize)
    {
        // The rules the label offsets stand for, in every stroked font and
        // size, read against the rows of the label metrics table: on the
        // face the capitals are centred (the odd row below them); beside it
        // they sit one or two rows lower than centred, 8 pixels from the
        // face; above it the baseline stands the gap over the capitals plus
        // 2 rows above the face; below it the capitals begin 2 rows under
        // the face; across, labels are centred with the odd pixel to the
        // right, or justified 10 pixels inside the outer edges. A probe font
        // registered under every font name marks where each label is drawn:
        // "A" is a single dot at its origin, with no ascent, so the dot is
        // the text position itself.
        for (const char* name : graphics::kStrokedFontNames) {
            // The probe is registered under each stroked font name, so fonts 1 to 10 draw "A" as
            // one dot at the text position, while label_metrics still gives each font's own table
            // row. Registration must report a positive result.
            graphics::testing::TestFont probe;
            probe.name = name;
            probe.org_to_cap = 0;
            probe.org_to_dec = -1;
            probe.glyphs = { { 12, { { false, 0, 0 }, { true, 0, 0 } } } };
            ASSERT_GT(text.registerfarbgifont(graphics::testing::build_chr(probe)), 0);
        }
        struct Face {
            int x0;
            int y0;
            int x1; // as given to the button command: one past the face
            int y1;
        };
        struct Placement {
            int orientation;
            uint16_t flags2;
        };
        const Placement placements[]
            = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 2, bit(3) }, { 2, bit(4) } };
        // The two faces are 40 by 21 and 66 by 22, so centring is tried with odd and even spans in
        // both directions. x1 and y1 below are the face's last pixels, one less than given.
        for (const Face face : { Face { 120, 320, 160, 341 }, Face { 121, 321, 187, 343 } }) {
            const int x0 = face.x0;
            const int y0 = face.y0;
            const int x1 = face.x1 - 1;
            const int y1 = face.y1 - 1;
            for (int font = 1; font <= 10; ++font) {
                for (int size = 1; size <= 10; ++size) {
                    const graphics::LabelMetrics m = graphics::label_metrics(font, size);
                    for (const Placement p : placements) {
                        SCOPED_TRACE(testing::Message()
                            << "face " << x0 << "," << y0 << " font " << font << " size " << size
                            << " orientation " << p.orientation << " flags2 " << p.flags2);
                        device->cleardevice();
                        text.settextstyle(font, graphics::kHorizDir, size);
                        // The width of "AA" comes from the probe at this size, so right_gap allows
                        // for the label's full advance rather than just the single dot.
                        const int tw = text.textwidth("AA");
                        ButtonStyle s = style_with(bit(8), p.flags2);
                        s[W::orientation] = static_cast<uint16_t>(p.orientation);
                        use_style(s);
                        buttons.button_define(face.x0, face.y0, face.x1, face.y1, 0, 0, "<>AA");
                        const auto& pixels = device->pages()[0].pixels;
                        // Both dots of "AA" lie on one row and the page is stored row by row, so
                        // the first pixel in the label colour is the leftmost dot, the text
                        // position. Its index splits into x and y by the screen width.
                        const auto dot = std::find(pixels.begin(), pixels.end(), 14);
                        ASSERT_NE(dot, pixels.end());
                        const int x = static_cast<int>(dot - pixels.begin()) % graphics::kWidth;
                        const int y = static_cast<int>(dot - pixels.begin()) / graphics::kWidth;
                        // over_capitals counts rows from the face top to the capitals' top;
                        // under_baseline counts rows from the baseline to the face's last row.
                        // Centred capitals keep the two within one of each other.
                        const int over_capitals = y + m.top - y0;
                        const int under_baseline = y1 - (y + m.base);
                        const int left_gap = x - x0;
                        // Both gaps count whole pixels between the label and the face edges. A
                        // centred label with an odd spare width puts the extra pixel on the right,
                        // so the difference is 0 or 1.
                        const int right_gap = x1 + 1 - (x + tw);
                        // The switch checks each place's own distance from the face. The chain
                        // below then checks the other axis: the row offset beside the face, or
                        // justification and centring across it.
                        switch (p.orientation) {
                        case 0:
                            EXPECT_EQ(y0 - (y + m.base), m.top + 2);
                            break;
                        case 1:
                            EXPECT_EQ(x0 - (x + tw), 8);
                            break;
                        case 3:
                            EXPECT_EQ(x - x1, 8);
                            break;
                        case 4:
                            EXPECT_EQ(y + m.top - y1, 2);
                            break;
                        default:
                            EXPECT_GE(over_capitals - under_baseline, -1);
                            EXPECT_LE(over_capitals - under_baseline, 0);
                            break;
                        }
                        if (p.orientation == 1 || p.orientation == 3) {
                            EXPECT_GE(over_capitals - under_baseline, 1);
                            EXPECT_LE(over_capitals - under_baseline, 2);
                        } else if (p.flags2 == bit(3)) {
                            EXPECT_EQ(left_gap, 10);
                        } else if (p.flags2 == bit(4)) {
                            EXPECT_EQ(right_gap, 10);
                        } else {
                            EXPECT_GE(right_gap - left_gap, 0);
                            EXPECT_LE(right_gap - left_gap, 1);
                        }
                    }
                }
            }
        }
    }

    TEST_F(ButtonsTest, OrientationAboveFourDrawsNoLabel)
    {
        // Any place above 4, including 1295, draws neither the label nor its shadow, while the
        // face is still drawn.
        for (const int orientation : { 5, 6, 1295 }) {
            SCOPED_TRACE(orientation);
            device->cleardevice();
            ButtonStyle s = style_with(bit(8) | bit(5));
            s[W::orientation] = static_cast<uint16_t>(orientation);
            use_style(s);
            buttons.button_define(100, 100, 140, 120, 0, 0, "<>Label");
            EXPECT_TRUE(pixels_of(*device, 14).empty());
            EXPECT_TRUE(pixels_of(*device, 4).empty()); // nor its shadow
            EXPECT_FALSE(pixels_of(*device, 1).empty()); // the face is there
        }
    }

    TEST_F(ButtonsTest, DropShadowSitsOnePixelDownRight)
    {
        use_style(style_with(bit(8) | bit(5)));
        buttons.button_define(100, 100, 140, 120, 0, 0, "<>AB");
        // The shadow is the label drawn at (113,107), one pixel right of and below the label's
        // (112,106). Where the label covers it the label wins, so those pixels are removed from
        // the expected shadow.
        std::vector<Pixel> shadow = text_alone(113, 107, "AB", 4);
        const std::vector<Pixel> label = text_alone(112, 106, "AB");
        std::erase_if(shadow, [&](const Pixel& p) { return std::ranges::find(label, p) != label.end(); });
        EXPECT_EQ(pixels_of(*device, 14), label);
        EXPECT_EQ(pixels_of(*device, 4), shadow);
    }

    TEST_F(ButtonsTest, HotKeyIsMarkedOnlyWhereItOccursWithTheSameCase)
    {
        // Label "Exit" centred on (100,100)-(139,119): x 104 + width of what
        // precedes the letter; the underline two rows below the descenders'
        // row 106 + 7, as wide as the letter's 7 columns of ink.
        struct Case {
            int hot_key;
            std::optional<int> letter_x;
        };
        // 'x' is the second letter, so its x is 104 + 8. 'X' and 'q' do not occur in that case,
        // and 0x2D00 is larger than a byte, so none of these three is marked.
        const Case cases[] = { { 'x', 112 }, { 'E', 104 }, { 'X', std::nullopt }, { 'q', std::nullopt },
            { 0x2D00, std::nullopt } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.hot_key);
            device->cleardevice();
            // Under flags bit 11 and flags2 bit 1, the hot key is marked in the underline colour
            // 12.
            use_style(style_with(bit(8) | bit(11), bit(1)));
            buttons.button_define(100, 100, 140, 120, c.hot_key, 0, "<>Exit");
            const std::vector<Pixel> marked = pixels_of(*device, 12);
            if (!c.letter_x) {
                EXPECT_TRUE(marked.empty());
                continue;
            }
            const char letter[2] = { static_cast<char>(c.hot_key), '\0' };
            std::vector<Pixel> expected = text_alone(*c.letter_x, 106, letter, 12);
            // The underline lies on row 106 + 7 + 2 = 115 and spans the letter's 7 columns.
            for (int x = *c.letter_x; x < *c.letter_x + 7; ++x)
                expected.push_back({ x, 106 + 7 + 2 });
            EXPECT_EQ(marked, expected);
        }
    }

    TEST_F(ButtonsTest, HotKeyUnderlineTakesTheLabelsShadow)
    {
        // "Exit" at (104,106) with its shadow a pixel down and right; the
        // underline of "E" at row 115, columns 104-110, gets one too.
        use_style(style_with(bit(8) | bit(11) | bit(5)));
        buttons.button_define(100, 100, 140, 120, 'E', 0, "<>Exit");
        std::vector<Pixel> underline;
        for (int x = 104; x <= 110; ++x)
            underline.push_back({ x, 115 });
        EXPECT_EQ(pixels_of(*device, 12), underline);
        // The underline's shadow is row 116, columns 105-111, one pixel down and right of it. As
        // in the drop-shadow test, label pixels lying over the shadow are removed from it.
        std::vector<Pixel> shadow = text_alone(105, 107, "Exit", 4);
        for (int x = 105; x <= 111; ++x)
            shadow.push_back({ x, 116 });
        const std::vector<Pixel> label = text_alone(104, 106, "Exit");
        std::erase_if(shadow, [&](const Pixel& p) { return std::ranges::find(label, p) != label.end(); });
        EXPECT_EQ(pixels_of(*device, 4), shadow);
    }

    TEST_F(ButtonsTest, MarkedLettersAreTakenOutOfTheLabelAndDrawnInTheUnderlineColour)
    {
        struct Case {
            const char* label;
            const char* drawn;
            const char* marked;
            int marked_at; // characters before the mark
        };
        // An underscore pair marks the letter between them, a leading tilde marks the rest of the
        // label, and a lone trailing underscore marks nothing. The marker characters themselves
        // are never drawn.
        const Case cases[] = {
            { "E_x_it", "Exit", "x", 1 },
            { "~Yes", "Yes", "Yes", 0 },
            { "No_", "No", "", 2 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            device->cleardevice();
            use_style(style_with(bit(8)));
            RegionRecord r { 100, 100, 140, 120, 0, 0, 0 };
            ButtonStyle s = buttons.current_style();
            // button_draw is called directly, with the face flag, the full flag and the marking
            // flag, on a rectangle taken as the face. Centring still treats 140 as one past the
            // face, as the x below shows.
            buttons.button_draw(
                r, 0, std::string("<>") + c.label, kButtonRectIsFace | kButtonFull | kButtonMarkHotKey, s);
            // Font 0 size 1 is 8 pixels per character, so "Exit" is 32 wide and starts at (240 -
            // 32) / 2 = 104.
            const int width = 8 * static_cast<int>(std::string_view(c.drawn).size());
            const int x = (100 + 139 + 1 - width) / 2;
            std::vector<Pixel> label = text_alone(x, 106, c.drawn);
            const std::vector<Pixel> marked = text_alone(x + 8 * c.marked_at, 106, c.marked, 12);
            // Marked letters are drawn over the label in colour 12, so the label pixels they cover
            // drop out of the expected label.
            std::erase_if(
                label, [&](const Pixel& p) { return std::ranges::find(marked, p) != marked.end(); });
            EXPECT_EQ(pixels_of(*device, 14), label);
            EXPECT_EQ(pixels_of(*device, 12), marked);
        }
    }

    TEST_F(ButtonsTest, LabelWithVariablesIsExpandedForDrawingOnly)
    {
        NameExpander expander;
        buttons.set_text_expander(&expander);
        use_style(style_with(bit(8) | bit(10)));
        const int refreshes_before = links.refreshes;
        buttons.button_define(100, 100, 140, 120, 0, 0, "<>$NAME$<>say $NAME$");

        // Only the label, "$NAME$", is handed to the expander; the host text after the second
        // separator is not.
        ASSERT_EQ(expander.seen.size(), 1u);
        EXPECT_EQ(expander.seen[0], "$NAME$");
        // "Bob" is 3 × 8 = 24 wide, so it starts at (240 - 24) / 2 = 108 on row 106.
        EXPECT_EQ(pixels_of(*device, 14), text_alone((100 + 139 + 1 - 24) / 2, 106, "Bob"));
        EXPECT_GE(links.refreshes, refreshes_before + 2); // after the label and after the region
        ASSERT_EQ(regions.added.size(), 1u);
        // The registered region text is stored as given, with the variable still unexpanded.
        EXPECT_EQ(regions.added[0].text, "<>$NAME$<>say $NAME$");
    }

    TEST_F(ButtonsTest, SelectionNeedsRadioOrCheckBoxAndInvertsAnInvertableFace)
    {
        struct Case {
            const char* name;
            uint16_t flags;
            uint16_t flags2;
            int button_flags;
            int face; // colour of the face
            int selected;
        };
        // 1 ^ 15 = 14 is the surface colour inverted. A region is selected only when
        // kButtonSelected comes with flags2 bit 0 or flags bit 14. Flags bit 1 decides only
        // whether the face is inverted, so a selected button without it keeps colour 1 yet is
        // still registered as selected.
        const Case cases[] = {
            { "check box", bit(8) | bit(1), bit(0), kButtonSelected, 1 ^ 15, 1 },
            { "radio", bit(8) | bit(1) | bit(14), 0, kButtonSelected, 1 ^ 15, 1 },
            { "check box not selected", bit(8) | bit(1), bit(0), 0, 1, 0 },
            { "neither", bit(8) | bit(1), 0, kButtonSelected, 1, 0 },
            { "not invertable", bit(8), bit(0), kButtonSelected, 1, 1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            device->cleardevice();
            regions.added.clear();
            use_style(style_with(c.flags | bit(10), c.flags2));
            buttons.button_define(10, 10, 50, 30, 0, c.button_flags, "");
            EXPECT_EQ(pixel_at(*device, 10, 10), c.face);
            EXPECT_EQ(pixel_at(*device, 49, 29), c.face);
            // The given far corner (50,30) stays black.
            EXPECT_EQ(pixel_at(*device, 50, 30), 0);
            ASSERT_EQ(regions.added.size(), 1u);
            EXPECT_EQ(regions.added[0].region.selected, c.selected);
        }
    }

    TEST_F(ButtonsTest, SelectedInvertableButtonIsItsUnselectedPictureInverted)
    {
        // The inversion alone shows the pressed state: bevel, sunken border
        // and chisel keep their unselected colours underneath it.
        ButtonStyle s = style_with(bit(8) | bit(1) | bit(9) | bit(15) | bit(3) | bit(10), bit(0));
        s[W::bevel_size] = 2;
        use_style(s);
        buttons.button_define(10, 10, 50, 30, 0, 0, "");
        // With a bevel of 2, the picture (8,8)-(51,31) spans exactly the bevelled button, and
        // every pixel in it, black ones included, is expected to flip.
        const std::vector<std::string> unselected = page_picture(*device, 8, 8, 51, 31);

        device->cleardevice();
        regions.added.clear();
        buttons.button_define(10, 10, 50, 30, 0, kButtonSelected, "");
        std::vector<std::string> inverted = unselected;
        for (std::string& row : inverted)
            for (char& c : row) {
                // Each hex character is read back as a colour, with '.' as 0, and the lookup
                // string gives its inverse: 1 becomes 'E', 0 becomes 'F' and 15 becomes '.'.
                const int colour = c == '.' ? 0 : std::stoi(std::string(1, c), nullptr, 16);
                c = "FEDCBA987654321."[colour]; // colour ^ 15
            }
        EXPECT_EQ(page_picture(*device, 8, 8, 51, 31), inverted);
        ASSERT_EQ(regions.added.size(), 1u);
        EXPECT_EQ(regions.added[0].region.selected, 1);
    }

    TEST_F(ButtonsTest, RegionRedrawOfAnInvertableButtonTogglesItsFaceInAbsoluteCoordinates)
    {
        for (const int write_mode : { 0, 1 }) {
            SCOPED_TRACE(write_mode);
            device->cleardevice();
            // The display's write mode differs between the two passes; after each redraw, the
            // device's write mode must still equal it.
            display.rip_write_mode = static_cast<int16_t>(write_mode);
            // The viewport shifts the origin by (100,50), and the button is defined in viewport
            // coordinates.
            device->setviewport(100, 50, 400, 300, true);
            use_style(style_with(bit(8) | bit(1) | bit(10)));
            buttons.button_define(10, 10, 50, 30, 0, 0, "");
            ASSERT_FALSE(regions.added.empty());
            // The region table keeps screen coordinates.
            RegionRecord r = regions.added.back().region;
            // Adding the viewport origin gives the screen rectangle an absolute redraw expects,
            // with the face at (110,60)-(149,79).
            r.x0 = static_cast<int16_t>(r.x0 + 100);
            r.x1 = static_cast<int16_t>(r.x1 + 100);
            r.y0 = static_cast<int16_t>(r.y0 + 50);
            r.y1 = static_cast<int16_t>(r.y1 + 50);
            const std::vector<std::string> drawn = page_picture(*device, 105, 55, 155, 85);
            ButtonStyle s = buttons.current_style();

            // The first absolute redraw inverts the face and leaves the write mode and viewport as
            // they were. The second inverts it back, so the picture matches the one taken before.
            buttons.button_draw(r, 0, "", kButtonAbsolute, s);
            EXPECT_EQ(pixel_at(*device, 110, 60), 1 ^ 15);
            EXPECT_EQ(pixel_at(*device, 149, 79), 1 ^ 15);
            EXPECT_EQ(pixel_at(*device, 150, 79), 0);
            EXPECT_EQ(static_cast<int>(device->getwritemode()), write_mode);
            EXPECT_EQ(device->getviewsettings().left, 100);

            buttons.button_draw(r, 0, "", kButtonAbsolute, s);
            EXPECT_EQ(page_picture(*device, 105, 55, 155, 85), drawn);
            // The full-screen viewport is restored so that the next pass starts from the same
            // state.
            device->setviewport(0, 0, graphics::kMaxX, graphics::kMaxY, true);
        }
    }

    TEST_F(ButtonsTest, AutoStampDrawsTheFirstButtonAndPastesItForTheNext)
    {
        // With flags bit 6, the first button is drawn in full and captured to the clipboard, and
        // later buttons paste that capture.
        ButtonStyle s = style_with(bit(8) | bit(9) | bit(6) | bit(3) | bit(10));
        s[W::bevel_size] = 2;
        use_style(s);
        buttons.button_define(20, 20, 60, 40, 0, 0, "<>One");
        // The stamp holds the bevelled button, not the label.
        EXPECT_EQ(icons.width, 41 + 2 * 2 - 1);
        EXPECT_EQ(icons.height, 21 + 2 * 2 - 1);
        const uint16_t flags = buttons.current_style()[W::flags];
        // After stamping, the flags word holds only bits 0 and 10, and the next define pastes
        // instead of drawing.
        EXPECT_EQ(flags, bit(0) | bit(10)) << std::hex << flags;

        buttons.button_define(200, 100, 240, 120, 0, 0, "");
        // The paste goes to the given top-left corner, and the region spans the clipboard's size
        // from there, whatever far corner was given.
        ASSERT_EQ(icons.pastes.size(), 1u);
        EXPECT_EQ(
            (std::array<int, 2> { icons.pastes[0].x, icons.pastes[0].y }), (std::array<int, 2> { 200, 100 }));
        ASSERT_EQ(regions.added.size(), 2u);
        const RegionRecord& second = regions.added[1].region;
        EXPECT_EQ((std::array<int, 4> { second.x0, second.y0, second.x1, second.y1 }),
            (std::array<int, 4> { 200, 100, 200 + icons.width - 1, 100 + icons.height - 1 }));
        // Same pixels as the first button, label apart.
        for (int y = 18; y <= 42; ++y) {
            for (int x = 18; x <= 62; ++x) {
                const int first = pixel_at(*device, x, y);
                const int pasted = pixel_at(*device, x + 200 - 18, y + 100 - 18);
                if (first != 14 && first != pasted)
                    ADD_FAILURE() << x << "," << y << ": " << first << " vs " << pasted;
            }
        }
    }

    TEST_F(ButtonsTest, IconFaceSetsTheExtentAndAHotIconShowsItsHicWhenSelected)
    {
        struct Case {
            const char* icon;
            uint16_t flags;
            int button_flags;
            const char* loaded;
        };
        // A selected icon with flags bit 12 loads the .HIC file: the extension after the last dot
        // becomes .HIC, or .HIC is appended when there is none, so "A.B.ICN" keeps its first dot.
        // When unselected, or without bit 12, the name is loaded as given.
        const Case cases[] = {
            { "DOOR.ICN", bit(7) | bit(12) | bit(14), kButtonSelected, "DOOR.HIC" },
            { "DOOR", bit(7) | bit(12) | bit(14), kButtonSelected, "DOOR.HIC" },
            { "A.B.ICN", bit(7) | bit(12) | bit(14), kButtonSelected, "A.B.HIC" },
            { "DOOR.ICN", bit(7) | bit(12) | bit(14), 0, "DOOR.ICN" },
            { "DOOR.ICN", bit(7) | bit(14), kButtonSelected, "DOOR.ICN" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.icon << " " << c.button_flags);
            device->cleardevice();
            icons.loaded.clear();
            regions.added.clear();
            // Invertable too: an icon is never inverted.
            use_style(style_with(c.flags | bit(1) | bit(10)));
            // The far corner (31,41) is ignored: the extent comes from the icon, 20 by 10 from
            // (30,40), and the region matches it. An empty label and empty host text follow the
            // name.
            buttons.button_define(30, 40, 31, 41, 0, c.button_flags, std::string(c.icon) + "<><>");
            ASSERT_EQ(icons.loaded.size(), 1u);
            EXPECT_EQ(icons.loaded[0], c.loaded);
            EXPECT_EQ(pixel_at(*device, 30, 40), kIconColour);
            EXPECT_EQ(pixel_at(*device, 49, 49), kIconColour);
            ASSERT_EQ(regions.added.size(), 1u);
            const RegionRecord& r = regions.added[0].region;
            EXPECT_EQ(
                (std::array<int, 4> { r.x0, r.y0, r.x1, r.y1 }), (std::array<int, 4> { 30, 40, 49, 49 }));
        }
    }

    TEST_F(ButtonsTest, RecessSunkenAndChiselFrameTheFace)
    {
        // Recessed, sunken and chiselled face (100,100)-(119,119), height 19:
        // chisel insets 3 and 2; the recess ring lies two pixels outside.
        use_style(style_with(bit(8) | bit(4) | bit(15) | bit(3) | bit(10)));
        buttons.button_define(100, 100, 120, 120, 0, 0, "");
        const struct {
            int x;
            int y;
            int colour;
        } probes[] = {
            // the recess ring: dark top and left, bright bottom and right,
            // the corner colour on all four corners
            { 110, 98, 8 },
            { 98, 110, 8 },
            { 110, 121, 15 },
            { 121, 110, 15 },
            { 98, 98, 7 },
            { 121, 98, 7 },
            { 98, 121, 7 },
            { 121, 121, 7 },
            // the black gap inside it
            { 99, 99, 0 },
            { 120, 110, 0 },
            // the sunken border on the face's edge
            { 110, 100, 8 },
            { 100, 110, 8 },
            { 110, 119, 15 },
            { 119, 110, 15 },
            { 100, 100, 7 },
            { 119, 119, 7 },
            { 119, 100, 7 },
            // the chisel groove (103,102)-(116,117): its outer ring dark
            // above and left, bright below and right, the inner ring the
            // other way round; top and left take the corners they share
            { 103, 102, 8 },
            { 116, 102, 8 },
            { 103, 117, 8 },
            { 115, 116, 8 },
            { 103, 110, 8 },
            { 110, 116, 8 },
            { 104, 103, 15 },
            { 116, 117, 15 },
            { 115, 103, 15 },
            { 104, 116, 15 },
            // the face
            { 110, 110, 1 },
            { 117, 118, 1 },
        };
        for (const auto& p : probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(pixel_at(*device, p.x, p.y), p.colour);
        }
        // The region is the face alone, not the recess ring around it.
        ASSERT_EQ(regions.added.size(), 1u);
        const RegionRecord& r = regions.added[0].region;
        EXPECT_EQ(
            (std::array<int, 4> { r.x0, r.y0, r.x1, r.y1 }), (std::array<int, 4> { 100, 100, 119, 119 }));
    }

    TEST_F(ButtonsTest, DefaultButtonGetsADottedFocusMarkAndBecomesTheDefaultRegion)
    {
        use_style(style_with(bit(8) | bit(10)));
        // The face is (100,100)-(139,119), 19 high.
        buttons.button_define(100, 100, 140, 120, 0, kButtonDefault, "");
        // Face height 19: insets 3 and 2; the dotted rectangle's top row.
        const std::string top = graphics::test::page_row(*device, 102, 103, 137);
        // The row must hold both the dark colour 8 and the surface colour 1 and nothing else,
        // which is what a dotted line over the face leaves.
        EXPECT_NE(top.find('8'), std::string::npos);
        EXPECT_NE(top.find('1'), std::string::npos);
        EXPECT_EQ(top.find_first_not_of("18"), std::string::npos) << top;
        ASSERT_EQ(regions.added.size(), 1u);
        // A default button is registered with kRegionDefault.
        EXPECT_EQ(regions.added[0].flags, kRegionDefault);
    }

    TEST_F(ButtonsTest, StyleWithoutFaceDrawsNothingButStillRegistersAndKeepsTheSettings)
    {
        // The value 7 only selects the button_define pass; the other pass redraws with
        // kButtonAbsolute. Neither flags bit 7 nor bit 8 is set, so no face is drawn in either
        // pass.
        for (const int mode : { 7, kButtonAbsolute }) {
            SCOPED_TRACE(mode);
            regions.added.clear();
            use_style(style_with(bit(9) | bit(3) | bit(15) | bit(10) | bit(5)));
            buttons.current_style()[W::bevel_size] = 4;
            // Unusual device settings are made before drawing, so the checks afterwards show that
            // the viewport, colour, fill, line style and current position are all put back.
            device->setviewport(5, 6, 300, 200, false);
            device->setcolor(3);
            device->setfillstyle(graphics::kSolidFill + 2, 5);
            device->setlinestyle(graphics::kDottedLine, 0xFFFF, 3);
            device->moveto(7, 8);
            if (mode == 7) {
                buttons.button_define(10, 10, 50, 30, 'A', kButtonDefault, "ICON<>Label<>host");
                ASSERT_EQ(regions.added.size(), 1u);
                const RegionRecord& r = regions.added[0].region;
                // Without a face, the region keeps the coordinates as given, (10,10)-(50,30),
                // unshrunk, together with the hot key and the default flag.
                EXPECT_EQ((std::array<int, 6> { r.x0, r.y0, r.x1, r.y1, r.hot_key, regions.added[0].flags }),
                    (std::array<int, 6> { 10, 10, 50, 30, 'A', kRegionDefault }));
            } else {
                RegionRecord r { 10, 10, 50, 30, 0, 0, 0 };
                ButtonStyle s = buttons.current_style();
                buttons.button_draw(r, 0, "ICON<>Label", mode, s);
                EXPECT_EQ(
                    (std::array<int, 4> { r.x0, r.y0, r.x1, r.y1 }), (std::array<int, 4> { 10, 10, 50, 30 }));
            }
            // Not a single pixel may be set on the page.
            EXPECT_EQ(page_count_set(*device), 0);
            const graphics::ViewSettings view = device->getviewsettings();
            EXPECT_EQ(
                (std::array<int, 5> { view.left, view.top, view.right, view.bottom, view.clip ? 1 : 0 }),
                (std::array<int, 5> { 5, 6, 300, 200, 0 }));
            EXPECT_EQ(device->getcolor(), 3);
            EXPECT_EQ(device->getfillsettings().pattern, graphics::kSolidFill + 2);
            EXPECT_EQ(device->getlinesettings().style, graphics::kDottedLine);
            EXPECT_EQ((std::array<int, 2> { device->getx(), device->gety() }), (std::array<int, 2> { 7, 8 }));
            EXPECT_EQ(keeper.saves, keeper.restores);
            device->setviewport(0, 0, graphics::kMaxX, graphics::kMaxY, true);
        }
    }

    TEST_F(ButtonsTest, ButtonTextTakenFromTheCommandRecordSurvivesTheRecordBeingRewritten)
    {
        // The command as the dispatcher collected it, the text a view into
        // the record that the button command rewrites.
        const std::string command = "1U0A0A1E140000<>Go<>run<>rest";
        ASSERT_TRUE(rig.cache.cache_get(storage::kKeyCommandText, command.c_str(), 256));
        const storage::CacheView view = rig.cache.cache_get(storage::kKeyCommandText);
        // The view skips the record's first 14 characters and points into the cache itself, so a
        // rewrite of the record by button_define would land beneath the text being used.
        const std::string_view in_record(view.chars() + 14, command.size() - 14);
        use_style(style_with(bit(8) | bit(10)));
        buttons.button_define(10, 10, 40, 30, 0, 0, in_record);

        ASSERT_EQ(regions.added.size(), 1u);
        // The region text still reads "<>Go<>run", cut before the third separator. The label "Go"
        // is centred on the face (10,10)-(39,29) at x (50 - 16) / 2 = 17 and y (39 - 6) / 2 = 16.
        EXPECT_EQ(regions.added[0].text, "<>Go<>run");
        EXPECT_EQ(pixels_of(*device, 14), text_alone((10 + 39 + 1 - 16) / 2, (10 + 29 - 6) / 2, "Go"));
    }

    TEST_F(ButtonsTest, WildCoordinatesAndBevelsStayOnTheScreenAndInTheRecord)
    {
        struct Case {
            const char* name;
            int bevel; // 0: no bevel flag
            std::array<int, 4> rect;
            std::array<int, 4> region;
            bool face_visible;
        };
        // A bevel of 300 around the face (100,100)-(119,109) gives a region from -200 to 419 and
        // from -200 to 409, past the screen on every side, while the visible face is still drawn.
        // Far corners at 32767 give a face ending at 32766. A button wholly off the screen draws
        // nothing but keeps its negative coordinates.
        const Case cases[] = {
            { "wide bevel", 300, { 100, 100, 120, 110 }, { -200, -200, 419, 409 }, true },
            { "at the 16-bit limit", 0, { 32760, 32760, 32767, 32767 }, { 32760, 32760, 32766, 32766 },
                false },
            { "above and left of the screen", 0, { -50, -50, -10, -10 }, { -50, -50, -11, -11 }, false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            device->cleardevice();
            regions.added.clear();
            ButtonStyle s = style_with(bit(8) | bit(10) | (c.bevel != 0 ? bit(9) : 0));
            s[W::bevel_size] = static_cast<uint16_t>(c.bevel);
            use_style(s);
            buttons.button_define(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 0, 0, "<>Label");
            ASSERT_EQ(regions.added.size(), 1u);
            const RegionRecord& r = regions.added[0].region;
            EXPECT_EQ((std::array<int, 4> { r.x0, r.y0, r.x1, r.y1 }), c.region);
            if (c.face_visible)
                EXPECT_EQ(pixel_at(*device, c.rect[0] + 5, c.rect[1] + 5), 1);
            else
                EXPECT_EQ(page_count_set(*device), 0);
        }
    }

    TEST_F(ButtonsTest, HiddenTextCursorAndBalancedStateOnEveryPath)
    {
        // The four styles cover no face, a plain face, an invertable face and an icon face.
        const uint16_t styles[] = { 0, bit(8), bit(8) | bit(1), bit(7) | bit(10) };
        for (const uint16_t flags : styles) {
            SCOPED_TRACE(flags);
            const int hides = links.cursor_hides;
            const int saves = keeper.saves;
            RegionRecord r { 10, 10, 50, 30, 0, 0, 0 };
            ButtonStyle s = style_with(flags);
            // Whatever the style, one draw hides the text cursor once, saves the drawing state
            // once and restores it the same number of times.
            buttons.button_draw(r, 0, "I<>L", kButtonAbsolute, s);
            EXPECT_EQ(links.cursor_hides, hides + 1);
            EXPECT_EQ(keeper.saves, saves + 1);
            EXPECT_EQ(keeper.restores, keeper.saves);
        }
    }

} // namespace
} // namespace tavo::interactive
