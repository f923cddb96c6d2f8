// Stands in for the keyboard part of the terminal until it arrives: the key
// poll, the abort check, the key wait and a plain end-of-file wait (its short
// note goes to the music port; no sleep-timeout message, no paging).
#pragma once

#include "core/shared_state.h"
#include "platform/platform.h"
#include "startup/subsystem_ports.h"
#include "terminal/stream_pump.h"

namespace tavo::startup {

class KeyPort {
public:
    virtual ~KeyPort() = default;
    virtual bool key_poll() = 0;
    virtual core::StreamState abort_check() = 0;
    // One pass of background work: the cursor service and the modal step.
    virtual void idle_service() = 0;
    virtual int32_t key_wait() = 0;
    virtual void end_of_file_wait() = 0;
};

struct KeyInputParts {
    platform::Keyboard& keyboard;
    platform::Mouse& mouse;
    platform::Clock& clock;
    core::RunState& run;
    core::Settings& settings;
    // The viewer's whole idle pass (break check, screen refresh, this
    // port's idle_service).
    terminal::StreamHooks& hooks;
    terminal::StreamPump& pump;
    DisplayPort& display;
    MusicPort& music;
    MousePort& mouse_regions;
    ScenePort& scenes;
};

class KeyInputStandIn final : public KeyPort {
public:
    explicit KeyInputStandIn(KeyInputParts parts)
        : m(parts)
    {
    }
    bool key_poll() override;
    core::StreamState abort_check() override;
    void idle_service() override;
    int32_t key_wait() override;
    void end_of_file_wait() override;

private:
    KeyInputParts m;
};

} // namespace tavo::startup
