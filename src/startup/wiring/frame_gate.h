// Decides when the screen is worth showing again while the program idles:
// only when the picture changed since it was last let through, and not
// more often than a display refreshes. Showing an unchanged screen sixty
// times a second costs a window front end real processor time for nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "startup/subsystem_ports.h"

namespace tavo::startup::wiring {

class FrameGate {
public:
    static constexpr uint64_t kIntervalMs = 16;

    // True when the picture should be shown now. A change seen while the
    // interval has not passed is kept and let through later.
    bool due(const ScreenPicture& picture, uint64_t now_ms);
    // Milliseconds until a picture held back by the interval may be shown,
    // -1 when none was: an idle program need not look again before.
    int ms_until_due(uint64_t now_ms) const;

private:
    bool same_as_last(const ScreenPicture& picture) const;
    void keep(const ScreenPicture& picture);

    std::vector<uint8_t> m_pixels;
    std::vector<uint16_t> m_cells;
    platform::Palette m_palette {};
    bool m_text_mode = false;
    bool m_blink_phase_on = true;
    int m_cursor_col = 0;
    int m_cursor_row = 0;
    bool m_kept = false;
    bool m_shown = false;
    bool m_held = false; // the last look came within the interval
    uint64_t m_last_ms = 0;
};

} // namespace tavo::startup::wiring
