/*
 * Plays each effect by switching the speaker to a frequency for a fixed number of milliseconds and
 * waiting on the clock, so the call blocks for the whole effect. A hush check comes first and, for
 * the repeating effects, after each repetition.
 */
#include "sound/sound_effects.h"

namespace tavo::sound {

void SoundEffects::play(SoundEffect effect)
{
    if (m_music.sound_hushed())
        return;
    switch (effect) {
    case SoundEffect::beep:
        tone(1000, 75);
        silence(75);
        break;
    case SoundEffect::blip:
        tone(50, 25);
        silence(10);
        break;
    case SoundEffect::music:
        for (int repetition = 0; repetition < 4; ++repetition) {
            // Seven falling tones from 1300 down to 700 Hz, then 850 and 950: nine 10 ms tones, so
            // about 90 ms per repetition.
            for (int freq_hz = 1300; freq_hz >= 700; freq_hz -= 100)
                tone(freq_hz, 10);
            tone(850, 10);
            tone(950, 10);
            if (m_music.sound_hushed())
                break;
        }
        break;
    case SoundEffect::alarm:
        for (int repetition = 0; repetition < 3; ++repetition) {
            tone(320, 200);
            tone(160, 425);
            if (m_music.sound_hushed())
                break;
        }
        break;
    case SoundEffect::phaser:
        // The phaser steps from 2500 down to 60 Hz in 123 tones of 2 ms, about a quarter second.
        // The reverse phaser climbs from 50 to 2490 Hz the same way.
        for (int freq_hz = 2500; freq_hz >= 50; freq_hz -= 20)
            tone(freq_hz, 2);
        break;
    case SoundEffect::revphaser:
        for (int freq_hz = 50; freq_hz <= 2500; freq_hz += 20)
            tone(freq_hz, 2);
        break;
    }
    m_speaker.tone_off();
    // Checking once more lets a key pressed during the effect hush any queued music too.
    m_music.sound_hushed();
}

void SoundEffects::tone(int freq_hz, int duration_ms)
{
    m_speaker.tone_on(freq_hz);
    delay_ms(duration_ms);
}

void SoundEffects::silence(int duration_ms)
{
    m_speaker.tone_off();
    delay_ms(duration_ms);
}

// The window clock's idle may return early on an event, so wait by the clock.
void SoundEffects::delay_ms(int duration_ms)
{
    uint64_t deadline_us = m_clock.microseconds() + static_cast<uint64_t>(duration_ms) * 1000;
    for (;;) {
        uint64_t now_us = m_clock.microseconds();
        if (now_us >= deadline_us)
            return;
        // Rounds up so that idle never asks for 0 ms while time remains. For example, 1500 µs left
        // becomes 2 ms.
        m_clock.idle(static_cast<int>((deadline_us - now_us + 999) / 1000));
    }
}

} // namespace tavo::sound
