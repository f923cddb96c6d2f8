// The PC speaker's sound as samples: a square wave at the pitch the timer
// chip gives for a requested frequency. Shared by the window's audio output
// and the headless WAV recorder so that both sound alike.
#pragma once

#include <cstdint>
#include <span>

namespace tavo::platform {

inline constexpr int kTimerHz = 1193182;

// The timer is programmed with the divisor 1,193,182 / freq_hz; its 16-bit
// counter cannot go below 18.2 Hz, so lower requests sound at that pitch.
// 0 for a frequency of 0 or less (no sound).
double speaker_pitch_hz(int freq_hz);

class SquareWave {
public:
    static constexpr int16_t kDefaultAmplitude = 8192;

    explicit SquareWave(int sample_rate_hz, int16_t amplitude = kDefaultAmplitude);

    // 0 or less switches the wave off. A wave switched on starts a fresh
    // cycle; a change of pitch while sounding keeps the phase running, as the
    // timer does, so sweeps do not click.
    void set_tone(int freq_hz);
    bool sounding() const { return m_step > 0.0; }

    // Each sample is the wave's mean over the sample's interval, which keeps
    // high pitches from folding back into loud low ones.
    void render(std::span<int16_t> out);

private:
    double m_sample_rate_hz = 0.0;
    double m_amplitude = 0.0;
    double m_phase = 0.0; // cycles, in [0, 1)
    double m_step = 0.0; // cycles per sample; 0 when silent
};

} // namespace tavo::platform
