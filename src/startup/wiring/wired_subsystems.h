// The real subsystems of a run, built over the platform and the viewer's
// shared state and connected to each other: the display (graphics device,
// text window), the byte dispatcher with the ANSI layer, the keyboard,
// paging and pauses, the level-0 RIP commands with graphics start-up and
// the RIP fonts, the level-1 commands with the buttons, icons and clipboard,
// mouse regions and scene queue, the music and the appended archive. The
// viewer owns one and points its ports here.
#pragma once

#include "core/notices.h"
#include "core/shared_state.h"
#include "graphics/rip_fonts.h"
#include "graphics/rip_level0.h"
#include "interactive/buttons.h"
#include "interactive/drawing_state.h"
#include "interactive/icons_clipboard.h"
#include "interactive/mouse_regions.h"
#include "interactive/query/query_dialogs.h"
#include "interactive/rip_level1.h"
#include "interactive/scene_queue.h"
#include "platform/services.h"
#include "sound/music.h"
#include "sound/sound_effects.h"
#include "startup/appendix.h"
#include "startup/subsystem_ports.h"
#include "startup/wiring/archive_connections.h"
#include "startup/wiring/dispatcher_connections.h"
#include "startup/wiring/display_adapter.h"
#include "startup/wiring/frame_gate.h"
#include "startup/wiring/input_connections.h"
#include "startup/wiring/interactive_connections.h"
#include "startup/wiring/music_adapter.h"
#include "startup/wiring/query_connections.h"
#include "startup/wiring/rip_connections.h"
#include "startup/wiring/screen_state_connections.h"
#include "startup/wiring/terminal_adapter.h"
#include "startup/wiring/variable_connections.h"
#include "storage/cache.h"
#include "storage/fault_alarm.h"
#include "storage/text_variables.h"
#include "storage/variable_files.h"
#include "terminal/ansi_handler.h"
#include "terminal/dispatcher.h"
#include "terminal/dispatcher_text_window.h"
#include "terminal/keyboard_input.h"
#include "terminal/paging.h"
#include "terminal/paging_notices.h"
#include "terminal/pauses.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

struct SharedState {
    core::Settings& settings;
    core::RunState& run;
    core::DisplayState& display;
    storage::Cache& cache;
    storage::FaultAlarm& alarm;
    storage::WorkFiles& work_files;
};

class WiredSubsystems {
public:
    // hooks: the viewer's idle pass and abort check, which foreground music
    // runs while it waits. Only used once the run has begun.
    WiredSubsystems(platform::PlatformServices& platform, SharedState shared, terminal::StreamHooks& hooks);
    WiredSubsystems(const WiredSubsystems&) = delete;
    WiredSubsystems& operator=(const WiredSubsystems&) = delete;

    // The viewer's own parts that the key waits, the archive and RIP text
    // reach: mouse, scenes, pump, screen refresh, application keys.
    void set_neighbours(NeighbourPorts ports)
    {
        m_archive_hooks.set_pump(ports.pump);
        m_region_links.set_pump(ports.pump);
        m_region_links.set_run_app(ports.run_app);
        m_query_links.set_pump(ports.pump);
        if (ports.pump) {
            m_scenes.set_modal_callback(ports.pump->modal_callback());
            m_dialogs.set_modal_callback(ports.pump->modal_callback());
        }
        m_variable_screen.set_run_app(ports.run_app);
        m_neighbours.set_ports(std::move(ports));
    }

    ScreenModePort& screen_mode_port() { return m_display; }
    TextWindowPort& text_window_port() { return m_display; }
    PicturePort& picture_port() { return m_display; }
    TerminalPort& terminal_port() { return m_terminal; }
    MusicPort& music_port() { return m_music_port; }
    KeyPort& key_port() { return m_key_port; }
    ArchivePort& archive_port() { return m_archive; }
    MousePort& mouse_port() { return m_interactive_ports; }
    ScenePort& scene_port() { return m_interactive_ports; }
    terminal::ByteSink& byte_sink() { return m_dispatcher; }

    // Whether the idle pass should show the screen now (see FrameGate).
    bool frame_due(uint64_t now_ms) { return m_frames.due(m_display.screen(), now_ms); }
    int frame_ms_until_due(uint64_t now_ms) const { return m_frames.ms_until_due(now_ms); }

    DisplayAdapter& display() { return m_display; }
    terminal::Dispatcher& dispatcher() { return m_dispatcher; }
    terminal::KeyboardInput& keyboard() { return m_keyboard; }
    graphics::RipLevel0& rip() { return m_rip; }
    sound::Music& music() { return m_music; }
    interactive::IconsClipboard& icons() { return m_icons; }
    interactive::MouseRegions& regions() { return m_regions; }
    interactive::Buttons& buttons() { return m_buttons; }
    interactive::SceneQueue& scenes() { return m_scenes; }
    storage::TextVariables& variables() { return m_variables; }
    storage::VariableFiles& variable_files() { return m_variable_files; }
    // Where start-up stores the option variables.
    VariableStore& option_store() { return m_option_store; }
    // What the text variables' SAVE, RESTORE, SMF, RMF, STW, RTW, SCB, RCB
    // and PCB reach.
    storage::ScreenStateActions& screen_state_actions() { return m_screen_state_actions; }

private:
    void connect_interactive();
    void connect_variables();

    DisplayAdapter m_display;
    sound::Music m_music;
    MusicAdapter m_music_port;
    StreamHooksLink m_music_link;
    terminal::Dispatcher m_dispatcher;
    TerminalAdapter m_terminal;
    terminal::TextWindowOutput m_text_output;
    MusicQueueSink m_music_sink;
    DisplayGraphicsStarter m_graphics_starter;
    DisplayGraphicsLeaver m_graphics_leaver;
    AlarmFaultReporter m_faults;
    InputNeighboursAdapter m_neighbours;
    terminal::KeyboardInput m_keyboard;
    // The query dialogs and their notice box; the regions, buttons and pump
    // come later.
    interactive::QueryDialogs m_dialogs;
    QueryConnections m_query_links;
    // What every part that shows a notice is given: the notice box with the
    // page pause held.
    terminal::PagePauseHeldNotices m_notices;
    terminal::AnsiHandler m_ansi;
    terminal::Paging m_paging;
    terminal::Pauses m_pauses;
    KeyInputAdapter m_key_port;
    ArchiveHooks m_archive_hooks;
    Appendix m_appendix;
    GraphicsStartConnections m_start_links;
    RipFontConnections m_rip_font_services;
    graphics::RipFonts m_rip_fonts;
    RipLevel0Connections m_rip_links;
    graphics::RipLevel0 m_rip;
    interactive::DrawingState m_drawing_state;
    interactive::Buttons m_buttons;
    interactive::IconsClipboard m_icons;
    interactive::MouseRegions m_regions;
    interactive::SceneQueue m_scenes;
    interactive::RipLevel1 m_level1;
    Level1Connections m_level1_links;
    SceneConnections m_scene_links;
    ButtonConnections m_button_links;
    RegionConnections m_region_links;
    InteractivePorts m_interactive_ports;
    RipCommandSink m_rip_sink;
    ArchiveAdapter m_archive;
    Caption m_caption;
    FrameGate m_frames;
    sound::SoundEffects m_effects;
    storage::VariableFiles m_variable_files;
    storage::TextVariables m_variables;
    VariableScreenConnections m_variable_screen;
    VariableTerminalConnections m_variable_terminal;
    VariableSoundConnections m_variable_sounds;
    TextVariableLinks m_variable_links;
    OptionVariableStore m_option_store;
    ScreenStateConnections m_screen_state_links;
    ScreenStateVariables m_screen_state_actions;
};

} // namespace tavo::startup::wiring
