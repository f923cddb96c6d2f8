// The sound effects of the text variables BEEP, BLIP, MUSIC, ALARM, PHASER and
// REVPHASER. Unlike music they play at once and block for their length,
// driving the speaker directly; a key hushes the repeating ones between
// repetitions.
#pragma once

#include "platform/platform.h"
#include "sound/music.h"

namespace tavo::sound {

enum class SoundEffect {
    beep,
    blip,
    music,
    alarm,
    phaser,
    revphaser,
};

class SoundEffects {
public:
    SoundEffects(Music& music, platform::Speaker& speaker, platform::Clock& clock)
        : m_music(music)
        , m_speaker(speaker)
        , m_clock(clock)
    {
    }

    void play(SoundEffect effect);

private:
    void tone(int freq_hz, int duration_ms);
    void silence(int duration_ms);
    void delay_ms(int duration_ms);

    Music& m_music;
    platform::Speaker& m_speaker;
    platform::Clock& m_clock;
};

} // namespace tavo::sound
