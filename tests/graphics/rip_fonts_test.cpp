/*
 * Tests how RIP font numbers 1 to 10 are mapped to CHR files and selected on a TextDrawer. A font
 * whose file is present is chosen quietly. Font 0 and numbers outside the table go straight to the
 * default font. A missing font triggers one extraction attempt and one warning with music for the
 * whole run. The fixture draws on a Device with an in-memory file system under FONTS, and
 * RecordingServices stands in for both the extraction service and the notices, counting calls and
 * keeping their texts.
 */
#include "graphics/rip_fonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "graphics/text/chr_builder.h"
#include "graphics/text/memory_files.h"

namespace tavo::graphics {
namespace {

    using testing::build_chr;
    using testing::l_shape_font;
    using testing::MemoryFileSystem;

    // Implements both interfaces RipFonts takes, so one object records extraction attempts, music
    // and notice boxes.
    class RecordingServices : public RipFontServices, public core::Notices {
    public:
        bool fonts_extract() override
        {
            ++extractions;
            // With no extract function set, the attempt still counts but reports failure.
            return extract ? extract() : false;
        }
        void play_music(std::string_view music) override { music_played.emplace_back(music); }
        void notice_box(std::string_view text, int length) override
        {
            notices.emplace_back(text);
            notice_lengths.push_back(length);
        }

        std::function<bool()> extract;
        int extractions = 0;
        std::vector<std::string> music_played;
        std::vector<std::string> notices;
        std::vector<int> notice_lengths;
    };

    class RipFontsTest : public ::testing::Test {
    protected:
        RipFontsTest() { device->initgraph(); }

        // Builds an L-shaped CHR font named after the table entry and stores it as FONTS\NAME.CHR.
        void add_font_file(int font)
        {
            const std::string name(rip_font_name(font));
            files.add("FONTS\\" + name + ".CHR", build_chr(l_shape_font(name)));
        }

        // Member order matters: text refers to device and files, and fonts refers to text and
        // services, so each must be built before the ones that use it.
        std::unique_ptr<Device> device = std::make_unique<Device>();
        MemoryFileSystem files;
        TextDrawer text { *device, &files };
        RecordingServices services;
        RipFonts fonts { text, services, services };

        void SetUp() override { text.set_font_dir("FONTS"); }
    };

    TEST(RipFontTable, NamesByNumber)
    {
        const char* expected[]
            = { "TRIP", "LITT", "SANS", "GOTH", "SCRI", "SIMP", "TSCR", "LCOM", "EURO", "BOLD" };
        for (int font = 1; font <= 10; ++font)
            EXPECT_EQ(rip_font_name(font), expected[font - 1]);
        // Numbers outside 1 to 10 give an empty name.
        EXPECT_TRUE(rip_font_name(0).empty());
        EXPECT_TRUE(rip_font_name(11).empty());
        EXPECT_TRUE(rip_font_name(-1).empty());
    }

    TEST_F(RipFontsTest, PresentFontIsSelectedQuietly)
    {
        add_font_file(4);
        fonts.set_rip_font(4, kVertDir, 2);
        const TextSettings s = text.gettextsettings();
        EXPECT_EQ(s.font, 4);
        EXPECT_EQ(s.direction, kVertDir);
        EXPECT_EQ(s.charsize, 2);
        EXPECT_EQ(fonts.rip_font(), 4);
        EXPECT_EQ(services.extractions, 0);
        EXPECT_TRUE(services.notices.empty());
    }

    TEST_F(RipFontsTest, FontZeroNeverChecksOrWarns)
    {
        fonts.set_rip_font(0, kHorizDir, 3);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        EXPECT_EQ(text.gettextsettings().charsize, 3);
        EXPECT_EQ(services.extractions, 0);
        EXPECT_FALSE(fonts.font_warning_shown());
        // Font 0 opens no file at all.
        EXPECT_TRUE(files.opened.empty());
    }

    TEST_F(RipFontsTest, SizesAreKeptWithinOneToTen)
    {
        add_font_file(1);
        struct Case {
            int font;
            int size;
            int expected;
        };
        // Sizes are clamped to 1..10 for the default font and for a table font alike: 0 and -3
        // become 1, 15 becomes 10.
        const Case cases[] = { { 0, 0, 1 }, { 0, 15, 10 }, { 1, 0, 1 }, { 1, 15, 10 }, { 1, -3, 1 } };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.font) + " size " + std::to_string(c.size));
            fonts.set_rip_font(c.font, kHorizDir, c.size);
            EXPECT_EQ(text.gettextsettings().font, c.font);
            EXPECT_EQ(text.gettextsettings().charsize, c.expected);
        }
    }

    TEST_F(RipFontsTest, MissingFontWarnsOnceAndFallsBack)
    {
        // Font 3 is SANS and no file exists, so extraction is tried once and the warning is shown.
        fonts.set_rip_font(3, kVertDir, 4);
        EXPECT_EQ(fonts.rip_font(), 3);
        // The requested number is remembered, but the drawer falls back to the default font at
        // size 1, keeping the direction.
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        EXPECT_EQ(text.gettextsettings().charsize, 1);
        EXPECT_EQ(text.gettextsettings().direction, kVertDir);
        EXPECT_EQ(services.extractions, 1);
        ASSERT_EQ(services.notices.size(), 1u);
        EXPECT_EQ(services.notices[0], "Warning!  RIP font file SANS.CHR not found.");
        EXPECT_EQ(services.notice_lengths[0], 75);
        ASSERT_EQ(services.music_played.size(), 1u);
        EXPECT_EQ(services.music_played[0], "T120O1MNL8GEGC");
        EXPECT_TRUE(fonts.font_warning_shown());

        // A second missing font in the same run: no extraction, no warning.
        fonts.set_rip_font(7, kHorizDir, 2);
        EXPECT_EQ(fonts.rip_font(), 7);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        EXPECT_EQ(services.extractions, 1);
        EXPECT_EQ(services.notices.size(), 1u);
        EXPECT_EQ(services.music_played.size(), 1u);
    }

    TEST_F(RipFontsTest, ExtractedFontsAreUsedAtOnce)
    {
        // Extraction writes every font file, so the lookup that follows finds font 3 at once and
        // no warning is given.
        services.extract = [this] {
            for (int font = 1; font <= 10; ++font)
                add_font_file(font);
            return true;
        };
        fonts.set_rip_font(3, kHorizDir, 4);
        EXPECT_EQ(services.extractions, 1);
        EXPECT_EQ(text.gettextsettings().font, 3);
        EXPECT_EQ(text.gettextsettings().charsize, 4);
        EXPECT_TRUE(services.notices.empty());

        fonts.set_rip_font(9, kHorizDir, 1);
        EXPECT_EQ(text.gettextsettings().font, 9);
        // Font 9's file is already there, so no second extraction runs.
        EXPECT_EQ(services.extractions, 1);
    }

    TEST_F(RipFontsTest, ExtractionThatRegistersTheFontsMarksThemPreloaded)
    {
        services.extract = [this] {
            for (int font = 1; font <= 10; ++font)
                text.registerfarbgifont(build_chr(l_shape_font(std::string(rip_font_name(font)))));
            // Fonts registered on the drawer, together with the preloaded flag, let the font be
            // used without any file.
            fonts.set_fonts_preloaded(true);
            return true;
        };
        fonts.set_rip_font(5, kHorizDir, 6);
        EXPECT_EQ(text.gettextsettings().font, 5);
        EXPECT_EQ(text.gettextsettings().charsize, 6);
        EXPECT_TRUE(services.notices.empty());
    }

    TEST_F(RipFontsTest, ExtractionIsTriedOnlyOnce)
    {
        services.extract = [this] {
            // Only font 3 reaches the file system, so LCOM, font 8, is still missing after the
            // single extraction.
            add_font_file(3); // the archive held only one of them
            return true;
        };
        fonts.set_rip_font(8, kHorizDir, 4);
        EXPECT_EQ(services.extractions, 1);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        ASSERT_EQ(services.notices.size(), 1u);
        EXPECT_EQ(services.notices[0], "Warning!  RIP font file LCOM.CHR not found.");

        fonts.set_rip_font(3, kHorizDir, 4);
        EXPECT_EQ(text.gettextsettings().font, 3);
        // Font 2 is missing too, but the one extraction and the one warning are already spent.
        fonts.set_rip_font(2, kHorizDir, 4);
        EXPECT_EQ(services.extractions, 1);
        EXPECT_EQ(services.notices.size(), 1u);
    }

    TEST_F(RipFontsTest, PreloadedFontsAreNeitherLookedUpNorChecked)
    {
        text.registerfarbgifont(build_chr(l_shape_font("TRIP")));
        // With fonts preloaded the file system is not consulted, and selection succeeds only for
        // fonts registered on the drawer.
        fonts.set_fonts_preloaded(true);
        fonts.set_rip_font(1, kHorizDir, 4);
        EXPECT_EQ(text.gettextsettings().font, 1);
        // A font the device lacks falls back, unchecked.
        fonts.set_rip_font(2, kHorizDir, 4);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        EXPECT_EQ(services.extractions, 0);
        EXPECT_TRUE(services.notices.empty());
    }

    TEST_F(RipFontsTest, NumbersBeyondTheTableFallBackSilently)
    {
        // Font 11 has no name, so there is nothing to look up: default font at size 1, no
        // extraction, no notice, yet rip_font() reports 11.
        fonts.set_rip_font(11, kHorizDir, 5);
        EXPECT_EQ(fonts.rip_font(), 11);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        EXPECT_EQ(text.gettextsettings().charsize, 1);
        EXPECT_EQ(services.extractions, 0);
        EXPECT_TRUE(services.notices.empty());
    }

    TEST_F(RipFontsTest, PlaceholderServicesStillWarnOnlyOnce)
    {
        NoRipFontServices none;
        core::Notices no_notices;
        // With the placeholder services, the warning state is still set after the first missing
        // font.
        RipFonts quiet(text, none, no_notices);
        quiet.set_rip_font(6, kHorizDir, 3);
        EXPECT_EQ(text.gettextsettings().font, kDefaultFont);
        EXPECT_TRUE(quiet.font_warning_shown());
    }

} // namespace
} // namespace tavo::graphics
