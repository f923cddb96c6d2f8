/*
 * Measures time on a steady clock from the moment of construction, so ticks, milliseconds and
 * microseconds count from program start and do not go back if the host clock is changed; only
 * local_time reads the wall clock.
 */
#include "platform/real_clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "platform/virtual_clock.h"

namespace tavo::platform {

RealClock::RealClock()
    : m_start(std::chrono::steady_clock::now())
{
}

uint64_t RealClock::milliseconds()
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uint64_t RealClock::microseconds()
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

uint32_t RealClock::ticks()
{
    // Derived from the same elapsed milliseconds, so ticks and milliseconds never disagree.
    return ticks_from_ms(milliseconds());
}

void RealClock::idle(int max_ms)
{
    // A zero or negative max_ms still sleeps 1 ms, and 200 sleeps 50.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(max_ms, 1, 50)));
}

LocalTime RealClock::local_time()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    if (::localtime_r(&now, &tm) == nullptr)
        return Clock::local_time();
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = std::min(tm.tm_sec, 59); // a leap second reads as :59
    t.weekday = tm.tm_wday;
    t.yday = tm.tm_yday;
    return t;
}

} // namespace tavo::platform
