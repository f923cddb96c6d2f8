/*
 * Answers the viewer's keyboard questions from the platform keyboard, mouse and clock, all through
 * the shared run state. key_poll stores a real or made-up key in last_key. abort_check turns a key
 * that no mouse region claims into an abort. key_wait loops over background work until a key, an
 * abort or the sleep deadline. end_of_file_wait plays its note, then waits until a key that no
 * region takes.
 */
#include "startup/key_input_standin.h"

namespace tavo::startup {

namespace {

    constexpr int kIdleSliceMs = 10;
    constexpr int kEscape = 27;
    constexpr int kEnter = 13;

} // namespace

bool KeyInputStandIn::key_poll()
{
    if (m.keyboard.key_waiting()) {
        m.run.last_key = m.keyboard.read_key();
        if (m.run.last_key == kEscape)
            m.run.abort_requested = true;
        return true;
    }
    // A press with button bit 2 acts as Escape: it requests the abort and reports key 27.
    if (m.mouse.read().buttons & 2) {
        m.run.abort_requested = true;
        m.run.last_key = kEscape;
        return true;
    }
    // The region marker is answered once as Enter, so the next poll does not repeat it.
    if (m.run.last_key == core::kLastKeyRegion) {
        m.run.last_key = kEnter;
        return true;
    }
    return false;
}

core::StreamState KeyInputStandIn::abort_check()
{
    if (!m.settings.abort_keys_enabled)
        return core::StreamState::playing;
    // A pending abort request ends the stream without polling; a polled key ends it only when no
    // mouse region claims it.
    if (m.run.abort_requested || (key_poll() && !m.mouse_regions.region_key(m.run.last_key))) {
        m.display.abort_reset();
        m.run.stream_state = core::StreamState::aborted;
    }
    return m.run.stream_state;
}

void KeyInputStandIn::idle_service()
{
    m.display.textwin_service_cursor(false);
    m.pump.modal_callback_run();
}

int32_t KeyInputStandIn::key_wait()
{
    m.keyboard.key_wait_begin();
    const uint32_t deadline = m.clock.ticks() + static_cast<uint32_t>(m.settings.sleep_timeout) * 18u;
    while (!key_poll() && !m.run.abort_requested) {
        m.music.music_poll();
        m.hooks.idle_service();
        if (!m.pump.modal_callback_run())
            m.scenes.scene_queue_run();
        // A timeout of zero never ends the wait; otherwise the sleep marker becomes the key.
        if (m.settings.sleep_timeout != 0 && m.clock.ticks() >= deadline) {
            m.run.last_key = core::kLastKeySleep;
            break;
        }
        m.clock.idle(kIdleSliceMs);
    }
    m.keyboard.key_wait_end();
    return m.run.last_key;
}

void KeyInputStandIn::end_of_file_wait()
{
    if (m.run.abort_requested)
        return;
    m.run.stream_state = core::StreamState::playing;
    m.music.music_play("T120MNL4O5A16");
    // Keys taken by a mouse region do not end the wait.
    do {
        key_wait();
    } while (!m.run.abort_requested && m.run.last_key != core::kLastKeySleep
        && m.mouse_regions.region_key(m.run.last_key));
}

} // namespace tavo::startup
