#include "startup/wiring/wired_subsystems.h"

namespace tavo::startup::wiring {

WiredSubsystems::WiredSubsystems(
    platform::PlatformServices& platform, SharedState shared, terminal::StreamHooks& hooks)
    : m_display(shared.settings, shared.run, shared.display, platform.clock, platform.files)
    , m_music(shared.settings, platform.speaker, platform.clock, platform.keyboard)
    , m_music_port(m_music)
    , m_music_link(hooks)
    , m_dispatcher(shared.settings, shared.display, shared.run, shared.cache)
    , m_terminal(m_dispatcher)
    , m_text_output(m_display.text_window())
    , m_music_sink(m_music)
    , m_graphics_starter(m_display)
    , m_graphics_leaver(m_display)
    , m_faults(shared.alarm, platform.clock)
    , m_neighbours(platform.mouse, shared.settings, m_display)
    , m_keyboard(platform.keyboard, platform.clock, m_display.text_window(), shared.settings, shared.run,
          shared.display)
    , m_notices(m_display.text_window(), m_keyboard)
    , m_ansi(m_dispatcher, m_display.text_window(), shared.settings, shared.display, m_notices)
    , m_paging(m_dispatcher, m_display.text_window(), m_display.text_screen(), m_keyboard, m_notices, m_ansi,
          shared.run, shared.display)
    , m_pauses(m_keyboard, m_paging, shared.run)
    , m_key_port(m_keyboard, m_pauses)
    , m_archive_hooks(m_key_port, m_notices, m_display.text_drawer())
    , m_appendix(
          platform.files, platform.process.program_file(), shared.settings, shared.run, m_archive_hooks)
    , m_start_links(m_dispatcher, m_notices, m_display)
    , m_rip_font_services(m_appendix, m_music, m_notices)
    , m_rip_fonts(m_display.text_drawer(), m_rip_font_services)
    , m_rip_links(m_key_port, m_dispatcher, m_music, m_notices)
    , m_rip(m_display.device(), m_display.text_drawer(), m_rip_fonts, m_display.text_window(),
          m_display.start(), shared.settings, shared.display, platform.clock)
    , m_rip_sink(m_rip)
    , m_archive(m_appendix, m_rip_fonts)
    , m_caption(m_display.device(), m_display.text_drawer(), m_display.text_window(), m_dispatcher,
          shared.settings, shared.display)
{
    m_display.set_caption(m_caption);
    m_display.start().set_links(m_start_links);
    m_rip_font_services.set_fonts(m_rip_fonts);
    m_rip.set_links(m_rip_links);
    m_rip.set_text_expander(&m_option_variables);
    m_music.connect(m_music_link);
    m_keyboard.connect(&m_neighbours, &m_music_sink);
    m_ansi.connect(&m_graphics_starter, &m_graphics_leaver);
    m_display.text_window().set_hooks(m_paging);
    terminal::DispatcherSinks sinks;
    sinks.text = &m_text_output;
    sinks.ansi = &m_ansi;
    sinks.rip = &m_rip_sink;
    sinks.music = &m_music_sink;
    sinks.pauses = &m_pauses;
    sinks.graphics = &m_graphics_starter;
    sinks.faults = &m_faults;
    m_dispatcher.connect(sinks);
}

} // namespace tavo::startup::wiring
