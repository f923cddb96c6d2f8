#include "terminal/paging_notices.h"

#include "graphics/text_window.h"
#include "terminal/keyboard_input.h"

namespace tavo::terminal {

// Placeholder for the notice box: a line of text and a key.
void NoticeLine::notice_box(std::string_view text, int)
{
    m_window.textwin_put_string("\r\n");
    m_window.textwin_put_string(text);
    m_window.textwin_put_string("\r\n");
    m_keyboard.key_wait();
}

} // namespace tavo::terminal
