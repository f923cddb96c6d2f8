// The "More(Y/n)?" prompt used for paging and for explicit pauses, and what
// the text window asks of the terminal while it prints: the bell, the pause
// when a full page is about to scroll away, and the ANSI saved cursor that
// follows a scroll.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/notices.h"
#include "core/shared_state.h"
#include "graphics/text_screen.h"
#include "graphics/text_window.h"
#include "graphics/text_window_hooks.h"
#include "terminal/ansi_handler.h"
#include "terminal/dispatcher.h"
#include "terminal/keyboard_input.h"

namespace tavo::terminal {

inline constexpr std::string_view kMorePrompt = "\rMore(Y/n)?";
inline constexpr std::string_view kGraphicsMorePrompt = "Press any key";
inline constexpr std::string_view kBellMusic = "T120O3MNL4A16";

class Paging final : public graphics::TextWindowHooks {
public:
    // Cells under the text-mode prompt that are put back afterwards.
    static constexpr int kSavedCells = 10;
    static constexpr uint8_t kPromptAttribute = 15;

    Paging(Dispatcher& dispatcher, graphics::TextWindow& window, graphics::TextScreen& screen,
        KeyboardInput& keyboard, core::Notices& notices, AnsiHandler& ansi, core::RunState& run,
        core::DisplayState& display);

    // In graphics a notice box; in text mode the prompt on the last screen
    // row, leaving the screen, the window and the dispatcher as they were.
    // "n" or ESC skips the rest of the file.
    void more_prompt();

    // Whether a full page stops at the prompt; the pause variables switch it.
    bool page_pause = true;

    void bell() override;
    void page_full() override;
    void window_scrolled_up() override;

private:
    Dispatcher& m_dispatcher;
    graphics::TextWindow& m_window;
    graphics::TextScreen& m_screen;
    KeyboardInput& m_keyboard;
    core::Notices& m_notices;
    AnsiHandler& m_ansi;
    core::RunState& m_run;
    core::DisplayState& m_display;
};

} // namespace tavo::terminal
