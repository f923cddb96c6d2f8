#include "platform/sdl/sdl_audio_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <span>

namespace tavo::platform {

namespace {

    constexpr int kWantedRateHz = 44100;
    constexpr Uint16 kBufferSamples = 512;
    // Switches made while one buffer plays land in a later one; four
    // buffers ahead (46 ms) leave room for a late callback and for a device
    // whose sample clock runs a few per cent off ours.
    constexpr int kLatencyBuffers = 4;

    // The sound libraries under SDL (ALSA, PulseAudio clients) print their
    // own complaints to standard error when they find no device, several
    // lines at every start of a machine without sound. A missing device
    // only means a mute speaker: their output is held off while the audio
    // system starts and the device opens.
    class StderrSilenced {
    public:
        StderrSilenced()
            : m_saved(::dup(STDERR_FILENO))
        {
            const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (m_saved >= 0 && null_fd >= 0)
                ::dup2(null_fd, STDERR_FILENO);
            if (null_fd >= 0)
                ::close(null_fd);
        }
        ~StderrSilenced()
        {
            if (m_saved < 0)
                return;
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
        StderrSilenced(const StderrSilenced&) = delete;
        StderrSilenced& operator=(const StderrSilenced&) = delete;

    private:
        int m_saved;
    };

} // namespace

SdlAudioSpeaker::SdlAudioSpeaker(Clock& clock)
    : m_clock(clock)
{
}

SdlAudioSpeaker::~SdlAudioSpeaker()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device); // waits for a running callback
    if (m_audio_initialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSpeaker::tone_on(int freq_hz)
{
    if (freq_hz <= 0) {
        tone_off();
        return;
    }
    if (freq_hz == m_freq_hz || !ensure_open())
        return;
    m_freq_hz = freq_hz;
    m_renderer->post(m_clock.microseconds(), freq_hz);
}

void SdlAudioSpeaker::tone_off()
{
    if (m_freq_hz == 0)
        return;
    m_freq_hz = 0;
    m_renderer->post(m_clock.microseconds(), 0);
}

bool SdlAudioSpeaker::ensure_open()
{
    if (m_device != 0)
        return true;
    if (m_open_failed)
        return false;
    const StderrSilenced quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_open_failed = true;
        return false;
    }
    m_audio_initialised = true;
    SDL_AudioSpec wanted {};
    wanted.freq = kWantedRateHz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &SdlAudioSpeaker::audio_callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained {};
    // Format and channels are converted by SDL if the device differs.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        m_open_failed = true;
        return false;
    }
    int rate_hz = obtained.freq > 0 ? obtained.freq : kWantedRateHz;
    uint64_t buffer = obtained.samples > 0 ? obtained.samples : kBufferSamples;
    m_renderer = std::make_unique<TimedToneRenderer>(rate_hz, buffer * kLatencyBuffers);
    m_device = device;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SDLCALL SdlAudioSpeaker::audio_callback(void* user, Uint8* stream, int length_bytes)
{
    auto* self = static_cast<SdlAudioSpeaker*>(user);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    self->m_renderer->render(std::span(samples, static_cast<size_t>(length_bytes) / 2));
}

} // namespace tavo::platform
