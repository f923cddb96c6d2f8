/*
 * Builds every subsystem of a run and ties them together. The initializer list creates the parts
 * in their declaration order, and the constructor body then adds the links that run backwards or
 * both ways with setters. Dispatcher output is connected last. connect_interactive joins the
 * level-1 parts: buttons, icons, regions, dialogs and scenes. connect_variables gives the text
 * variables their neighbours. Both are called only from the constructor.
 */
#include "startup/wiring/wired_subsystems.h"

namespace tavo::startup::wiring {

// Members are built in their header order, which this list follows. Several parts get references
// to members built later: m_query_links gets m_variables, and m_start_links gets m_buttons,
// m_icons, m_regions and m_scenes. Their constructors may therefore only store those references,
// not use them.
WiredSubsystems::WiredSubsystems(
    platform::PlatformServices& platform, SharedState shared, terminal::StreamHooks& hooks)
    : m_display(
        shared.settings, shared.run, shared.display, platform.clock, platform.files, shared.work_files)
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
    , m_neighbours(m_display)
    , m_keyboard(platform.keyboard, platform.clock, m_display.text_window(), shared.settings, shared.run,
          shared.display)
    , m_dialogs(interactive::QueryParts { shared.cache, m_display.device(), m_display.text_drawer(),
          m_display.text_window(), shared.settings, shared.display, shared.run })
    , m_query_links(m_dispatcher, m_keyboard, m_variables)
    , m_notices(m_dialogs, m_display.text_window())
    , m_ansi(m_dispatcher, m_display.text_window(), shared.settings, shared.display, m_notices)
    , m_paging(m_dispatcher, m_display.text_window(), m_display.text_screen(), m_keyboard, m_notices, m_ansi,
          shared.run, shared.display)
    , m_pauses(m_keyboard, m_paging, shared.run)
    , m_key_port(m_keyboard, m_pauses)
    , m_archive_hooks(m_key_port, m_display.text_drawer())
    , m_appendix(platform.files, platform.process.program_file(), shared.settings, shared.run,
          m_archive_hooks, m_notices)
    , m_start_links(m_dispatcher, m_dialogs, m_display, m_icons, m_regions, m_buttons, m_scenes)
    , m_rip_font_services(m_appendix, m_music)
    , m_rip_fonts(m_display.text_drawer(), m_rip_font_services, m_notices)
    , m_rip_links(m_key_port, m_dispatcher, m_music)
    , m_rip(m_display.device(), m_display.text_drawer(), m_rip_fonts, m_display.text_window(),
          m_display.start(), shared.settings, shared.display, platform.clock, m_notices)
    , m_drawing_state(m_display.device(), m_display.text_drawer(), m_rip_fonts, m_display.text_window())
    , m_buttons(m_display.device(), m_display.text_drawer(), shared.cache, shared.display)
    , m_icons(m_display.device(), m_display.text_window(), m_drawing_state, platform.files, shared.work_files,
          shared.settings, shared.display)
    , m_regions(m_display.device(), shared.cache, platform.mouse, platform.clock, shared.settings,
          shared.display, shared.run)
    , m_scenes(shared.cache, m_dispatcher)
    , m_level1(interactive::RipLevel1Parts { m_display.device(), m_display.text_drawer(),
          m_display.text_window(), shared.cache, platform.files, shared.settings, shared.display, m_icons,
          m_regions, m_dialogs, m_scenes, m_notices })
    , m_level1_links(m_key_port, m_dispatcher, m_buttons, m_regions)
    , m_scene_links(platform.files, platform.clock, shared.settings, m_faults, m_dispatcher)
    , m_button_links(m_display.text_window(), m_dispatcher)
    , m_region_links(m_display.text_window(), m_display.start(), m_dispatcher, m_dialogs)
    , m_interactive_ports(m_regions, m_scenes)
    , m_rip_sink(m_rip)
    , m_archive(m_appendix, m_rip_fonts)
    , m_caption(m_display.device(), m_display.text_drawer(), m_display.text_window(), m_dispatcher,
          shared.settings, shared.display)
    , m_effects(m_music, platform.speaker, platform.clock)
    , m_variable_files(shared.cache, platform.files, shared.settings)
    , m_variables(shared.cache, m_variable_files, platform.clock, platform.environment, shared.settings,
          shared.display)
    , m_variable_screen(m_display.text_window(), m_display.device(), m_regions, m_scenes)
    , m_variable_terminal(m_dispatcher, m_pauses)
    , m_variable_sounds(m_effects)
    , m_variable_links(m_variables)
    , m_option_store(m_variables)
    , m_screen_state_links(m_icons, m_regions, m_display.start())
    , m_screen_state_actions(m_display.screen_state(), m_regions, m_icons)
{
    // From here on every member exists, so links can point anywhere.
    m_display.set_caption(m_caption);
    m_display.start().set_links(m_start_links);
    m_display.start().set_notices(m_notices);
    // The font services were built before the fonts, and the fonts took the services. The services
    // only get the fonts back now, which lets fonts_extract mark them as preloaded.
    m_rip_font_services.set_fonts(m_rip_fonts);
    m_rip.set_links(m_rip_links);
    // The same m_variable_links object later serves as the dispatcher's variable evaluator. RIP
    // text and "@NAME@" codes therefore expand through one set of text variables.
    m_rip.set_text_expander(&m_variable_links);
    connect_variables();
    connect_interactive();
    // The regions get the work files here because their constructor does not take them.
    m_regions.set_work_files(shared.work_files);
    m_display.screen_state().set_links(m_screen_state_links);
    m_music.connect(m_music_link);
    // Both are passed as pointers to members of this object.
    m_keyboard.connect(&m_neighbours, &m_music_sink);
    m_ansi.connect(&m_graphics_starter, &m_graphics_leaver);
    m_ansi.set_palette_source(m_display);
    m_display.text_window().set_hooks(m_paging);
    // The sinks record is filled only after all eight outlet objects are built and linked. The
    // dispatcher is connected last, so its text, ANSI, RIP, music, pause, variable, graphics and
    // fault outlets are all in place when it receives them.
    terminal::DispatcherSinks sinks;
    sinks.text = &m_text_output;
    sinks.ansi = &m_ansi;
    sinks.rip = &m_rip_sink;
    sinks.music = &m_music_sink;
    sinks.pauses = &m_pauses;
    sinks.variables = &m_variable_links;
    sinks.graphics = &m_graphics_starter;
    sinks.faults = &m_faults;
    m_dispatcher.connect(sinks);
}

// The links made here run both ways, such as buttons to regions and regions back to buttons, and
// dialogs to regions and regions back to dialogs. They are therefore set after construction.
void WiredSubsystems::connect_interactive()
{
    graphics::TextWindow& window = m_display.text_window();
    // The drawing state takes the buttons as its button style, and the buttons take the drawing
    // state back at the step below.
    m_drawing_state.set_button_style(m_buttons);
    m_buttons.set_icons(m_icons);
    m_buttons.set_regions(m_regions);
    m_buttons.set_drawing_state(m_drawing_state);
    m_buttons.set_links(m_button_links);
    m_buttons.set_text_expander(&m_variable_links);
    m_icons.set_fault_reporter(m_faults);
    m_regions.set_links(m_region_links);
    m_regions.set_button_drawer(m_buttons);
    // The regions pass queries to the dialogs, and the dialogs get the regions and buttons in
    // return.
    m_regions.set_query_processor(m_dialogs);
    m_dialogs.set_links(m_query_links);
    m_dialogs.set_regions(m_regions);
    m_dialogs.set_buttons(m_buttons);
    m_regions.set_icons(m_icons);
    m_regions.set_drawing_state(m_drawing_state);
    window.set_clipboard(m_icons);
    // The text window gets the cursor mouse from the regions rather than the regions themselves.
    window.set_mouse(m_regions.cursor_mouse());
    m_scenes.set_links(m_scene_links);
    m_level1.set_links(m_level1_links);
    // The level-1 links reach the text variables through this setter, since m_variables is built
    // after them.
    m_level1_links.set_variables(m_variables);
    // Level 1 is attached to the level-0 interpreter only after its own links are set.
    m_rip.set_upper_levels(m_level1);
    m_display.set_icons(m_icons);
}

// The neighbours record holds pointers to members. The dialogs go in directly, while screen state,
// screen, terminal and sounds go through their adapter classes.
void WiredSubsystems::connect_variables()
{
    storage::VariableNeighbours neighbours;
    neighbours.screen_state = &m_screen_state_actions;
    neighbours.dialogs = &m_dialogs;
    neighbours.screen = &m_variable_screen;
    neighbours.terminal = &m_variable_terminal;
    neighbours.sounds = &m_variable_sounds;
    m_variables.connect(neighbours);
    // The variable files get the notice box by pointer, here rather than in their constructor.
    m_variable_files.set_notices(&m_notices);
}

} // namespace tavo::startup::wiring
