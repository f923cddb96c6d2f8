// Fakes for the sound tests: a virtual clock that moves only when told or
// idled, a speaker that records every switch with its time, a keyboard with a
// key that can be made to wait, and a keyboard layer that counts idle work.
#pragma once

#include "platform/platform.h"
#include "sound/fine_clock.h"
#include "sound/terminal_link.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tavo::sound::testing {

class FakeClock final : public platform::Clock {
public:
    uint32_t ticks() override { return static_cast<uint32_t>(us * 1193182 / 65536 / 1000000); }
    uint64_t milliseconds() override { return us / 1000; }
    uint64_t microseconds() override { return us; }
    void idle(int max_ms) override
    {
        us += static_cast<uint64_t>(max_ms > 0 ? max_ms : 0) * 1000;
        ++idle_calls;
        if (on_idle)
            on_idle();
    }
    uint32_t fine() const { return static_cast<uint32_t>(fine_units_from_us(us)); }

    uint64_t us = 0;
    int idle_calls = 0;
    std::function<void()> on_idle;
};

struct Switch {
    uint64_t time_us = 0;
    int freq_hz = 0; // 0 = off
};

// A stretch of one frequency (0 = silence) between two switches.
struct Segment {
    int freq_hz = 0;
    uint64_t start_us = 0;
    uint64_t length_us = 0;
};

class RecordingSpeaker final : public platform::Speaker {
public:
    explicit RecordingSpeaker(FakeClock& clock)
        : m_clock(clock)
    {
    }
    void tone_on(int freq_hz) override { switches.push_back({ m_clock.us, freq_hz }); }
    void tone_off() override { switches.push_back({ m_clock.us, 0 }); }

    // What was heard: repeated switches to the same state merged, stretches
    // of no length dropped, from the first tone to the last switch.
    std::vector<Segment> segments() const
    {
        std::vector<Segment> out;
        for (size_t i = 0; i + 1 < switches.size(); ++i) {
            Segment segment { switches[i].freq_hz, switches[i].time_us,
                switches[i + 1].time_us - switches[i].time_us };
            if (segment.length_us == 0)
                continue;
            if (!out.empty() && out.back().freq_hz == segment.freq_hz)
                out.back().length_us += segment.length_us;
            else if (!out.empty() || segment.freq_hz != 0)
                out.push_back(segment);
        }
        return out;
    }

    std::vector<Segment> tones() const
    {
        std::vector<Segment> out;
        for (const auto& segment : segments())
            if (segment.freq_hz != 0)
                out.push_back(segment);
        return out;
    }

    std::vector<int> frequencies() const
    {
        std::vector<int> out;
        for (const auto& tone : tones())
            out.push_back(tone.freq_hz);
        return out;
    }

    bool sounding() const { return !switches.empty() && switches.back().freq_hz != 0; }

    std::vector<Switch> switches;

private:
    FakeClock& m_clock;
};

class FakeKeyboard final : public platform::Keyboard {
public:
    bool key_waiting() override { return waiting; }
    int read_key() override
    {
        bool was = waiting;
        waiting = false;
        return was ? 'x' : 0;
    }
    bool waiting = false;
};

class FakeTerminalLink final : public TerminalLink {
public:
    core::StreamState abort_check() override
    {
        ++abort_checks;
        if (on_abort_check)
            on_abort_check();
        return stream_state;
    }
    void idle_service() override { ++idle_services; }

    core::StreamState stream_state = core::StreamState::playing;
    int abort_checks = 0;
    int idle_services = 0;
    std::function<void()> on_abort_check;
};

} // namespace tavo::sound::testing
