/*
 * Plays the fault alarm by stepping the speaker through rising tone pairs and timing each tone
 * with the clock's milliseconds and idle calls. The speaker is switched off once every sweep has
 * finished.
 */
#include "storage/fault_alarm.h"

namespace tavo::storage {

namespace {

    constexpr int kSweeps = 3;
    constexpr int kStartFreqHz = 10;
    constexpr int kTopFreqHz = 4000;
    constexpr uint64_t kStepMs = 10;

} // namespace

FaultAlarm::FaultAlarm(platform::Speaker& speaker, platform::Clock& clock)
    : m_speaker(speaker)
    , m_clock(clock)
{
}

void FaultAlarm::sound()
{
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        // Doubling from 10 Hz gives nine steps per sweep (10 up to 2560); the next value, 5120, is
        // not below 4000 and ends the sweep. The highest second tone is 2560 x 14 / 10 = 3584 Hz.
        for (int freq_hz = kStartFreqHz; freq_hz < kTopFreqHz; freq_hz *= 2) {
            m_speaker.tone_on(freq_hz);
            wait_ms(kStepMs);
            m_speaker.tone_on(freq_hz * 14 / 10);
            wait_ms(kStepMs);
        }
    }
    m_speaker.tone_off();
}

void FaultAlarm::wait_ms(uint64_t duration_ms)
{
    const uint64_t start_ms = m_clock.milliseconds();
    // Bounded so that a clock that stands still cannot hang the caller.
    for (int rounds = 0; rounds < 1000; ++rounds) {
        const uint64_t elapsed_ms = m_clock.milliseconds() - start_ms;
        if (elapsed_ms >= duration_ms)
            return;
        // Idles only for the time still left, e.g. 10 ms asked and 4 ms elapsed idles 6 ms.
        m_clock.idle(static_cast<int>(duration_ms - elapsed_ms));
    }
}

} // namespace tavo::storage
