// The byte dispatcher's outgoing connections to the real subsystems: text to
// the text window, music strings to the music queue, graphics resets to the
// display, internal faults to the alarm.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/text_window.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "startup/subsystem_ports.h"
#include "storage/fault_alarm.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::startup::wiring {

class WindowTextOutput final : public terminal::TextOutput {
public:
    explicit WindowTextOutput(graphics::TextWindow& window)
        : m_window(window)
    {
    }
    void textwin_put_char(uint8_t ch) override { m_window.textwin_put_char(ch); }
    uint8_t textwin_get_attribute() override { return m_window.textwin_get_attribute(); }
    void textwin_set_attribute(uint8_t attribute) override { m_window.textwin_set_attribute(attribute); }
    void textwin_set_tab_stop() override { m_window.textwin_set_tab_stop(); }
    void textwin_tab_stops(int op) override { m_window.textwin_tab_stops(op); }
    void textwin_reverse_index() override { m_window.textwin_reverse_index(); }
    void textwin_reset() override { m_window.textwin_reset(); }

private:
    graphics::TextWindow& m_window;
};

class MusicQueueSink final : public terminal::MusicPlayer {
public:
    explicit MusicQueueSink(sound::Music& music)
        : m_music(music)
    {
    }
    void music_play(std::string_view text) override { m_music.music_play(text); }
    int music_poll() override { return m_music.music_poll(); }

private:
    sound::Music& m_music;
};

class DisplayGraphicsStarter final : public terminal::GraphicsStarter {
public:
    explicit DisplayGraphicsStarter(DisplayPort& display)
        : m_display(display)
    {
    }
    void graphics_start() override { m_display.graphics_start(); }

private:
    DisplayPort& m_display;
};

class AlarmFaultReporter final : public terminal::FaultReporter {
public:
    AlarmFaultReporter(storage::FaultAlarm& alarm, platform::Clock& clock)
        : m_alarm(alarm)
        , m_clock(clock)
    {
    }
    void fault_alarm() override { m_alarm.sound(); }
    void wait_ms(int duration_ms) override
    {
        const uint64_t until
            = m_clock.milliseconds() + static_cast<uint64_t>(duration_ms > 0 ? duration_ms : 0);
        while (m_clock.milliseconds() < until)
            m_clock.idle(static_cast<int>(until - m_clock.milliseconds()));
    }

private:
    storage::FaultAlarm& m_alarm;
    platform::Clock& m_clock;
};

} // namespace tavo::startup::wiring
