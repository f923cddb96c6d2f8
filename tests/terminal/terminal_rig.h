// The terminal on a real text window in text mode (80 x 25 cells of the
// emulated text screen), a virtual clock and scripted keys. The parts built
// elsewhere (RIP interpreter, music, notices, mouse and regions, graphics
// start) are recorders that log each call.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/text_window.h"
#include "platform/scripted_input.h"
#include "platform/virtual_clock.h"
#include "storage/cache_rig.h"
#include "terminal/ansi_handler.h"
#include "terminal/dispatcher.h"
#include "terminal/dispatcher_text_window.h"
#include "terminal/keyboard_input.h"
#include "terminal/paging.h"
#include "terminal/pauses.h"

namespace tavo::terminal::testing {

class Calls final : public RipInterpreter,
                    public MusicPlayer,
                    public GraphicsStarter,
                    public GraphicsLeaver,
                    public core::Notices,
                    public InputNeighbours {
public:
    explicit Calls(core::DisplayState& display)
        : m_display(display)
    {
    }

    std::vector<std::string> log;
    bool right_button = false;
    // Answers region_key; logs every key offered.
    std::function<bool(int32_t)> region_takes = [](int32_t) { return false; };
    // Steps of a pending modal wait left; each run uses one.
    int modal_steps = 0;
    int flushes = 0;
    // Run on every mouse poll and every modal step: what a test wants to
    // see or do while the terminal waits.
    std::function<void()> on_mouse_poll;
    std::function<void()> on_idle;
    // What the music and the front end answer when asked when they are due.
    int music_due_ms = -1;
    int front_end_due = -1;

    void rip_execute(std::string_view command) override { log.push_back("rip " + std::string(command)); }
    void music_play(std::string_view notes) override { log.push_back("music " + std::string(notes)); }
    int ms_until_due() override { return music_due_ms; }
    int front_end_due_ms() override { return front_end_due; }
    void graphics_start() override
    {
        m_display.graphics_active = true;
        log.push_back("graphics_start");
    }
    void leave_graphics() override
    {
        m_display.graphics_active = false;
        log.push_back("leave_graphics");
    }
    void notice_box(std::string_view text, int length) override
    {
        log.push_back("notice_box " + std::string(text) + " " + std::to_string(length));
    }
    void mouse_poll(bool) override
    {
        if (on_mouse_poll) {
            on_mouse_poll();
        }
    }
    bool mouse_right_button() override { return right_button; }
    void flush_open_files() override { ++flushes; }
    bool region_key(int32_t key) override
    {
        log.push_back("region_key " + std::to_string(key));
        return region_takes(key);
    }
    bool modal_callback_run() override
    {
        if (on_idle) {
            on_idle();
        }
        if (modal_steps > 0) {
            --modal_steps;
        }
        return modal_steps > 0;
    }
    void graphics_reset() override { log.push_back("graphics_reset"); }

    bool logged(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

private:
    core::DisplayState& m_display;
};

struct TerminalRig {
    storage::testing::CacheRig cache_rig;
    core::Settings& settings = cache_rig.settings;
    core::DisplayState display;
    core::RunState run;
    platform::VirtualClock clock;
    platform::ScriptedInput input;
    std::unique_ptr<std::array<graphics::Page, 2>> pages = std::make_unique<std::array<graphics::Page, 2>>();
    graphics::TextScreen screen;
    graphics::TextWindow window { *pages, screen, display, settings, clock };
    Calls calls { display };
    Dispatcher dispatcher { settings, display, run, cache_rig.cache };
    KeyboardInput keyboard { input, clock, window, settings, run, display };
    AnsiHandler ansi { dispatcher, window, settings, display, calls };
    Paging paging { dispatcher, window, screen, keyboard, calls, ansi, run, display };
    Pauses pauses { keyboard, paging, run };
    TextWindowOutput output { window };

    explicit TerminalRig(std::string_view keys = {})
        : input(clock, platform::parse_key_script(keys).events)
    {
        DispatcherSinks sinks;
        sinks.text = &output;
        sinks.ansi = &ansi;
        sinks.rip = &calls;
        sinks.music = &calls;
        sinks.pauses = &pauses;
        sinks.graphics = &calls;
        dispatcher.connect(sinks);
        ansi.connect(&calls, &calls);
        keyboard.connect(&calls, &calls);
        window.set_hooks(paging);
        window.textwin_reset();
        dispatcher.dispatcher_line_start();
    }

    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            dispatcher.stream_feed_byte(static_cast<uint8_t>(c));
        }
    }

    // The characters of a screen row (1-based), trailing blanks and NULs cut.
    std::string row_text(int row) const
    {
        std::string text;
        for (int col = 0; col < graphics::TextScreen::kColumns; ++col) {
            const uint8_t ch = screen.character(col, row - 1);
            text += ch == 0 ? ' ' : static_cast<char>(ch);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    uint8_t attribute_at(int col, int row) const { return screen.attribute(col - 1, row - 1); }
    int column() const { return window.textwin_cursor_column(); }
    int row() const { return window.textwin_cursor_row(); }
};

} // namespace tavo::terminal::testing
