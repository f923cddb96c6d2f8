// The window's scrollback keys and wheel: they move the view and never
// reach the program; while the view looks back, the next other key or click
// brings the live screen back and goes no further.
#include "platform/sdl/sdl_front_end.h"
#include "platform/sdl/sdl_keymap.h"

namespace tavo::platform {

namespace {

    bool shift_page_key(const SDL_KeyboardEvent& key)
    {
        return (key.keysym.mod & KMOD_SHIFT) != 0
            && (key.keysym.sym == SDLK_PAGEUP || key.keysym.sym == SDLK_PAGEDOWN);
    }

    int button_bit(Uint8 button)
    {
        return button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : 0;
    }

} // namespace

bool SdlFrontEnd::handle_scrollback(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        m_scrollback_view.scroll(notches * ScrollbackView::kWheelLines);
        show_view();
        return true;
    }
    case SDL_KEYDOWN:
        if (shift_page_key(event.key)) {
            const int lines = event.key.keysym.sym == SDLK_PAGEUP ? ScrollbackView::kPageLines
                                                                  : -ScrollbackView::kPageLines;
            m_scrollback_view.scroll(lines);
            show_view();
            return true;
        }
        // A modifier alone has no code: it may be the start of Shift+PgUp.
        if (m_scrollback_view.scrolled() && bios_key_code(event.key.keysym.sym, event.key.keysym.mod) != 0) {
            m_scrollback_view.return_to_live();
            show_view();
            return true;
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (m_scrollback_view.scrolled()) {
            m_swallowed_buttons |= button_bit(event.button.button);
            m_scrollback_view.return_to_live();
            show_view();
            return true;
        }
        return false;
    case SDL_MOUSEBUTTONUP:
        if (m_swallowed_buttons & button_bit(event.button.button)) {
            m_swallowed_buttons &= ~button_bit(event.button.button);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void SdlFrontEnd::show_view()
{
    if (!m_scrollback_view.scrolled()) {
        paint(m_live, m_live_palette);
        return;
    }
    m_scrollback_view.compose(m_live, m_view);
    paint(m_view, m_live_palette);
}

} // namespace tavo::platform
