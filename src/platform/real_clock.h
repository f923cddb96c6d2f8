// Wall-clock time since program start, for the window front end.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/platform.h"

namespace tavo::platform {

class RealClock : public Clock {
public:
    RealClock();
    uint32_t ticks() override;
    uint64_t milliseconds() override;
    uint64_t microseconds() override;
    // Sleeps for max_ms (capped at 50 ms so break requests are seen soon).
    void idle(int max_ms) override;
    // The host's local time (TZ honoured).
    LocalTime local_time() override;

private:
    std::chrono::steady_clock::time_point m_start;
};

} // namespace tavo::platform
