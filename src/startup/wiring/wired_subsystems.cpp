#include "startup/wiring/wired_subsystems.h"

namespace tavo::startup::wiring {

WiredSubsystems::WiredSubsystems(
    platform::PlatformServices& platform, SharedState shared, terminal::StreamHooks& hooks)
    : m_display(shared.settings, shared.display, platform.clock, platform.files)
    , m_music(shared.settings, platform.speaker, platform.clock, platform.keyboard)
    , m_music_port(m_music)
    , m_music_link(hooks)
    , m_window_hooks(m_music)
    , m_dispatcher(shared.settings, shared.display, shared.run, shared.cache)
    , m_terminal(m_dispatcher)
    , m_text_output(m_display.text_window())
    , m_music_sink(m_music)
    , m_graphics_starter(m_display)
    , m_faults(shared.alarm, platform.clock)
{
    m_music.connect(m_music_link);
    m_display.text_window().set_hooks(m_window_hooks);
    terminal::DispatcherSinks sinks;
    sinks.text = &m_text_output;
    sinks.music = &m_music_sink;
    sinks.graphics = &m_graphics_starter;
    sinks.faults = &m_faults;
    m_dispatcher.connect(sinks);
}

} // namespace tavo::startup::wiring
