// A text window on fresh pages, a text screen and a clock that only moves
// when a test moves it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/text_window.h"

namespace tavo::graphics::testing {

class ManualClock final : public platform::Clock {
public:
    uint32_t ticks() override { return now; }
    uint64_t milliseconds() override { return static_cast<uint64_t>(now) * 55; }
    void idle(int) override { }
    uint32_t now = 1000;
};

class MockHooks : public TextWindowHooks {
public:
    MOCK_METHOD(void, bell, (), (override));
    MOCK_METHOD(void, page_full, (), (override));
    MOCK_METHOD(void, window_scrolled_up, (), (override));
};

class TextWindowTest : public ::testing::Test {
protected:
    // Pages are big; keep them off the stack.
    std::unique_ptr<std::array<Page, 2>> page_store = std::make_unique<std::array<Page, 2>>();
    std::array<Page, 2>& pages = *page_store;
    TextScreen text_screen;
    core::DisplayState display;
    core::Settings settings;
    ManualClock clock;
    TextWindow window { pages, text_screen, display, settings, clock };

    // What a graphics start leaves: the given font, the whole screen, grey on
    // black, the cursor kept out of the way of pixel comparisons.
    void start_graphics(int font_size = 2)
    {
        display.graphics_active = true;
        display.graphics_bottom = 349;
        display.cursor_suppressed = true;
        display.rip_quiet_until = 0;
        window.textwin_set_wrap_mode(0);
        window.textwin_set_font(font_size);
        window.textwin_reset();
        window.textwin_set_attribute(7);
    }

    // Text mode: the 80 x 25 text screen.
    void start_text_mode()
    {
        display.graphics_active = false;
        window.textwin_set_wrap_mode(0);
        window.textwin_set_font(2);
        window.textwin_reset();
        window.textwin_set_attribute(7);
        window.textwin_clear();
    }

    void put(const std::string& text) { window.textwin_put_string(text); }

    // One text screen row as characters, trailing cells included.
    std::string screen_row(int row, int from = 0, int count = 80) const
    {
        std::string out;
        for (int col = from; col < from + count; ++col) {
            const uint8_t ch = text_screen.character(col, row);
            out += ch == 0 ? '.' : static_cast<char>(ch);
        }
        return out;
    }

    const TextWindowState& state() const { return window.state(); }

    // Whether the cell on a page holds exactly glyph ch in fg on bg.
    bool cell_shows(int page, int col, int row, uint8_t ch, uint8_t fg, uint8_t bg) const
    {
        const CellShape shape = cell_shape(state().font_size);
        auto scratch = std::make_unique<Page>();
        draw_glyph(*scratch, shape, ch, col, row, fg, bg, false);
        for (int y = row * shape.height; y < (row + 1) * shape.height; ++y) {
            for (int x = col * shape.width; x < (col + 1) * shape.width; ++x) {
                if (pages[page].get(x, y) != scratch->get(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Whether every pixel of the cell has one colour.
    bool cell_filled(int page, int col, int row, uint8_t colour) const
    {
        const CellShape shape = cell_shape(state().font_size);
        for (int y = row * shape.height; y < (row + 1) * shape.height; ++y) {
            for (int x = col * shape.width; x < (col + 1) * shape.width; ++x) {
                if (pages[page].get(x, y) != colour) {
                    return false;
                }
            }
        }
        return true;
    }
};

} // namespace tavo::graphics::testing
