// The real subsystems of a run, built over the platform and the viewer's
// shared state and connected to each other: the display (graphics device,
// text window), the byte dispatcher with its connections, and the music.
// The viewer owns one and points its ports here.
#pragma once

#include "core/shared_state.h"
#include "platform/services.h"
#include "sound/music.h"
#include "startup/subsystem_ports.h"
#include "startup/wiring/dispatcher_connections.h"
#include "startup/wiring/display_adapter.h"
#include "startup/wiring/music_adapter.h"
#include "startup/wiring/terminal_adapter.h"
#include "startup/wiring/text_window_connections.h"
#include "storage/cache.h"
#include "storage/fault_alarm.h"
#include "terminal/dispatcher.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

struct SharedState {
    core::Settings& settings;
    core::RunState& run;
    core::DisplayState& display;
    storage::Cache& cache;
    storage::FaultAlarm& alarm;
};

class WiredSubsystems {
public:
    // hooks: the viewer's idle pass and abort check, which foreground music
    // runs while it waits. Only used once the run has begun.
    WiredSubsystems(platform::PlatformServices& platform, SharedState shared, terminal::StreamHooks& hooks);
    WiredSubsystems(const WiredSubsystems&) = delete;
    WiredSubsystems& operator=(const WiredSubsystems&) = delete;

    DisplayPort& display_port() { return m_display; }
    TerminalPort& terminal_port() { return m_terminal; }
    MusicPort& music_port() { return m_music_port; }
    terminal::ByteSink& byte_sink() { return m_dispatcher; }

    DisplayAdapter& display() { return m_display; }
    terminal::Dispatcher& dispatcher() { return m_dispatcher; }
    sound::Music& music() { return m_music; }

private:
    DisplayAdapter m_display;
    sound::Music m_music;
    MusicAdapter m_music_port;
    StreamHooksLink m_music_link;
    WindowHooks m_window_hooks;
    terminal::Dispatcher m_dispatcher;
    TerminalAdapter m_terminal;
    WindowTextOutput m_text_output;
    MusicQueueSink m_music_sink;
    DisplayGraphicsStarter m_graphics_starter;
    AlarmFaultReporter m_faults;
};

} // namespace tavo::startup::wiring
