// The headless front end: virtual clock, scripted input, no window and no
// audio device. What tests, benchmarks and batch conversion run on.
#pragma once

#include <memory>
#include <vector>

#include "platform/gif_recorder.h"
#include "platform/posix_files.h"
#include "platform/posix_process.h"
#include "platform/scripted_input.h"
#include "platform/services.h"
#include "platform/speakers.h"
#include "platform/virtual_clock.h"
#include "platform/wav_speaker.h"

namespace tavo::platform {

// Keeps the last picture shown, for nobody to see.
class HeadlessPresentation final : public Presentation {
public:
    void show_graphics(GraphicsPixels, const Palette&) override { ++m_frames; }
    void show_text(TextCells, bool) override { ++m_frames; }
    void set_title(const std::string& file_name) override { m_title = file_name; }
    const std::string& title() const { return m_title; }
    int frames() const { return m_frames; }

private:
    std::string m_title;
    int m_frames = 0;
};

class HeadlessFrontEnd {
public:
    // wav_path: where to record the speaker (--wav), empty for silence.
    HeadlessFrontEnd(std::vector<ScriptEvent> script, const std::string& wav_path);

    PlatformServices& services() { return m_services; }
    VirtualClock& clock() { return m_clock; }
    SnapshotRequests& snapshots() { return m_input; }
    // False when a recording was asked for and its file could not be made.
    bool recording_ok() const { return m_recording_ok; }
    // Completes the recording's file; false when it could not be made or
    // written whole. True without a recording.
    bool finish_recording() { return !m_wav || m_wav->finish(); }
    // The animation recorder (--gif), watching the virtual clock; made at
    // the first call, at fps looks a virtual second.
    GifRecorder& gif_recorder(int fps);

private:
    Speaker& choose_speaker(const std::string& wav_path);

    VirtualClock m_clock;
    ScriptedInput m_input;
    SilentSpeaker m_silent;
    std::unique_ptr<WavSpeaker> m_wav;
    std::unique_ptr<GifRecorder> m_gif;
    bool m_recording_ok = true;
    HeadlessPresentation m_presentation;
    PosixFileSystem m_files;
    PosixLauncher m_launcher;
    PosixEnvironment m_environment;
    StdConsole m_console;
    PosixProcess m_process;
    PlatformServices m_services;
};

} // namespace tavo::platform
