// What the sound code needs from the keyboard layer: the abort check that
// may end the current stream, and one pass of the idle work that keeps the
// cursor, mouse and modal tasks alive while music makes the program wait.
#pragma once

#include "core/shared_state.h"

namespace tavo::sound {

class TerminalLink {
public:
    virtual ~TerminalLink() = default;
    // The stream state after looking at the keys; aborted when a key ended
    // the stream.
    virtual core::StreamState abort_check() = 0;
    virtual void idle_service() = 0;
};

// Stands in until the keyboard layer is connected: nothing aborts, no idle
// work. The key hush still works through the platform keyboard.
class NoTerminalLink final : public TerminalLink {
public:
    core::StreamState abort_check() override { return core::StreamState::playing; }
    void idle_service() override { }
};

} // namespace tavo::sound
