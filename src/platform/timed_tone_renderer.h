// Turns time-stamped speaker switches into a stream of samples that an audio
// device pulls buffer by buffer on its own thread. A switch made at time t
// plays at the sample that lies t after the first switch's sample, which is
// placed a fixed latency ahead of the buffer being rendered: so the spacing
// of switches is kept to the sample, however late or early the buffers are
// asked for.
//
// The program's clock and the device's sample clock drift apart, and either
// side can stall. The placement is renewed only where that cannot be heard:
// at a tone that starts out of silence and would land less than half the
// latency or more than twice it ahead, where the silence before it grows or
// gives up at most half its length. A switch during a tone keeps its place, so tones keep
// their length and sweeps their steps; one that would land in the past plays
// at once.
#pragma once

#include "platform/square_wave.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

namespace tavo::platform {

class TimedToneRenderer {
public:
    TimedToneRenderer(int sample_rate_hz, uint64_t latency_samples);

    // From the program's thread: the speaker switched to freq_hz (0 = off) at
    // time_us. Times must not go backwards.
    void post(uint64_t time_us, int freq_hz);

    // From the audio thread: the next out.size() samples.
    void render(std::span<int16_t> out);

private:
    struct Switch {
        uint64_t time_us = 0;
        int freq_hz = 0;
        bool placed = false;
        uint64_t sample = 0; // once placed
    };
    // Decides where a switch plays when a buffer first sees it; the place
    // then stays.
    uint64_t place(Switch& change, uint64_t buffer_start);
    void anchor(const Switch& change, uint64_t sample);

    static constexpr size_t kMaxPosted = 1 << 16;

    std::mutex m_mutex;
    std::vector<Switch> m_posted; // guarded by m_mutex

    // Audio thread only.
    int m_sample_rate_hz = 0;
    uint64_t m_latency_samples = 0;
    std::deque<Switch> m_pending;
    SquareWave m_wave;
    uint64_t m_rendered = 0;
    bool m_anchored = false;
    uint64_t m_anchor_sample = 0;
    uint64_t m_anchor_time_us = 0;
    uint64_t m_last_sample = 0; // where the last switch played
};

} // namespace tavo::platform
