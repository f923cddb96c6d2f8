#include "platform/headless_front_end.h"

namespace tavo::platform {

HeadlessFrontEnd::HeadlessFrontEnd(std::vector<ScriptEvent> script, const std::string& wav_path)
    : m_input(m_clock, std::move(script))
    , m_services { m_clock, m_input, m_input, choose_speaker(wav_path), m_presentation, m_files, m_launcher,
        m_environment, m_console, m_process }
{
    // A Ctrl-Break or an early exit ends the process without destroying
    // this front end: the recordings are completed first.
    m_process.set_before_exit([this] {
        if (m_wav)
            m_wav->finish();
        if (m_gif)
            m_gif->stop();
    });
}

GifRecorder& HeadlessFrontEnd::gif_recorder(int fps)
{
    if (!m_gif) {
        m_gif = std::make_unique<GifRecorder>(fps);
        m_clock.watch(m_gif.get());
    }
    return *m_gif;
}

Speaker& HeadlessFrontEnd::choose_speaker(const std::string& wav_path)
{
    if (wav_path.empty())
        return m_silent;
    m_wav = std::make_unique<WavSpeaker>(m_clock);
    m_recording_ok = m_wav->open(wav_path);
    return *m_wav;
}

} // namespace tavo::platform
