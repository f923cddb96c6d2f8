// The headless front end's clock: time moves only when the program idles, so
// baud-rate waits, pauses and key waits cost no real time and every run of the
// same input takes the same virtual time.
#pragma once

#include <algorithm>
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

// Something that looks at the program's output at virtual times of its own
// choosing (the animation recorder). Nothing is drawn while the clock moves,
// so what it sees at a time inside an idle pass is what the screen shows
// from then until the pass ends, however far the pass jumps.
class ClockWatcher {
public:
    virtual ~ClockWatcher() = default;
    // The next time to look at; kNever for none. After look(t) it is later
    // than t.
    static constexpr uint64_t kNever = UINT64_MAX;
    virtual uint64_t next_look_ms() const = 0;
    virtual void look(uint64_t now_ms) = 0;
};

class VirtualClock final : public Clock {
public:
    uint32_t ticks() override { return ticks_from_ms(m_now_ms); }
    uint64_t milliseconds() override { return m_now_ms; }
    // Advances virtual time by max_ms (at least one millisecond, so that a
    // loop that idles always gets somewhere).
    void idle(int max_ms) override
    {
        advance_to(m_now_ms + (max_ms > 0 ? static_cast<uint64_t>(max_ms) : 1u));
    }
    void advance_ms(uint64_t ms) { advance_to(m_now_ms + ms); }
    void spend(int ms) override
    {
        if (ms > 0)
            advance_to(m_now_ms + static_cast<uint64_t>(ms));
    }
    // The watcher is called at its times on the way whenever time moves;
    // nullptr for none.
    void watch(ClockWatcher* watcher) { m_watcher = watcher; }
    // The calendar starts at the given date (seconds since 1970, see
    // calendar.h) and runs with virtual time.
    void set_date(int64_t seconds) { m_date_seconds = seconds; }
    LocalTime local_time() override
    {
        return civil_from_seconds(m_date_seconds + static_cast<int64_t>(m_now_ms / 1000));
    }

private:
    void advance_to(uint64_t end_ms)
    {
        for (uint64_t look_ms = 0; m_watcher && (look_ms = m_watcher->next_look_ms()) < end_ms;) {
            m_now_ms = std::max(m_now_ms, look_ms);
            m_watcher->look(m_now_ms);
            // A watcher that would look at the same time again is not asked
            // twice: time must move on.
            if (m_watcher->next_look_ms() <= m_now_ms)
                break;
        }
        m_now_ms = end_ms;
    }

    ClockWatcher* m_watcher = nullptr;
    uint64_t m_now_ms = 0;
    int64_t m_date_seconds = kDefaultDateSeconds;
};

} // namespace tavo::platform
