// Timed pauses and the waits between files: "@PLAY(" directives, the pause
// of n tenths of a second, and the end-of-file wait with its short note.
#pragma once

#include <string_view>

#include "core/shared_state.h"
#include "terminal/dispatcher_sinks.h"
#include "terminal/keyboard_input.h"
#include "terminal/paging.h"

namespace tavo::terminal {

inline constexpr std::string_view kEndOfFileMusic = "T120MNL4O5A16";

class Pauses final : public PauseHandler {
public:
    Pauses(KeyboardInput& keyboard, Paging& paging, core::RunState& run);

    // "/HOLD", "/PAUSE", "/WAIT": the More prompt; "/PAUSE:n": n seconds.
    // Anything else does nothing.
    void play_directive(std::string_view argument) override;
    void more_prompt() override { m_paging.more_prompt(); }

    // Waits n tenths of a second. A key ends the pause early and is
    // consumed without becoming the last key; the right mouse button ends
    // the show.
    void pause_tenths(int tenths);
    // Between files: a short high note, then a key no region takes.
    void end_of_file_wait();

private:
    KeyboardInput& m_keyboard;
    Paging& m_paging;
    core::RunState& m_run;
};

} // namespace tavo::terminal
