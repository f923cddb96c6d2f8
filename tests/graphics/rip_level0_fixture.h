// A whole RIP drawing rig on the heap: device, text drawer, text window,
// fonts, graphics start and the level-0 interpreter over shared state and a
// virtual clock, with links that record what reaches the parts outside the
// graphics library.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/graphics_start.h"
#include "graphics/page_reading.h"
#include "graphics/rip_fonts.h"
#include "graphics/rip_level0.h"
#include "graphics/text_screen.h"
#include "graphics/text_window.h"
#include "platform/virtual_clock.h"

namespace tavo::graphics::test {

// Every call that leaves the graphics library, as one line of text.
struct CallLog {
    // Entries stay in the order the calls were made, so tests can check both which calls happened
    // and their sequence.
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    // Counts only entries equal to the whole string. For example, "dialog_context 1" does not
    // match "dialog_context 12", and a call that was never logged gives 0.
    int count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
};

// Logs each outward call of graphics start, including its argument, except video_mode. Its public
// fields let a test set the answers the links give back.
class RecordingStartLinks final : public GraphicsStartLinks {
public:
    explicit RecordingStartLinks(CallLog& log)
        : m_log(log)
    {
    }
    int video_mode() override { return mode; }
    // The request is always logged. The reported mode changes only while mode_settable is true, so
    // a test can clear that flag to leave mode at its old value and still see that the switch was
    // asked for.
    void set_video_mode(int m) override
    {
        m_log.add("set_video_mode " + std::to_string(m));
        if (mode_settable)
            mode = m;
    }
    // Returns driver_answer, which is 0 unless a test changes it.
    int registerfarbgidriver() override
    {
        m_log.add("registerfarbgidriver");
        return driver_answer;
    }
    void dispatcher_line_start() override { m_log.add("dispatcher_line_start"); }
    void dispatch_string(std::string_view text) override
    {
        m_log.add("dispatch_string " + std::string(text));
    }
    void modal_cancel() override { m_log.add("modal_cancel"); }
    void clipboard_forget() override { m_log.add("clipboard_forget"); }
    void dialog_context(int n) override { m_log.add("dialog_context " + std::to_string(n)); }
    void regions_kill(int n) override { m_log.add("regions_kill " + std::to_string(n)); }
    void dialog_result_clear() override { m_log.add("dialog_result_clear"); }
    void button_style_clear() override { m_log.add("button_style_clear"); }
    void mouse_init() override { m_log.add("mouse_init"); }
    void text_screen_save() override { m_log.add("text_screen_save"); }
    void text_screen_restore() override { m_log.add("text_screen_restore"); }

    // This is the mode that video_mode reports until set_video_mode changes it.
    int mode = 3;
    bool mode_settable = true;
    int driver_answer = 0;

private:
    CallLog& m_log;
};

class RecordingRipLinks final : public RipLevel0Links {
public:
    explicit RecordingRipLinks(CallLog& log)
        : m_log(log)
    {
    }
    // Each check is logged and always answers playing, so nothing the interpreter runs is ever
    // stopped by this link.
    core::StreamState abort_check() override
    {
        m_log.add("abort_check");
        return core::StreamState::playing;
    }
    void cmdbuf_reset() override { m_log.add("cmdbuf_reset"); }
    void play_music(std::string_view music) override { m_log.add("play_music " + std::string(music)); }
    // Not logged. Returns intact, which a test can clear to make the interpreter see the memory
    // check fail.
    bool memory_intact() override { return intact; }

    bool intact = true;

private:
    CallLog& m_log;
};

class RecordingNotices final : public core::Notices {
public:
    explicit RecordingNotices(CallLog& log)
        : m_log(log)
    {
    }
    // Logs the text and the length as separate words, so a test can compare them against an exact
    // expected string.
    void notice_box(std::string_view text, int length) override
    {
        m_log.add("notice_box " + std::string(text) + " " + std::to_string(length));
    }

private:
    CallLog& m_log;
};

class RecordingUpperLevels final : public RipUpperLevels {
public:
    explicit RecordingUpperLevels(CallLog& log)
        : m_log(log)
    {
    }
    // Commands for the levels above level 0 are only logged, as the level, the letter and the raw
    // parameter text, and are never drawn.
    void rip_level1(char letter, std::string_view params) override
    {
        m_log.add(std::string("level1 ") + letter + " " + std::string(params));
    }
    void rip_level9(char letter, std::string_view params) override
    {
        m_log.add(std::string("level9 ") + letter + " " + std::string(params));
    }

private:
    CallLog& m_log;
};

// Members are built in declaration order, and most of them take references to members declared
// above them. For example, window needs device, text_screen, display, settings and clock, and
// notices needs log. Reordering these fields would hand a part a reference to an object that is
// not yet built.
struct RipRig {
    core::Settings settings;
    core::RunState run;
    core::DisplayState display;
    platform::VirtualClock clock;
    Device device;
    TextDrawer text { device };
    TextScreen text_screen;
    TextWindow window { device.pages(), text_screen, display, settings, clock };
    CallLog log;
    RecordingNotices notices { log };
    NoRipFontServices font_services;
    RipFonts fonts { text, font_services, notices };
    GraphicsStart start { device, text, window, settings, run, display, clock };
    RipLevel0 rip { device, text, fonts, window, start, settings, display, clock, notices };
    RecordingStartLinks start_links { log };
    RecordingRipLinks rip_links { log };
    RecordingUpperLevels upper { log };

    // The recording links exist only after every part is built, so they are attached here rather
    // than in the member initialisers.
    RipRig()
    {
        start.set_links(start_links);
        start.set_notices(notices);
        rip.set_links(rip_links);
        rip.set_upper_levels(upper);
        // Keep the text cursor out of pixel comparisons.
        display.cursor_suppressed = true;
    }

    // Runs each command of a list.
    void run_commands(std::initializer_list<std::string_view> commands)
    {
        // Each string is one whole command, run in list order.
        for (const std::string_view command : commands)
            rip.rip_execute(command);
    }

    // These read the device's pages through the page_reading helpers, so the results reflect the
    // device state after the commands ran.
    int at(int x, int y) const { return pixel_at(device, x, y); }
    std::string row(int y, int x0, int x1) const { return page_row(device, y, x0, x1); }
    std::vector<std::string> picture(int x0, int y0, int x1, int y1) const
    {
        return page_picture(device, x0, y0, x1, y1);
    }
    int count_set() const { return page_count_set(device); }
};

class RipLevel0Test : public ::testing::Test {
protected:
    // rig is bound to the object that rig_store owns. This relies on rig_store being declared, and
    // so initialised, before rig.
    std::unique_ptr<RipRig> rig_store = std::make_unique<RipRig>();
    RipRig& rig = *rig_store;
};

} // namespace tavo::graphics::test
