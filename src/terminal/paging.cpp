/*
 * Shows the More prompt and carries out the text window's paging requests. In text mode the prompt
 * borrows the bottom screen row. It saves the window state, the dispatcher state and the cells it
 * will cover, writes through the dispatcher and waits for a key, then puts all three back. The
 * held page pause keeps the prompt from setting itself off.
 */
#include "terminal/paging.h"

namespace tavo::terminal {

Paging::Paging(Dispatcher& dispatcher, graphics::TextWindow& window, graphics::TextScreen& screen,
    KeyboardInput& keyboard, core::Notices& notices, AnsiHandler& ansi, core::RunState& run,
    core::DisplayState& display)
    : m_dispatcher(dispatcher)
    , m_window(window)
    , m_screen(screen)
    , m_keyboard(keyboard)
    , m_notices(notices)
    , m_ansi(ansi)
    , m_run(run)
    , m_display(display)
{
}

void Paging::more_prompt()
{
    // Once an abort is asked for, no prompt is shown.
    if (m_run.abort_requested) {
        return;
    }
    // Whatever the prompt writes never asks for the prompt again.
    const graphics::PagePauseHold hold(m_window);
    if (m_display.graphics_active) {
        m_dispatcher.cmdbuf_refresh();
        m_notices.notice_box(kGraphicsMorePrompt, -1);
        return;
    }

    graphics::TextWindowRecord window_state {};
    m_window.textwin_save_state(window_state);
    // Paired with dispatcher_save(true) after the key. Between the two calls, the prompt text goes
    // through the dispatcher.
    m_dispatcher.dispatcher_save(false);
    m_dispatcher.dispatcher_line_start();
    m_window.textwin_reset();
    const int last_row = m_window.state().screen_rows;
    m_window.textwin_goto(1, last_row);
    m_window.textwin_set_attribute(kPromptAttribute);
    // Screen cells use 0-based rows while textwin_goto is 1-based, hence last_row - 1. The visible
    // "More(Y/n)?" is ten characters, matching kSavedCells.
    std::array<uint16_t, kSavedCells> cells {};
    for (int col = 0; col < kSavedCells; ++col) {
        cells[static_cast<std::size_t>(col)] = m_screen.cell(col, last_row - 1);
    }
    m_dispatcher.dispatch_string(kMorePrompt);

    const int32_t key = m_keyboard.key_wait();
    // Any other key, including the sleep timeout's last_key, lets the file go on.
    if (key == 'n' || key == 'N' || key == KeyboardInput::kEsc) {
        m_run.stream_state = core::StreamState::aborted; // ESC has also asked to end the show
    }

    for (int col = 0; col < kSavedCells; ++col) {
        m_screen.set_cell_value(col, last_row - 1, cells[static_cast<std::size_t>(col)]);
    }
    m_dispatcher.dispatcher_save(true);
    m_window.textwin_restore_state(window_state);
}

void Paging::bell()
{
    m_keyboard.music().music_play(kBellMusic);
}

void Paging::page_full()
{
    if (page_pause) {
        more_prompt();
    }
    InputNeighbours& neighbours = m_keyboard.neighbours();
    // The prompt waits for the user like a key wait.
    m_keyboard.keyboard().key_wait_begin();
    // Loops until no modal step is pending or an abort is asked for. Keys are offered to the
    // regions, and a key no region takes is dropped.
    while (!m_run.abort_requested && neighbours.modal_callback_run()) {
        neighbours.mouse_poll(true);
        m_keyboard.music().music_poll();
        m_keyboard.idle_service();
        if (m_keyboard.key_poll()) {
            neighbours.region_key(m_run.last_key);
        }
        m_keyboard.idle_slice();
    }
    m_keyboard.keyboard().key_wait_end();
}

void Paging::window_scrolled_up()
{
    m_ansi.window_scrolled_up();
}

} // namespace tavo::terminal
