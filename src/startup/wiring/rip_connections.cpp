/*
 * Forwards the text-screen save and restore to the display adapter and drops the icons' clipboard,
 * passing true, for graphics start-up.
 */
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

void GraphicsStartConnections::clipboard_forget()
{
    m_icons.clipboard_forget(true);
}

} // namespace tavo::startup::wiring
