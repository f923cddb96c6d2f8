#include "platform/real_clock.h"

#include <algorithm>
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
    return ticks_from_ms(milliseconds());
}

void RealClock::idle(int max_ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(max_ms, 1, 50)));
}

} // namespace tavo::platform
