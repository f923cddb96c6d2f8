// The byte dispatcher's and the ANSI layer's outgoing connections to the
// real subsystems that the terminal does not provide itself: music strings
// to the music queue, graphics start and leave to the display, internal
// faults to the alarm.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "sound/music.h"
#include "startup/subsystem_ports.h"
#include "startup/wiring/display_adapter.h"
#include "storage/fault_alarm.h"
#include "terminal/ansi_handler.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::startup::wiring {

class MusicQueueSink final : public terminal::MusicPlayer {
public:
    explicit MusicQueueSink(sound::Music& music)
        : m_music(music)
    {
    }
    void music_play(std::string_view text) override { m_music.music_play(text); }
    int music_poll() override { return m_music.music_poll(); }
    int ms_until_due() override { return m_music.ms_until_due(); }

private:
    sound::Music& m_music;
};

class DisplayGraphicsStarter final : public terminal::GraphicsStarter {
public:
    explicit DisplayGraphicsStarter(ScreenModePort& display)
        : m_display(display)
    {
    }
    void graphics_start() override { m_display.graphics_start(); }

private:
    ScreenModePort& m_display;
};

// ESC "[1!": graphics off, the text screen as graphics left it.
class DisplayGraphicsLeaver final : public terminal::GraphicsLeaver {
public:
    explicit DisplayGraphicsLeaver(DisplayAdapter& display)
        : m_display(display)
    {
    }
    void leave_graphics() override { m_display.graphics_leave(); }

private:
    DisplayAdapter& m_display;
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
