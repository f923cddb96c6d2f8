/*
 * Carries out pause directives and the waits between files, on top of the keyboard loop's idle
 * work. A directive pause either reuses the More prompt or counts clock ticks, and the end-of-file
 * wait sets the stream back to playing before it waits for a key no region claims.
 */
#include "terminal/pauses.h"

#include "terminal/ansi_handler.h"

namespace tavo::terminal {

Pauses::Pauses(KeyboardInput& keyboard, Paging& paging, core::RunState& run)
    : m_keyboard(keyboard)
    , m_paging(paging)
    , m_run(run)
{
}

void Pauses::play_directive(std::string_view argument)
{
    if (argument == "/HOLD" || argument == "/PAUSE" || argument == "/WAIT") {
        m_paging.more_prompt();
    } else if (argument.starts_with("/PAUSE:")) {
        // The number after "/PAUSE:" is in seconds and becomes tenths here.
        pause_tenths(ansi_number(argument.substr(7)) * 10);
    }
}

void Pauses::pause_tenths(int tenths)
{
    // 1092 ticks are 60 seconds; the 300 rounds.
    const int64_t ticks = (static_cast<int64_t>(tenths) * 1092 + 300) / 600;
    platform::Clock& clock = m_keyboard.clock();
    const uint32_t deadline = clock.ticks() + static_cast<uint32_t>(ticks);
    InputNeighbours& neighbours = m_keyboard.neighbours();
    // The signed difference keeps working when the tick counter wraps.
    while (static_cast<int32_t>(clock.ticks() - deadline) < 0) {
        neighbours.mouse_poll(true);
        if (neighbours.mouse_right_button()) {
            m_run.abort_requested = true;
        }
        // Checked on each pass, so an abort set elsewhere also ends the pause.
        if (m_run.abort_requested) {
            return;
        }
        if (m_keyboard.keyboard().key_waiting()) {
            m_keyboard.keyboard().read_key(); // consumed, not kept as the last key
            return;
        }
        m_keyboard.music().music_poll();
        m_keyboard.idle_service();
        m_keyboard.idle_slice();
    }
}

void Pauses::end_of_file_wait()
{
    if (m_run.abort_requested) {
        return;
    }
    // A file stopped by "n" at the More prompt is marked playing again, so the next file runs. A
    // requested abort has already returned above.
    m_run.stream_state = core::StreamState::playing;
    m_keyboard.music().music_play(kEndOfFileMusic);
    m_keyboard.key_wait_unclaimed();
}

} // namespace tavo::terminal
