#include "startup/wiring/frame_gate.h"

#include <algorithm>

namespace tavo::startup::wiring {

bool FrameGate::same_as_last(const ScreenPicture& picture) const
{
    if (!m_kept || picture.text_mode != m_text_mode)
        return false;
    if (picture.text_mode)
        return picture.blink_phase_on == m_blink_phase_on && picture.cursor_col == m_cursor_col
            && picture.cursor_row == m_cursor_row
            && std::equal(picture.cells.begin(), picture.cells.end(), m_cells.begin(), m_cells.end());
    return picture.palette == m_palette
        && std::equal(picture.pixels.begin(), picture.pixels.end(), m_pixels.begin(), m_pixels.end());
}

void FrameGate::keep(const ScreenPicture& picture)
{
    m_kept = true;
    m_text_mode = picture.text_mode;
    m_blink_phase_on = picture.blink_phase_on;
    m_cursor_col = picture.cursor_col;
    m_cursor_row = picture.cursor_row;
    m_palette = picture.palette;
    if (picture.text_mode)
        m_cells.assign(picture.cells.begin(), picture.cells.end());
    else
        m_pixels.assign(picture.pixels.begin(), picture.pixels.end());
}

bool FrameGate::due(const ScreenPicture& picture, uint64_t now_ms)
{
    // Idle passes come every few milliseconds: within the interval nothing
    // is shown, so the picture is not compared either. A change made then
    // still differs from the kept picture once the interval has passed.
    m_held = m_shown && now_ms - m_last_ms < kIntervalMs;
    if (m_held || same_as_last(picture))
        return false;
    keep(picture);
    m_shown = true;
    m_last_ms = now_ms;
    return true;
}

int FrameGate::ms_until_due(uint64_t now_ms) const
{
    if (!m_held)
        return -1;
    const uint64_t since_ms = now_ms - m_last_ms;
    return since_ms >= kIntervalMs ? 0 : static_cast<int>(kIntervalMs - since_ms);
}

} // namespace tavo::startup::wiring
