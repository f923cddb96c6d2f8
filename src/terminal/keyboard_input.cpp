/*
 * Turns keyboard and mouse input into one last-key value in the shared run state, and runs the
 * wait loops around it. key_poll is the single non-blocking check; key_wait repeats it with music,
 * background service and a timed sleep between tries; key_wait_unclaimed and abort_check add the
 * rule that a key a region takes is not an answer.
 */
#include "terminal/keyboard_input.h"

#include <algorithm>

#include "platform/virtual_clock.h"

namespace tavo::terminal {

KeyboardInput::KeyboardInput(platform::Keyboard& keyboard, platform::Clock& clock,
    graphics::TextWindow& window, core::Settings& settings, core::RunState& run, core::DisplayState& display)
    : m_keyboard(keyboard)
    , m_clock(clock)
    , m_window(window)
    , m_settings(settings)
    , m_run(run)
    , m_display(display)
{
}

void KeyboardInput::connect(InputNeighbours* neighbours, MusicPlayer* music)
{
    // A null pointer falls back to the built-in null base, so the loops below never test for a
    // missing part.
    m_neighbours = neighbours ? neighbours : &m_null_neighbours;
    m_music = music ? music : &m_null_music;
}

bool KeyboardInput::key_poll()
{
    // Order matters: a real key wins over the mouse, and a right click wins over a region
    // activation already recorded in last_key.
    if (m_keyboard.key_waiting()) {
        key_seen = true;
        m_run.last_key = m_keyboard.read_key();
        if (m_run.last_key == kEsc) {
            m_run.abort_requested = true;
        }
        return true;
    }
    m_neighbours->mouse_poll(true);
    if (m_neighbours->mouse_right_button()) {
        m_run.abort_requested = true;
        m_run.last_key = kEsc;
        return true;
    }
    if (m_run.last_key == core::kLastKeyRegion) {
        m_run.last_key = kEnter; // a region was clicked: read as Enter
        return true;
    }
    return false;
}

int32_t KeyboardInput::key_wait()
{
    // Ticks are unsigned and may wrap; the signed difference below still finds the deadline. With
    // sleep_timeout 10, the wait ends after 180 ticks.
    const uint32_t deadline
        = m_clock.ticks() + static_cast<uint32_t>(m_settings.sleep_timeout * kTicksPerSecond);
    m_keyboard.key_wait_begin();
    while (!key_poll() && !m_run.abort_requested) {
        m_music->music_poll();
        idle_service();
        // The scene queue runs only on passes where no modal step is pending.
        if (!m_neighbours->modal_callback_run()) {
            m_neighbours->scene_queue_run();
        }
        if (m_settings.sleep_timeout != 0 && static_cast<int32_t>(m_clock.ticks() - deadline) >= 0) {
            m_run.last_key = core::kLastKeySleep;
            break;
        }
        idle_slice();
    }
    m_keyboard.key_wait_end();
    return m_run.last_key;
}

int32_t KeyboardInput::key_wait_unclaimed()
{
    for (;;) {
        const int32_t key = key_wait();
        // An unattended answer would press the default button again and
        // again; it only moves the run on.
        if (m_run.abort_requested || m_keyboard.last_key_unattended() || !m_neighbours->region_key(key)) {
            return key;
        }
    }
}

void KeyboardInput::idle_slice()
{
    // The window front end sleeps on its event queue, the headless one moves
    // its virtual clock on.
    m_clock.idle(idle_slice_ms());
}

int KeyboardInput::idle_slice_ms()
{
    const uint64_t now_ms = m_clock.milliseconds();
    const uint64_t next_tick_ms = platform::ms_from_ticks(uint64_t { platform::ticks_from_ms(now_ms) } + 1);
    int wait_ms = static_cast<int>(next_tick_ms - now_ms);
    // A negative due time means that part has nothing waiting, so it is ignored. The max below
    // keeps a due-now 0 from turning the wait into a loop with no sleep.
    for (const int due_ms : { m_music->ms_until_due(), m_neighbours->front_end_due_ms() }) {
        if (due_ms >= 0) {
            wait_ms = std::min(wait_ms, due_ms);
        }
    }
    return std::max(wait_ms, 1);
}

void KeyboardInput::idle_service()
{
    m_neighbours->front_end_service();
    m_window.textwin_service_cursor(0);
    // The counter is eight bits and wraps from 255 to 0. Because it starts at 0, the very first
    // pass flushes as well.
    if (m_service_count++ == 0) {
        m_neighbours->flush_open_files(); // every 256th pass
    }
    m_neighbours->modal_callback_run();
}

core::StreamState KeyboardInput::abort_check()
{
    if (!m_settings.abort_keys_enabled) {
        return core::StreamState::playing;
    }
    // A key a region claims is used by the region instead of ending the stream. When abort keys
    // are off, the stored state is not read and playing comes back.
    if (m_run.abort_requested || (key_poll() && !m_neighbours->region_key(m_run.last_key))) {
        if (m_display.graphics_active) {
            m_neighbours->graphics_reset();
        } else {
            m_window.textwin_clear();
        }
        m_run.stream_state = core::StreamState::aborted;
    }
    return m_run.stream_state;
}

} // namespace tavo::terminal
