// The music player as start-up and the stream pump see it, and the link
// through which the music reaches the keyboard side while it makes the
// program wait.
#pragma once

#include <string>

#include "sound/music.h"
#include "sound/terminal_link.h"
#include "startup/subsystem_ports.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

class MusicAdapter final : public MusicPort {
public:
    explicit MusicAdapter(sound::Music& music)
        : m_music(music)
    {
    }
    void music_reset() override { m_music.music_reset(); }
    bool music_pending() override { return m_music.music_pending(); }
    bool music_poll() override { return m_music.music_poll() != 0; }
    void music_play(const std::string& music) override { m_music.music_play(std::string_view(music)); }

private:
    sound::Music& m_music;
};

// The abort check and the idle pass of the viewer, for foreground music.
class StreamHooksLink final : public sound::TerminalLink {
public:
    explicit StreamHooksLink(terminal::StreamHooks& hooks)
        : m_hooks(hooks)
    {
    }
    core::StreamState abort_check() override { return m_hooks.abort_check(); }
    void idle_service() override { m_hooks.idle_service(); }

private:
    terminal::StreamHooks& m_hooks;
};

} // namespace tavo::startup::wiring
