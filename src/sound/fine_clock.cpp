#include "sound/fine_clock.h"

#include "platform/square_wave.h"

namespace tavo::sound {

uint64_t fine_units_from_us(uint64_t us)
{
    // Whole seconds and the rest apart, so the product cannot overflow.
    uint64_t seconds = us / 1000000;
    uint64_t rest_us = us % 1000000;
    uint64_t counts = seconds * platform::kTimerHz + rest_us * platform::kTimerHz / 1000000;
    return counts / kTimerCountsPerFineUnit;
}

} // namespace tavo::sound
