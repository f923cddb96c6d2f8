/*
 * Flips the visible page between the two pages on a timer while blinking is on (blink pages 1).
 * start schedules the first flip, service is called with the current tick to flip or hold, and
 * reset brings page 0 back.
 */
#include "graphics/blink.h"

namespace tavo::graphics {

void Blink::start(uint32_t now)
{
    m_next_flip = now + kFlipTicks;
    m_visible_page = 0;
    m_blink_pages = 1;
}

void Blink::copy_page(int direction)
{
    if (direction == 0) {
        m_pages[1] = m_pages[0];
    } else if (direction == 1) {
        m_pages[0] = m_pages[1];
    }
}

bool Blink::service(uint32_t now, bool mouse_activity)
{
    // Clearing the hold here means a hold left over from an earlier blinking run cannot delay the
    // next one.
    if (m_blink_pages != 1) {
        m_hold_until = 0;
        return false;
    }
    if (mouse_activity) {
        m_hold_until = now + kMouseHoldTicks;
        show(0);
        return false;
    }
    if (now < m_hold_until) {
        return false;
    }
    if (now >= m_next_flip) {
        show(1 - m_visible_page);
        m_next_flip = now + kFlipTicks;
    }
    return true;
}

void Blink::reset()
{
    if (m_visible_page != 0) {
        show(0);
    }
    m_next_flip = 0;
    // Both on (1) and off (0) become off, while locked (-1) stays locked.
    if (m_blink_pages != -1) {
        m_blink_pages = 0;
    }
}

void Blink::show(int page)
{
    if (page == m_visible_page) {
        return;
    }
    m_visible_page = page;
    // The page is recorded even without a control, so later flips still alternate from the right
    // page.
    if (m_visual) {
        m_visual->set_visual_page(page);
    }
}

} // namespace tavo::graphics
