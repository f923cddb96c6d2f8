/*
 * Plays music strings in the manner of the PC's play statement. music_play upper-cases the text
 * and queues its bytes. music_service advances the music: it turns the speaker off at a note's off
 * time, waits out the silent rest of the slot, and then executes queued commands until one starts
 * a note. Times are fine-clock values compared by difference, with 0 meaning none. A foreground
 * string is waited for inside music_play; a background one is left in the queue.
 */
#include "sound/music.h"

#include "platform/square_wave.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavo::sound {

namespace {

    // Semitones above C of the note letters, indexed by (letter code - 60) mod 7:
    // C D E F G A B.
    constexpr std::array<int, 7> kLetterSemitones { 0, 2, 4, 5, 7, 9, 11 };

    // The twelve semitones from C in the octave whose A is 14080 Hz; lower
    // octaves halve them.
    constexpr std::array<int, 12> kTopOctaveHz { 8372, 8870, 9397, 9956, 10548, 11175, 11840, 12544, 13290,
        14080, 14917, 15804 };

    // Slot length in fine-clock units for 294912 / (length value x tempo value),
    // the product kept to 16 bits as the PC computes it.
    constexpr uint32_t kSlotDividend = 294912;

    constexpr bool is_digit(int byte)
    {
        return byte >= '0' && byte <= '9';
    }
    constexpr bool is_upper(int byte)
    {
        return byte >= 'A' && byte <= 'Z';
    }

    // Times of the fine clock compared across its wrap.
    constexpr bool before(uint32_t a, uint32_t b)
    {
        // Example: before(0xFFFFFFF0, 0x10) is true, since the difference 0xFFFFFFE0 reads as -32.
        return static_cast<int32_t>(a - b) < 0;
    }

} // namespace

std::string_view jingle_text(Jingle jingle)
{
    switch (jingle) {
    case Jingle::error:
        return "T120O1MNL8GEGC";
    case Jingle::bell:
        return "T120O3MNL4A16";
    case Jingle::end_of_file:
        return "T120MNL4O5A16";
    }
    // An out-of-range value gives an empty string, which queues nothing.
    return {};
}

int note_frequency_hz(int note)
{
    if (note <= 0)
        return 0;
    // Note 1 is C of octave 0. Example: note 34 is octave 2, index 9 (A), so 14080 >> 5 = 440 Hz.
    int octave = (note - 1) / 12;
    int base_hz = kTopOctaveHz[static_cast<size_t>((note - 1) % 12)];
    // B sharp of octave 7 is note 97, an octave above the table's top C.
    return octave <= 7 ? base_hz >> (7 - octave) : base_hz << std::min(octave - 7, 4);
}

Music::Music(const core::Settings& settings, platform::Speaker& speaker, platform::Clock& clock,
    platform::Keyboard& keyboard)
    : m_settings(settings)
    , m_speaker(speaker)
    , m_clock(clock)
    , m_keyboard(keyboard)
    , m_fine_clock(clock)
{
}

void Music::music_play(std::string_view text)
{
    // The span overload upper-cases in place, so the read-only view is copied first.
    std::string copy(text);
    music_play(std::span<char>(copy.data(), copy.size()));
}

void Music::music_play(std::span<char> text)
{
    if (!m_settings.sound_enabled)
        return;
    // Fine-clock time 0 means "none" to the note timing.
    while (fine_clock() == 0)
        wait_a_little();

    // Stops at the first NUL, so a buffer with a terminator ends there.
    size_t length = 0;
    while (length < text.size() && text[length] != '\0') {
        if (text[length] >= 'a' && text[length] <= 'z')
            text[length] = static_cast<char>(text[length] - 'a' + 'A');
        ++length;
    }

    size_t at = 0;
    // A leading F or B on its own chooses the mode for this string and is skipped; followed by an
    // accidental or a digit, it is a note. Only F sets anything here.
    if (length > 0 && (text[0] == 'F' || text[0] == 'B')) {
        char after = length > 1 ? text[1] : '\0';
        bool is_note = after == '#' || after == '+' || after == '-' || is_digit(after);
        if (!is_note) {
            if (text[0] == 'F')
                m_state.foreground = true;
            at = 1;
        }
    }

    for (; at < length; ++at) {
        auto byte = static_cast<uint8_t>(text[at]);
        // A pause anywhere in the string makes the whole string foreground.
        if (byte == 'P')
            m_state.foreground = true;
        while (!m_queue.push(byte)) {
            // Called from inside the service, the queue cannot drain: the
            // rest of the string is dropped rather than waited for forever.
            if (m_state.service_running)
                return;
            music_poll();
            // Still full after a poll: the service idles, and one millisecond passes before the
            // next push.
            if (m_queue.full()) {
                idle_service();
                wait_a_little();
            }
        }
    }

    // Run the commands at the head of the string now, so that an "MF" or
    // "MB" there decides whether this string is waited for.
    music_poll();

    // Waits until nothing is pending, or until music_poll answers non-zero.
    if (m_state.foreground) {
        while (music_pending()) {
            if (music_poll() != 0)
                break;
            idle_service();
            wait_a_little();
        }
    }
}

int Music::music_service()
{
    // Nothing queued and no note sounding: nothing to do.
    if (m_queue.empty() && m_state.off_time == 0)
        return 1;
    // Reentry guard: a nested call answers 1 at once.
    if (m_state.service_running)
        return 1;
    m_state.service_running = true;
    // Every return after the flag is set goes through done, so the flag is always cleared.
    auto done = [this](int result) {
        m_state.service_running = false;
        return result;
    };
    if (sound_hushed())
        return done(1);

    uint32_t now = fine_clock();
    if (m_state.off_time != 0) {
        // The note still sounds: 0 means more is to come.
        if (before(now, m_state.off_time))
            return done(0);
        m_speaker.tone_off();
        if (m_state.note_end != 0) {
            // The silent rest of the note's slot.
            m_state.off_time = m_state.note_end;
            m_state.note_end = 0;
            if (before(now, m_state.off_time))
                return done(0);
        }
        m_state.off_time = 0;
    }

    // A command that starts a note sets off_time ahead of now, which ends the loop; commands that
    // only set state run back to back. execute_command answers 1 on an empty queue.
    while (!m_queue.empty() && (m_state.off_time == 0 || before(m_state.off_time, now))) {
        if (execute_command())
            return done(1);
    }
    return done(0);
}

void Music::music_reset()
{
    // The whole state returns to its defaults, except the reentry flag.
    bool running = m_state.service_running;
    m_queue.clear();
    m_state = MusicState {};
    m_state.service_running = running; // a service further up the stack still runs
    m_speaker.tone_off();
}

// Unlike music_reset, keeps octave, tempo, length and articulation, and resets the hold that
// sound_hushed applies after a hush.
void Music::music_stop()
{
    m_queue.clear();
    m_state.foreground = false;
    // The sounding note is gone with the speaker: nothing is pending any more.
    m_state.off_time = 0;
    m_state.note_end = 0;
    m_speaker.tone_off();
    m_state.last_hush = kHushLongAgo;
}

int Music::ms_until_due()
{
    if (!music_pending())
        return -1;
    // A queue with no note sounding is due now.
    if (m_state.off_time == 0)
        return 0;
    // The first microsecond at which the fine clock reaches the off time.
    uint64_t due_us
        = static_cast<uint64_t>(m_state.off_time) * kTimerCountsPerFineUnit * 1000000 / platform::kTimerHz;
    // The division rounds down, so step up to the first microsecond that fine_units_from_us maps
    // to the off time.
    while (fine_units_from_us(due_us) < m_state.off_time)
        ++due_us;
    uint64_t now_us = m_clock.microseconds();
    if (due_us <= now_us)
        return 0;
    // Rounds up to whole milliseconds, capped at 2^30.
    return static_cast<int>(std::min<uint64_t>((due_us - now_us + 999) / 1000, 1 << 30));
}

int Music::sound_hushed()
{
    if (!m_settings.sound_enabled)
        return 1;
    // The difference is taken in unsigned arithmetic, so it stays right across the tick counter's
    // wrap.
    auto now = static_cast<int32_t>(m_clock.ticks());
    int32_t since
        = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_state.last_hush));
    // Within kHushHoldTicks of the last hush, sound stays hushed without any check. After that, an
    // abort or a waiting key hushes it again and restarts the hold.
    if (since >= kHushHoldTicks) {
        if (m_link->abort_check() != core::StreamState::aborted && !m_keyboard.key_waiting())
            return 0;
    }
    m_queue.clear();
    m_state.off_time = 0;
    m_state.note_end = 0;
    m_speaker.tone_off();
    m_state.last_hush = now;
    return 1;
}

void Music::note_start(int note, uint16_t length_value)
{
    if (length_value == 0)
        length_value = m_state.default_length_value;
    // Example: L4 (36) at T120 (105) gives the product 3,780 and a slot of 294,912 / 3,780 = 78
    // fine units.
    auto product = static_cast<uint16_t>(
        static_cast<uint32_t>(length_value) * static_cast<uint32_t>(m_state.tempo_value));
    // A product that wrapped to 0 stood for 65536.
    uint32_t slot = product != 0 ? kSlotDividend / product : kSlotDividend / 65536;

    int freq_hz = note_frequency_hz(note);
    // Note 0 is a pause: the speaker is not switched, only the slot is timed.
    if (freq_hz != 0)
        m_speaker.tone_on(freq_hz);

    uint32_t start = fine_clock();
    m_state.note_end = start + slot;
    // The silent part is slot x articulation / 8, taken off the end of the slot.
    m_state.off_time = m_state.note_end - slot * static_cast<uint32_t>(m_state.articulation) / 8;
}

int32_t Music::read_number()
{
    int32_t value = 0;
    bool any = false;
    // Reads at most five digits; a sixth is left for the next command.
    for (int digits = 0; digits < 5; ++digits) {
        int byte = m_queue.next();
        if (!is_digit(byte)) {
            // A non-digit goes back to the queue, unless the queue was empty or the byte is 0x80
            // or above, in which case it is dropped.
            if (byte != MusicQueue::kEmpty && byte < 0x80)
                m_queue.push_back();
            break;
        }
        value = value * 10 + (byte - '0');
        any = true;
    }
    // -1 for no digits, so callers can tell it from 0.
    return any ? value : -1;
}

uint16_t Music::read_length()
{
    int32_t number = read_number();
    // Lengths are held times nine; each dot takes two thirds of that, which makes the slot half as
    // long again. Example: 4 gives 36, and 4. gives 24.
    uint16_t length_value = number > 0 ? static_cast<uint16_t>(number * 9) : m_state.default_length_value;
    for (;;) {
        int byte = m_queue.next();
        if (byte == '.') {
            length_value = static_cast<uint16_t>(length_value * 2 / 3);
            continue;
        }
        if (byte != MusicQueue::kEmpty)
            m_queue.push_back();
        return length_value;
    }
}

int Music::execute_command()
{
    int command = MusicQueue::kEmpty;
    do {
        // Skips bytes that are no command, such as spaces and digits.
        command = m_queue.next();
        if (command == MusicQueue::kEmpty)
            return 1;
    } while (!is_upper(command) && command != '<' && command != '>');

    switch (command) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G': {
        // Example: 'A' is 65, (65 - 60) % 7 = 5, which gives 9 semitones.
        int semitone = kLetterSemitones[static_cast<size_t>((command - 60) % 7)];
        int accidental = m_queue.next();
        if (accidental == '#' || accidental == '+')
            ++semitone;
        else if (accidental == '-')
            --semitone;
        else if (accidental != MusicQueue::kEmpty)
            m_queue.push_back();
        uint16_t length_value = read_length();
        // C-flat of octave 0 comes out as note 0, a pause.
        note_start(m_state.octave * 12 + semitone + 1, length_value);
        break;
    }
    case 'P':
        note_start(0, read_length());
        break;
    case 'L': {
        int32_t n = read_number();
        // A number out of range, or none at all, leaves the default unchanged.
        if (n >= 1 && n <= 64)
            m_state.default_length_value = static_cast<uint16_t>(n * 9);
        break;
    }
    case 'M':
        switch (m_queue.next()) {
        case 'B':
            m_state.foreground = false;
            break;
        case 'F':
            m_state.foreground = true;
            break;
        case 'L':
            m_state.articulation = Articulation::legato;
            break;
        case 'N':
            m_state.articulation = Articulation::normal;
            break;
        case 'S':
            m_state.articulation = Articulation::staccato;
            break;
        case MusicQueue::kEmpty:
            break;
        default:
            m_queue.push_back();
            break;
        }
        break;
    case 'N': {
        int32_t n = read_number();
        if (n >= 0 && n <= kHighestNote)
            note_start(static_cast<int>(n), 0);
        break;
    }
    case 'O': {
        int32_t n = read_number();
        if (n >= 0 && n <= 7)
            m_state.octave = static_cast<int16_t>(n);
        break;
    }
    case 'T': {
        int32_t n = read_number();
        // Example: T120 stores 105.
        if (n >= 32 && n <= 255)
            m_state.tempo_value = static_cast<int16_t>(n * 7 / 8);
        break;
    }
    case '<':
        if (m_state.octave > 0)
            --m_state.octave;
        break;
    case '>':
        if (m_state.octave < 7)
            ++m_state.octave;
        break;
    default:
        break; // other letters mean nothing
    }
    return 0;
}

void Music::wait_a_little()
{
    // Idling rather than spinning lets a clock that moves only while idle get on.
    m_clock.idle(1);
}

} // namespace tavo::sound
