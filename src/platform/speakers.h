// Speakers that make no sound: the headless front end's, and one that keeps
// a log of tones for tests. The audible speaker and the WAV recorder live
// with the sound code.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace tavo::platform {

class SilentSpeaker final : public Speaker {
public:
    void tone_on(int) override { }
    void tone_off() override { }
};

class RecordingSpeaker final : public Speaker {
public:
    struct Tone {
        uint64_t at_ms;
        int freq_hz; // 0 for off
        bool operator==(const Tone&) const = default;
    };

    explicit RecordingSpeaker(Clock& clock)
        : m_clock(clock)
    {
    }
    void tone_on(int freq_hz) override { m_tones.push_back({ m_clock.milliseconds(), freq_hz }); }
    void tone_off() override { m_tones.push_back({ m_clock.milliseconds(), 0 }); }
    const std::vector<Tone>& tones() const { return m_tones; }

private:
    Clock& m_clock;
    std::vector<Tone> m_tones;
};

} // namespace tavo::platform
