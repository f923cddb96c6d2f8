/*
 * Keeps two stages: post appends switches under the mutex on the program's thread, and render
 * moves them into the audio thread's own deque. There each switch is placed once, against an
 * anchor that maps microseconds to sample indices, and the wave is rendered piece by piece between
 * switch samples. The first switch placed sets the anchor. Later the anchor is renewed only at a
 * tone out of silence that lands too early or too late, or at a switch landing more than a second
 * past the buffer start.
 */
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

// Later switches are placed by their microseconds from the switch anchored here.
void TimedToneRenderer::anchor(const Switch& change, uint64_t sample)
{
    m_anchored = true;
    m_anchor_sample = sample;
    m_anchor_time_us = change.time_us;
}

uint64_t TimedToneRenderer::place(Switch& change, uint64_t buffer_start)
{
    // A switch left at the head when a buffer ended keeps the sample it got then.
    if (change.placed)
        return change.sample;
    auto start = static_cast<int64_t>(buffer_start);
    auto target = static_cast<int64_t>(buffer_start + m_latency_samples);
    if (!m_anchored)
        anchor(change, static_cast<uint64_t>(target));
    // Example: at 44,100 Hz a switch 10,000 us after the anchor lands 10,000 x 44,100 / 1,000,000
    // = 441 samples after the anchor sample.
    auto delta_us = static_cast<int64_t>(change.time_us - m_anchor_time_us);
    int64_t sample = static_cast<int64_t>(m_anchor_sample) + delta_us * m_sample_rate_hz / 1000000;

    if (change.freq_hz != 0 && !m_wave.sounding()) {
        auto last = static_cast<int64_t>(m_last_sample);
        // Keep at least half the latency in hand for the tone's own switches.
        if (sample < target - static_cast<int64_t>(m_latency_samples / 2)) {
            sample = target;
            anchor(change, static_cast<uint64_t>(sample));
        } else if (sample > start + 2 * static_cast<int64_t>(m_latency_samples)) {
            // Too far ahead: the silence since the last switch is halved, but the tone never lands
            // before the target.
            sample = std::max(target, last + (sample - last) / 2);
            anchor(change, static_cast<uint64_t>(sample));
        }
    } else if (sample > start + m_sample_rate_hz) {
        // The clocks have parted by more than a listener would wait for.
        sample = target;
        anchor(change, static_cast<uint64_t>(sample));
    }
    change.placed = true;
    change.sample = static_cast<uint64_t>(std::max(sample, start)); // a late switch plays at once
    return change.sample;
}

void TimedToneRenderer::render(std::span<int16_t> out)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.insert(m_pending.end(), m_posted.begin(), m_posted.end());
        m_posted.clear();
    }
    // m_rendered counts every sample rendered so far, so start is the absolute index of out[0].
    uint64_t start = m_rendered;
    uint64_t end = start + out.size();
    uint64_t at = start;
    while (!m_pending.empty()) {
        uint64_t sample = std::max(place(m_pending.front(), start), at);
        // A switch beyond this buffer stays at the head, already placed, for the next call.
        if (sample >= end)
            break;
        // The previous tone plays up to the switch's sample; only then does the wave change.
        m_wave.render(out.subspan(static_cast<size_t>(at - start), static_cast<size_t>(sample - at)));
        at = sample;
        m_wave.set_tone(m_pending.front().freq_hz);
        m_last_sample = sample;
        m_pending.pop_front();
    }
    // The rest of the buffer plays the tone of the last switch applied.
    m_wave.render(out.subspan(static_cast<size_t>(at - start)));
    m_rendered = end;
}

} // namespace tavo::platform
