#include "platform/square_wave.h"

#include <cmath>

namespace tavo::platform {

double speaker_pitch_hz(int freq_hz)
{
    if (freq_hz <= 0)
        return 0.0;
    int divisor = kTimerHz / freq_hz;
    if (divisor < 1)
        divisor = 1;
    if (divisor > 65536)
        divisor = 65536; // the counter's 0, its longest period
    return static_cast<double>(kTimerHz) / divisor;
}

SquareWave::SquareWave(int sample_rate_hz, int16_t amplitude)
    : m_sample_rate_hz(sample_rate_hz)
    , m_amplitude(amplitude)
{
}

void SquareWave::set_tone(int freq_hz)
{
    double pitch_hz = speaker_pitch_hz(freq_hz);
    if (pitch_hz <= 0.0 || m_sample_rate_hz <= 0.0) {
        m_step = 0.0;
        return;
    }
    if (!sounding())
        m_phase = 0.0;
    m_step = pitch_hz / m_sample_rate_hz;
}

namespace {

    // Integral of the wave (+1 for the first half cycle, -1 for the second)
    // from the start of a cycle; it is periodic, a triangle.
    double wave_integral(double phase)
    {
        double fraction = phase - std::floor(phase);
        return fraction < 0.5 ? fraction : 1.0 - fraction;
    }

} // namespace

void SquareWave::render(std::span<int16_t> out)
{
    if (!sounding()) {
        for (auto& sample : out)
            sample = 0;
        return;
    }
    for (auto& sample : out) {
        double mean = (wave_integral(m_phase + m_step) - wave_integral(m_phase)) / m_step;
        sample = static_cast<int16_t>(std::lround(mean * m_amplitude));
        m_phase += m_step;
        m_phase -= std::floor(m_phase);
    }
}

} // namespace tavo::platform
