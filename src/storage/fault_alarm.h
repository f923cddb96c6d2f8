// The fault alarm: three rising sweeps on the speaker, sounded when an
// internal step fails. It returns to its caller and stops nothing.
#pragma once

#include "platform/platform.h"

namespace tavo::storage {

class FaultAlarm {
public:
    FaultAlarm(platform::Speaker& speaker, platform::Clock& clock);

    // Three sweeps; each steps f = 10, 20, 40 ... 2560 Hz, playing f for 10 ms
    // and then f x 14 / 10 for 10 ms. The speaker is silent afterwards.
    void sound();

private:
    void wait_ms(uint64_t duration_ms);

    platform::Speaker& m_speaker;
    platform::Clock& m_clock;
};

} // namespace tavo::storage
