#include "startup/wiring/rip_connections.h"

#include "startup/wiring/display_adapter.h"

namespace tavo::startup::wiring {

void GraphicsStartConnections::text_screen_save()
{
    m_display.text_screen_save();
}

void GraphicsStartConnections::text_screen_restore()
{
    m_display.text_screen_restore();
}

// A parked picture is brought back first, so that its park file goes and
// cannot come back as the clipboard later.
void GraphicsStartConnections::clipboard_forget()
{
    if (m_icons.clip_parked())
        m_icons.clipboard_unpark();
    m_icons.clipboard_forget(true);
}

} // namespace tavo::startup::wiring
