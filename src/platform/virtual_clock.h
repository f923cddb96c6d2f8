// The headless front end's clock: time moves only when the program idles, so
// baud-rate waits, pauses and key waits cost no real time and every run of the
// same input takes the same virtual time.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tavo::platform {

// Milliseconds to BIOS ticks (65,536 timer counts of 1,193,182 Hz each).
constexpr uint32_t ticks_from_ms(uint64_t ms)
{
    return static_cast<uint32_t>(ms * 1193182u / 65536000u);
}

// The first millisecond at which the tick count reaches the given value.
constexpr uint64_t ms_from_ticks(uint64_t ticks)
{
    return (ticks * 65536000u + 1193182u - 1) / 1193182u;
}

class VirtualClock final : public Clock {
public:
    uint32_t ticks() override { return ticks_from_ms(m_now_ms); }
    uint64_t milliseconds() override { return m_now_ms; }
    // Advances virtual time by max_ms (at least one millisecond, so that a
    // loop that idles always gets somewhere).
    void idle(int max_ms) override { m_now_ms += max_ms > 0 ? static_cast<uint64_t>(max_ms) : 1u; }
    void advance_ms(uint64_t ms) { m_now_ms += ms; }
    // The calendar starts at the given date (seconds since 1970, see
    // calendar.h) and runs with virtual time.
    void set_date(int64_t seconds) { m_date_seconds = seconds; }
    LocalTime local_time() override
    {
        return civil_from_seconds(m_date_seconds + static_cast<int64_t>(m_now_ms / 1000));
    }

private:
    uint64_t m_now_ms = 0;
    int64_t m_date_seconds = kDefaultDateSeconds;
};

} // namespace tavo::platform
