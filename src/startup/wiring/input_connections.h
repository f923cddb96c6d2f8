// The keyboard side of the terminal as the viewer sees it (KeyPort), and
// what the key waits reach outside the terminal: the mouse and its regions,
// the stream pump's modal step, the scene queue, the graphics reset and the
// front end's screen refresh.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/shared_state.h"
#include "platform/platform.h"
#include "startup/subsystem_ports.h"
#include "terminal/keyboard_input.h"
#include "terminal/pauses.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

class KeyInputAdapter final : public KeyPort {
public:
    KeyInputAdapter(terminal::KeyboardInput& keyboard, terminal::Pauses& pauses)
        : m_keyboard(keyboard)
        , m_pauses(pauses)
    {
    }
    bool key_poll() override { return m_keyboard.key_poll(); }
    core::StreamState abort_check() override { return m_keyboard.abort_check(); }
    void idle_service() override { m_keyboard.idle_service(); }
    int32_t key_wait() override { return m_keyboard.key_wait(); }
    void end_of_file_wait() override { m_pauses.end_of_file_wait(); }

private:
    terminal::KeyboardInput& m_keyboard;
    terminal::Pauses& m_pauses;
};

// The neighbours are the viewer's: its ports may be replaced after this is
// built, so they are reached through the pointers the viewer hands over.
struct NeighbourPorts {
    MousePort* mouse = nullptr;
    ScenePort* scenes = nullptr;
    terminal::StreamPump* pump = nullptr;
    // Refreshes the screen and looks for a Ctrl-Break, without idle work.
    std::function<void()> front_end_service;
    // When the front end wants its next pass (see InputNeighbours).
    std::function<int()> front_end_due_ms;
    // The application keys F1-F10 (shifted false) and Shift-F1-F10 (true).
    std::function<void(int, bool)> run_app;
};

class InputNeighboursAdapter final : public terminal::InputNeighbours {
public:
    explicit InputNeighboursAdapter(ScreenModePort& display)
        : m_display(display)
    {
    }
    void set_ports(NeighbourPorts ports) { m_ports = std::move(ports); }

    void mouse_poll(bool tracking) override
    {
        m_buttons = m_ports.mouse ? m_ports.mouse->mouse_poll(tracking) : 0;
    }
    // The buttons of the last poll, which counts presses since the poll
    // before, so that a click between two polls is not lost.
    bool mouse_right_button() override { return (m_buttons & kMouseRightBit) != 0; }
    bool region_key(int32_t key) override { return m_ports.mouse && m_ports.mouse->region_key(key); }
    bool modal_callback_run() override { return m_ports.pump && m_ports.pump->modal_callback_run(); }
    void scene_queue_run() override
    {
        if (m_ports.scenes)
            m_ports.scenes->scene_queue_run();
    }
    void graphics_reset() override { m_display.graphics_start(); }
    void front_end_service() override
    {
        if (m_ports.front_end_service)
            m_ports.front_end_service();
    }
    int front_end_due_ms() override { return m_ports.front_end_due_ms ? m_ports.front_end_due_ms() : -1; }

private:
    static constexpr int kMouseRightBit = 2;

    ScreenModePort& m_display;
    NeighbourPorts m_ports;
    int m_buttons = 0;
};

} // namespace tavo::startup::wiring
