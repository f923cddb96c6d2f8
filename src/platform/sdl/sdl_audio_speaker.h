// The PC speaker of the window front end: an SDL audio device whose callback
// renders the speaker's square wave. Every switch of the speaker is stamped
// with the clock's time when it happens and rendered at the matching sample a
// fixed latency later, so note lengths and sweeps keep their exact timing
// however the callbacks fall, and the wave runs on across buffers without
// gaps. The device opens on the first tone, so a run with sound off never
// touches the audio system.
#pragma once

#include "platform/platform.h"
#include "platform/timed_tone_renderer.h"

#include <SDL.h>

#include <memory>

namespace tavo::platform {

class SdlAudioSpeaker final : public Speaker {
public:
    explicit SdlAudioSpeaker(Clock& clock);
    ~SdlAudioSpeaker() override;
    SdlAudioSpeaker(const SdlAudioSpeaker&) = delete;
    SdlAudioSpeaker& operator=(const SdlAudioSpeaker&) = delete;

    void tone_on(int freq_hz) override;
    void tone_off() override;

    // False when no audio device could be opened (the speaker is then mute).
    bool available() const { return !m_open_failed; }

private:
    bool ensure_open();
    static void SDLCALL audio_callback(void* user, Uint8* stream, int length_bytes);

    Clock& m_clock;
    bool m_audio_initialised = false;
    bool m_open_failed = false;
    SDL_AudioDeviceID m_device = 0;
    int m_freq_hz = 0; // what the speaker plays now; repeats are dropped
    std::unique_ptr<TimedToneRenderer> m_renderer;
};

} // namespace tavo::platform
