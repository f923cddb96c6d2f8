#include "platform/timed_tone_renderer.h"

#include <algorithm>

namespace tavo::platform {

TimedToneRenderer::TimedToneRenderer(int sample_rate_hz, uint64_t latency_samples)
    : m_sample_rate_hz(sample_rate_hz)
    , m_latency_samples(latency_samples)
    , m_wave(sample_rate_hz)
{
}

void TimedToneRenderer::post(uint64_t time_us, int freq_hz)
{
    std::lock_guard lock(m_mutex);
    // Switches pile up only if the device stopped asking for sound.
    if (m_posted.size() < kMaxPosted)
        m_posted.push_back(Switch { time_us, freq_hz });
}

uint64_t TimedToneRenderer::place(const Switch& change, uint64_t buffer_start)
{
    int64_t sample = -1;
    if (m_anchored) {
        auto delta_us = static_cast<int64_t>(change.time_us - m_anchor_time_us);
        sample = static_cast<int64_t>(m_anchor_sample) + delta_us * m_sample_rate_hz / 1000000;
    }
    auto earliest = static_cast<int64_t>(buffer_start);
    bool starts_from_silence = change.freq_hz != 0 && !m_wave.sounding();
    // Beyond this even a switch during a tone is placed anew: the clocks
    // have parted by more than a listener would wait for.
    auto latest = static_cast<int64_t>(buffer_start) + m_sample_rate_hz;
    if (starts_from_silence)
        latest = static_cast<int64_t>(buffer_start + 4 * m_latency_samples);
    bool misplaced = sample > latest || (starts_from_silence && sample < earliest);
    if (!m_anchored || misplaced) {
        m_anchored = true;
        m_anchor_sample = buffer_start + m_latency_samples;
        m_anchor_time_us = change.time_us;
        sample = static_cast<int64_t>(m_anchor_sample);
    }
    // A late switch during a tone plays at once.
    return static_cast<uint64_t>(std::max(sample, earliest));
}

void TimedToneRenderer::render(std::span<int16_t> out)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.insert(m_pending.end(), m_posted.begin(), m_posted.end());
        m_posted.clear();
    }
    uint64_t start = m_rendered;
    uint64_t end = start + out.size();
    uint64_t at = start;
    while (!m_pending.empty()) {
        uint64_t sample = std::max(place(m_pending.front(), start), at);
        if (sample >= end)
            break;
        m_wave.render(out.subspan(static_cast<size_t>(at - start), static_cast<size_t>(sample - at)));
        at = sample;
        m_wave.set_tone(m_pending.front().freq_hz);
        m_pending.pop_front();
    }
    m_wave.render(out.subspan(static_cast<size_t>(at - start)));
    m_rendered = end;
}

} // namespace tavo::platform
