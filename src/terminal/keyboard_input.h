// The keyboard side of the terminal: the key poll between stream bytes, the
// key waits with their idle work and sleep timeout, and the abort rules.
// Keys and mouse clicks share one path: a click on a mouse region arrives as
// Enter, the right mouse button as ESC.
#pragma once

#include <cstdint>

#include "core/shared_state.h"
#include "graphics/text_window.h"
#include "platform/platform.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::terminal {

// What the key waits reach in other parts: the mouse and its regions, the
// pending modal step of the stream pump, the scene queue, open work files
// and the graphics reset. The null base stands in until they exist.
class InputNeighbours {
public:
    virtual ~InputNeighbours() = default;
    // Polls the mouse; with tracking, regions under the pointer light up.
    virtual void mouse_poll(bool /*tracking*/) { }
    virtual bool mouse_right_button() { return false; }
    // True when a region takes the key.
    virtual bool region_key(int32_t /*key*/) { return false; }
    // Runs the pending modal step once; true while one is pending.
    virtual bool modal_callback_run() { return false; }
    virtual void scene_queue_run() { }
    virtual void flush_open_files() { }
    // The full graphics reset.
    virtual void graphics_reset() { }
    // The front end's share of every idle pass (showing the screen, seeing a
    // Ctrl-Break); it must not call back into idle_service.
    virtual void front_end_service() { }
    // Milliseconds within which the front end wants another pass (a changed
    // screen it held back), -1 when it has nothing due.
    virtual int front_end_due_ms() { return -1; }
};

class KeyboardInput {
public:
    static constexpr int32_t kEsc = 27;
    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kTicksPerSecond = 18;

    KeyboardInput(platform::Keyboard& keyboard, platform::Clock& clock, graphics::TextWindow& window,
        core::Settings& settings, core::RunState& run, core::DisplayState& display);
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    // Null members keep placeholders that do nothing.
    void connect(InputNeighbours* neighbours, MusicPlayer* music);

    // True when a key, a mouse abort or a region activation is in last_key.
    // Never blocks.
    bool key_poll();
    // Waits for a key or the abort flag, doing idle work, until the sleep
    // timeout (last_key -2). Answers last_key.
    int32_t key_wait();
    // key_wait again while each key is taken by a region.
    int32_t key_wait_unclaimed();
    // Gives time away while the program waits, until the next pass is due;
    // a window front end ends it early on input.
    void idle_slice();
    // How long that is: until the tick count moves on (the cursor, blinking,
    // the sleep timeout and the quiet time after a RIP command count ticks),
    // or sooner when the music or the front end is due first. At least 1.
    int idle_slice_ms();
    // One pass of background work.
    void idle_service();
    // Stops the stream when the user pressed a key no region claims (or
    // asked to abort): answers the stream state.
    core::StreamState abort_check();

    // Set by every key read; the notice box closes once it finds it set, and
    // whoever sets a modal step clears it.
    bool key_seen = false;

    platform::Keyboard& keyboard() { return m_keyboard; }
    platform::Clock& clock() { return m_clock; }
    InputNeighbours& neighbours() { return *m_neighbours; }
    MusicPlayer& music() { return *m_music; }

private:
    platform::Keyboard& m_keyboard;
    platform::Clock& m_clock;
    graphics::TextWindow& m_window;
    core::Settings& m_settings;
    core::RunState& m_run;
    core::DisplayState& m_display;
    InputNeighbours m_null_neighbours;
    MusicPlayer m_null_music;
    InputNeighbours* m_neighbours = &m_null_neighbours;
    MusicPlayer* m_music = &m_null_music;
    uint8_t m_service_count = 0;
};

} // namespace tavo::terminal
