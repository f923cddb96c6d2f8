// The music's fine clock: eighths of a BIOS tick (8192 timer counts, about
// 6.87 ms) since program start, read from the platform clock's microseconds.
// It wraps after about 341 days; the music compares its times by difference.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace tavo::sound {

inline constexpr uint32_t kTimerCountsPerFineUnit = 8192;

// Fine-clock units in a span of microseconds.
uint64_t fine_units_from_us(uint64_t us);

class FineClock {
public:
    explicit FineClock(platform::Clock& clock)
        : m_clock(clock)
    {
    }
    uint32_t now() { return static_cast<uint32_t>(fine_units_from_us(m_clock.microseconds())); }

private:
    platform::Clock& m_clock;
};

} // namespace tavo::sound
