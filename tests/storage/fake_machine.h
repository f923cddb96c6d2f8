// A clock that moves only when the code under test idles, and a speaker that
// logs every tone with the time it started.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tavo::storage::testing {

class ManualClock final : public platform::Clock {
public:
    uint32_t ticks() override { return static_cast<uint32_t>(m_now_ms * 1193182u / 65536000u); }
    uint64_t milliseconds() override { return m_now_ms; }
    void idle(int max_ms) override { m_now_ms += max_ms > 0 ? static_cast<uint64_t>(max_ms) : 1u; }
    platform::LocalTime local_time() override { return time; }

    platform::LocalTime time = platform::civil_from_seconds(platform::kDefaultDateSeconds);

private:
    uint64_t m_now_ms = 0;
};

class LoggingSpeaker final : public platform::Speaker {
public:
    struct Tone {
        uint64_t at_ms;
        int freq_hz; // 0: speaker off
        bool operator==(const Tone&) const = default;
    };

    explicit LoggingSpeaker(platform::Clock& clock)
        : m_clock(clock)
    {
    }
    void tone_on(int freq_hz) override { log({ m_clock.milliseconds(), freq_hz }); }
    void tone_off() override
    {
        ++m_offs;
        log({ m_clock.milliseconds(), 0 });
    }
    const std::vector<Tone>& tones() const { return m_tones; }
    // Every alarm ends with the speaker switched off once.
    int offs() const { return m_offs; }
    // Off: only count, so that a test can watch the heap.
    bool keep_log = true;

private:
    void log(Tone tone)
    {
        if (keep_log)
            m_tones.push_back(tone);
    }

    platform::Clock& m_clock;
    std::vector<Tone> m_tones;
    int m_offs = 0;
};

} // namespace tavo::storage::testing
