// A speaker for the headless front end that records what it plays into a
// 16-bit mono WAV file at 44,100 Hz. Tones are placed by the clock's time, so
// on the virtual clock the file is the run's sound on the virtual time line:
// it starts at the clock's zero, pauses between sounds are silence, and it
// ends where the last sound ends.
#pragma once

#include "platform/platform.h"
#include "platform/square_wave.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavo::platform {

class WavSpeaker final : public Speaker {
public:
    static constexpr int kSampleRateHz = 44100;

    explicit WavSpeaker(Clock& clock);
    ~WavSpeaker() override;
    WavSpeaker(const WavSpeaker&) = delete;
    WavSpeaker& operator=(const WavSpeaker&) = delete;

    // Creates the file (replacing one of the same name). False when it cannot
    // be created; the speaker then stays silent.
    bool open(const std::string& path);
    // Writes the sound still playing up to now, completes the header and
    // closes the file. False when any write failed. Also done on destruction.
    bool finish();

    void tone_on(int freq_hz) override;
    void tone_off() override;

    uint64_t samples_written() const { return m_samples_written; }

private:
    void render_to(uint64_t sample);
    void write_header(uint32_t data_bytes);
    uint64_t sample_now();

    Clock& m_clock;
    std::FILE* m_file = nullptr;
    bool m_ok = false;
    SquareWave m_wave { kSampleRateHz };
    int m_freq_hz = 0; // 0 while silent
    uint64_t m_samples_written = 0;
};

} // namespace tavo::platform
