// A rig for the icon, clipboard and drawing-state tests: the graphics device
// and text window in graphics mode over an in-memory DOS file layer with an
// icon directory and a program directory, and icon files built here from
// pixel pictures, independently of the code under test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/page_reading.h"
#include "graphics/rip_fonts.h"
#include "graphics/text_screen.h"
#include "graphics/text_window.h"
#include "interactive/drawing_state.h"
#include "interactive/icons_clipboard.h"
#include "platform/virtual_clock.h"
#include "storage/memory_file_system.h"

namespace tavo::interactive::test {

inline constexpr const char* kIconDir = "ICONS\\";
inline constexpr const char* kProgramDir = "PROG\\";
// Where the run's private directory is made; its work files are in
// RUN/TAVO-1.
inline constexpr const char* kRunDir = "RUN";
inline constexpr const char* kParkPath = "RUN\\TAVO-1\\TAVO$CLX.$AV";

// An icon file's bytes: header, rows of planes 3, 2, 1, 0, trailing 0.
inline std::vector<uint8_t> icon_bytes(int width, int height, const std::function<int(int, int)>& colour)
{
    const int plane = (width - 1) / 8 + 1;
    std::vector<uint8_t> bytes { static_cast<uint8_t>((width - 1) & 0xFF),
        static_cast<uint8_t>((width - 1) >> 8), static_cast<uint8_t>((height - 1) & 0xFF),
        static_cast<uint8_t>((height - 1) >> 8) };
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row(static_cast<size_t>(4 * plane), 0);
        for (int x = 0; x < width; ++x) {
            const int c = colour(x, y);
            for (int p = 0; p < 4; ++p) {
                if ((c >> (3 - p)) & 1)
                    row[static_cast<size_t>(p * plane + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// A picture that tells every pixel of a small icon apart from its
// neighbours and from the blank screen.
inline int pattern_colour(int x, int y)
{
    return 1 + (x * 3 + y * 5) % 15;
}

struct IconsRig {
    core::Settings settings;
    core::DisplayState display;
    platform::VirtualClock clock;
    graphics::Device device;
    graphics::TextDrawer text { device };
    graphics::TextScreen text_screen;
    graphics::TextWindow window { device.pages(), text_screen, display, settings, clock };
    graphics::NoRipFontServices font_services;
    core::Notices notices;
    graphics::RipFonts fonts { text, font_services, notices };
    DrawingState drawing { device, text, fonts, window };
    storage::testing::MemoryFileSystem files;
    storage::WorkFiles work_files { files, { kRunDir } };
    IconsClipboard icons { device, window, drawing, files, work_files, settings, display };

    IconsRig()
    {
        settings.icon_dir = kIconDir;
        settings.program_dir = kProgramDir;
        files.add_directory(kIconDir);
        files.add_directory(kProgramDir);
        files.add_directory(kRunDir);
        display.graphics_active = true;
        display.drawing_enabled = true;
        display.graphics_bottom = 349;
        // Keep the text cursor out of pixel comparisons.
        display.cursor_suppressed = true;
        device.initgraph();
        window.textwin_set_font(2);
        window.textwin_reset();
    }

    void add_file(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        auto file = files.open(path, platform::OpenMode::create, platform::Share::deny_none);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->write(bytes), static_cast<long>(bytes.size()));
    }
    void add_icon(const std::string& path, int width, int height,
        const std::function<int(int, int)>& colour = pattern_colour)
    {
        add_file(path, icon_bytes(width, height, colour));
    }

    int at(int x, int y, int page = 0) const { return device.pages()[static_cast<size_t>(page)].get(x, y); }
    // Paints a rectangle of page 0 with the pattern, (x0, y0) its origin.
    void paint(int x0, int y0, int width, int height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                device.pages()[0].set(x0 + x, y0 + y, static_cast<uint8_t>(pattern_colour(x, y)));
    }
    // Whether the rectangle of a page at (x0, y0) shows colour(x, y).
    ::testing::AssertionResult shows(int x0, int y0, int width, int height,
        const std::function<int(int, int)>& colour = pattern_colour, int page = 0) const
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x0 + x, y0 + y, page) != colour(x, y))
                    return ::testing::AssertionFailure()
                        << "pixel (" << x0 + x << ", " << y0 + y << ") of page " << page << " is "
                        << at(x0 + x, y0 + y, page) << ", not " << colour(x, y);
        return ::testing::AssertionSuccess();
    }
    // Pixels of page 0 inside the rectangle that are not colour 0.
    int count_set(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += at(x, y) != 0 ? 1 : 0;
        return n;
    }
};

class IconsTest : public ::testing::Test {
protected:
    std::unique_ptr<IconsRig> rig_store = std::make_unique<IconsRig>();
    IconsRig& rig = *rig_store;
};

} // namespace tavo::interactive::test
