// ANSI music on the PC speaker. Music strings are queued and played in the
// background by polling: the stream pump, the dispatcher and the key waits
// call the service between bytes, and each call starts or stops at most the
// note that is due. A pressed key hushes everything; the sound setting turns
// it all off.
#pragma once

#include "core/shared_state.h"
#include "platform/platform.h"
#include "sound/fine_clock.h"
#include "sound/music_queue.h"
#include "sound/terminal_link.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tavo::sound {

// Lengths are kept as 9 x the note-length denominator, so that one or two
// dots (each x 2 / 3) divide exactly.
inline constexpr uint16_t kQuarterLengthValue = 36;
inline constexpr int16_t kTempo120Value = 105; // quarter notes per minute x 7 / 8
inline constexpr int32_t kHushLongAgo = -1073741824;
// A key hush holds while sound requests keep coming within this many ticks.
inline constexpr int32_t kHushHoldTicks = 20;
inline constexpr int kHighestNote = 96;

enum class Articulation : int16_t {
    legato = 0, // ML: the note sounds for its whole slot
    normal = 1, // MN: 7/8
    staccato = 2, // MS: 6/8
};

struct MusicState {
    uint16_t default_length_value = kQuarterLengthValue;
    int16_t octave = 4;
    Articulation articulation = Articulation::normal;
    int16_t tempo_value = kTempo120Value;
    bool foreground = false;
    // Fine-clock times; 0 = none.
    uint32_t off_time = 0; // the sounding note stops
    uint32_t note_end = 0; // its slot ends
    int32_t last_hush = kHushLongAgo; // ticks
    bool service_running = false;
};

enum class Jingle {
    error, // before the missing-font and bad-fill warnings
    bell, // the BEL character
    end_of_file, // the end-of-file wait
};

std::string_view jingle_text(Jingle jingle);

// The speaker frequency of note 1..96 (C of octave 0 is note 1); 0 for a rest.
int note_frequency_hz(int note);

class Music {
public:
    Music(const core::Settings& settings, platform::Speaker& speaker, platform::Clock& clock,
        platform::Keyboard& keyboard);

    // The keyboard layer's abort check and idle work; until connected,
    // nothing aborts and there is no idle work.
    void connect(TerminalLink& link) { m_link = &link; }

    // Queues a music string (up to its end or a NUL), upper-casing it in
    // place; waits until it has played when it is a foreground string.
    void music_play(std::span<char> text);
    void music_play(std::string_view text);
    void play_jingle(Jingle jingle) { music_play(jingle_text(jingle)); }

    // 1 when there is nothing to play (or sound is hushed, or the service is
    // already running further up the call stack), 0 while music is going on.
    int music_service();
    bool music_pending() const { return !m_queue.empty() || m_state.off_time != 0; }
    int music_poll() { return music_pending() ? music_service() : 1; }
    void music_reset();
    void music_stop();
    // Milliseconds until the service has something to do (0 when it has now),
    // or -1 when nothing is pending: a wait may idle that long without making
    // a note late. Waits on the virtual clock use it to keep notes in time.
    int ms_until_due();

    // 1 when no sound may be made now: sound off, a key or an abort just
    // silenced it, or one did within the last 20 ticks. Silencing empties the
    // queue and stops the speaker.
    int sound_hushed();

    // Starts note n (0 = rest, 1..96) of length value L (0 = the default).
    void note_start(int note, uint16_t length_value);
    uint32_t fine_clock() { return m_fine_clock.now(); }

    const MusicState& state() const { return m_state; }
    int queued_bytes() const { return m_queue.size(); }

private:
    // 1 when the queue ran out before a command was found.
    int execute_command();
    int32_t read_number();
    uint16_t read_length();
    // Gives time away while music makes the program wait.
    void wait_a_little();
    void idle_service() { m_link->idle_service(); }

    const core::Settings& m_settings;
    platform::Speaker& m_speaker;
    platform::Clock& m_clock;
    platform::Keyboard& m_keyboard;
    NoTerminalLink m_no_link;
    TerminalLink* m_link = &m_no_link;
    FineClock m_fine_clock;
    MusicQueue m_queue;
    MusicState m_state;
};

} // namespace tavo::sound
