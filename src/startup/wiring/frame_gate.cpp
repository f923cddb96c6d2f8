#include "startup/wiring/frame_gate.h"

#include <algorithm>

namespace tavo::startup::wiring {

bool FrameGate::same_as_last(const ScreenPicture& picture) const
{
    if (!m_kept || picture.text_mode != m_text_mode)
        return false;
    if (picture.text_mode)
        return picture.blink_phase_on == m_blink_phase_on
            && std::equal(picture.cells.begin(), picture.cells.end(), m_cells.begin(), m_cells.end());
    return picture.palette == m_palette
        && std::equal(picture.pixels.begin(), picture.pixels.end(), m_pixels.begin(), m_pixels.end());
}

void FrameGate::keep(const ScreenPicture& picture)
{
    m_kept = true;
    m_text_mode = picture.text_mode;
    m_blink_phase_on = picture.blink_phase_on;
    m_palette = picture.palette;
    if (picture.text_mode)
        m_cells.assign(picture.cells.begin(), picture.cells.end());
    else
        m_pixels.assign(picture.pixels.begin(), picture.pixels.end());
}

bool FrameGate::due(const ScreenPicture& picture, uint64_t now_ms)
{
    if (!same_as_last(picture)) {
        keep(picture);
        m_pending = true;
    }
    if (!m_pending || (m_shown && now_ms - m_last_ms < kIntervalMs))
        return false;
    m_pending = false;
    m_shown = true;
    m_last_ms = now_ms;
    return true;
}

} // namespace tavo::startup::wiring
