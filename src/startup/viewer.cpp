/*
 * Drives one run of the viewer. The constructor wires the subsystem ports, the stream pump and the
 * front-end hooks. program_main runs run_program, finishes the recording and lets the worst noted
 * fault replace the key's exit status. run_program loads and applies options, derives settings and
 * opens the cache. It then either takes the no-file branch or resolves every file argument for
 * file_loop, which shows each file through show_file and ends in shutdown. The pump calls back
 * into abort_check and idle_service, which look for a break, the time limit and a due frame; m_run
 * and m_settings are the state all of these share.
 */
#include "startup/viewer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/pages.h"
#include "platform/dos_names.h"
#include "platform/output_directory.h"
#include "platform/png_writer.h"
#include "startup/command_line.h"
#include "startup/file_spec.h"
#include "startup/screen_image.h"
#include "startup/shown_name.h"
#include "startup/unix_text_file.h"
#include "terminal/file_head.h"
#include "terminal/sauce.h"

namespace tavo::startup {

namespace {

    // Positions in the exe options string whose character's low bit switches a behaviour, read
    // through exe_opts_digit.
    constexpr size_t kExeOptsConfigDigit = 9;
    constexpr size_t kExeOptsFontsDigit = 11;
    // --png names the help-and-demo's picture as if it were a file.
    const char kHelpPngName[] = "HELP";

    const char kBannerLine1[] = "TAVO 1.2 - RIPscrip 1.54 graphics and ANSI/BBS display file viewer";
    const char kBannerLine2[] = "Shows RIP scenes, icons and ANSI screens on an emulated EGA screen.";
    // Three horizontal box-drawing characters (code page 437 byte 0xC4).
    const char kSeparatorLine[] = "\u2500\u2500\u2500";
    const char kCacheFailure[] = "Can't initialize the internal cache.  The disk may be write protected.";

    bool ends_with_separator(const std::string& path)
    {
        return !path.empty() && (path.back() == '\\' || path.back() == '/');
    }

    // Only the first three characters after the last dot are compared, upper-cased: ICON.ICNX
    // counts as an icon, and a name without a dot never does.
    bool is_icon_name(const std::string& name)
    {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            return false;
        const std::string extension = platform::dos_upper(name.substr(dot + 1, 3));
        return extension == "ICN" || extension == "HIC" || extension == "MSK";
    }

    // Both parts may sit anywhere in the name. file_loop never opens a file with such a name.
    bool is_work_file_name(const std::string& name)
    {
        const std::string u = platform::dos_upper(name);
        return u.find(".$AV") != std::string::npos && u.find("TAVO$") != std::string::npos;
    }

    const char* stream_end_word(core::StreamState state)
    {
        return state == core::StreamState::aborted ? "aborted" : "end";
    }

} // namespace

// Every port pointer comes from m_subsystems; the pump feeds the subsystems' byte sink and calls
// back into this viewer.
Viewer::Viewer(platform::PlatformServices& platform, ViewerOptions options)
    : m_platform(platform)
    , m_options(std::move(options))
    , m_config(platform.files)
    , m_alarm(platform.speaker, platform.clock)
    , m_work_files(platform.files, storage::work_directory_parents(platform.environment))
    , m_cache(m_work_files, m_alarm)
    , m_subsystems(platform, { m_settings, m_run, m_display, m_cache, m_alarm, m_work_files }, *this)
    , m_screen_mode(&m_subsystems.screen_mode_port())
    , m_text_window(&m_subsystems.text_window_port())
    , m_picture(&m_subsystems.picture_port())
    , m_terminal(&m_subsystems.terminal_port())
    , m_music(&m_subsystems.music_port())
    , m_mouse(&m_subsystems.mouse_port())
    , m_archive(&m_subsystems.archive_port())
    , m_scenes(&m_subsystems.scene_port())
    , m_variables(&m_subsystems.option_store())
    , m_pump(platform.clock, m_subsystems.byte_sink(), *this, m_settings, m_run, m_display)
    , m_keys(&m_subsystems.key_port())
    , m_animation(m_options.gif_recorder, m_options.gif_target)
{
    // The animation looks at the screen as the window would show it.
    if (m_options.gif_recorder)
        m_options.gif_recorder->set_source(
            [this](platform::ScreenImage& image) { paint_screen_image(m_picture->screen(), true, image); });
    // The limit is kept in milliseconds, so 3600 seconds gives 3600000; the cast to 64 bits keeps
    // large values from wrapping.
    m_pump.set_time_limit_ms(static_cast<uint64_t>(m_options.max_seconds) * 1000u);
    wiring::NeighbourPorts neighbours;
    neighbours.mouse = m_mouse;
    neighbours.scenes = m_scenes;
    neighbours.pump = &m_pump;
    // The screen is shown again from idle passes only when it changed.
    neighbours.front_end_service = [this] {
        check_break();
        check_time_limit();
        refresh_screen();
    };
    // Headless runs answer -1, since no frame is shown; otherwise the subsystems give the
    // milliseconds left until the next frame.
    neighbours.front_end_due_ms = [this] {
        return m_options.headless ? -1 : m_subsystems.frame_ms_until_due(m_platform.clock.milliseconds());
    };
    // Lets the subsystems start an external application by number; run_app ignores any number
    // outside 1 to 10.
    neighbours.run_app = [this](int number, bool shifted) { run_app(number, shifted); };
    m_subsystems.set_neighbours(std::move(neighbours));
    // Headless, only a canvas picture shows the scrollback.
    m_subsystems.display().text_window().scrollback().set_enabled(!m_options.headless || m_options.canvas);
    m_subsystems.display().screen_state().set_banner(kBannerLine1, kBannerLine2);
}

Viewer::~Viewer() = default;

// The banner and the separator go out once, before the run's first console message.
void Viewer::console_message(const std::string& text)
{
    if (!m_banner_printed) {
        m_banner_printed = true;
        m_platform.console.out(
            std::string(kBannerLine1) + "\n" + kBannerLine2 + "\n" + kSeparatorLine + "\n");
    }
    m_platform.console.out(text + "\n");
}

// A position past the end of the string reads as off. Otherwise the character's low bit decides,
// so '1' is on and '0' is off.
bool Viewer::exe_opts_digit(size_t position) const
{
    return position < m_options.exe_opts.size() && (m_options.exe_opts[position] & 1);
}

// The recording is finished whatever the run's result, and before the exit code is worked out, so
// a failure there still raises the status.
int Viewer::program_main(const std::vector<std::string>& args)
{
    const int key_code = run_program(args);
    finish_recording();
    const int code = m_faults.exit_code(key_code);
    if (m_options.report)
        m_platform.console.err("exit " + std::to_string(code) + "\n");
    return code;
}

bool Viewer::is_file_argument(const std::string& arg)
{
    // On POSIX a path starts with "/" too: an argument that names an
    // existing file or directory, or whose directory part exists, is a
    // file specification rather than an option.
    if (m_platform.files.resolve(arg))
        return true;
    // A slash only at the start, or no slash at all, leaves an option such as /X, unless the
    // argument resolved above.
    const size_t last = arg.rfind('/');
    if (last == 0 || last == std::string::npos)
        return false;
    // A second "/" makes a path, whether or not its directory exists,
    // unless the option letter takes one (/iDIR/ICONS, /fDIR/FONTS).
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
    return (letter != 'i' && letter != 'f') || m_platform.files.is_directory(arg.substr(0, last));
}

void Viewer::error_message(const std::string& text)
{
    m_platform.console.err("tavo: " + text + "\n");
}

// Writes to standard error only with --report. The counts sit between the escaped name and the
// outcome, as in NAME.ANS 1024 bytes 0.50 s end.
void Viewer::report_line(const std::string& name, uint64_t bytes, double seconds, const std::string& how)
{
    if (!m_options.report)
        return;
    char figures[64];
    std::snprintf(
        figures, sizeof figures, " %llu bytes %.2f s ", static_cast<unsigned long long>(bytes), seconds);
    m_platform.console.err(shown_name(name) + figures + how + "\n");
}

std::vector<Viewer::FoundFile> Viewer::find_files(const FileArgument& argument)
{
    std::vector<FoundFile> found;
    const ResolvedFiles resolved = resolve_file_spec(argument.spec, m_platform.files);
    for (const auto& name : resolved.names)
        found.push_back({ resolved.directory, name });
    // A file named exactly as it is on the disk is shown even where the DOS
    // name rules miss it: a hidden name (.NAME.RIP), a backslash in a name.
    const std::string& typed = argument.typed;
    if (found.empty() && !platform::has_wildcards(typed) && m_platform.files.is_file_as_given(typed)) {
        // Splits the typed path at its last slash: dir/.x.rip gives the directory dir/ and the
        // name .x.rip.
        const size_t slash = typed.rfind('/');
        const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
        found.push_back({ typed.substr(0, name_start), typed.substr(name_start) });
    }
    // Each argument that finds nothing is reported on its own and notes not_found, which outranks
    // time_limit but not unreadable or not_written.
    if (found.empty()) {
        error_message("no file matches " + shown_name(typed));
        report_line(typed, 0, 0, "missing");
        m_faults.note(RunFault::not_found);
    }
    return found;
}

void Viewer::report_unreadable(const FoundFile& found)
{
    error_message("cannot open " + shown_name(found.directory + found.name));
    report_line(found.name, 0, 0, "unreadable");
    m_faults.note(RunFault::unreadable);
}

void Viewer::derive_settings(const OptionResults& options)
{
    // The program directory keeps its trailing separator so that names can be appended to it; a
    // bare program name gives an empty directory.
    const size_t slash = m_program_file.find_last_of("/\\");
    m_settings.program_dir = slash == std::string::npos ? std::string() : m_program_file.substr(0, slash + 1);

    std::string icon_dir = record_text(m_record, config::kIconDir);
    // The icon directory comes from the config record, then RIPICONS, then the program directory,
    // and gets a backslash when it has no separator. The font directory uses the same order but
    // stays as found.
    if (icon_dir.empty())
        icon_dir = m_platform.environment.get("RIPICONS").value_or(m_settings.program_dir);
    if (!ends_with_separator(icon_dir) && !icon_dir.empty())
        icon_dir += '\\';
    m_settings.icon_dir = icon_dir;

    std::string font_dir = record_text(m_record, config::kFontDir);
    if (font_dir.empty())
        font_dir = m_platform.environment.get("RIPFONTS").value_or(m_settings.program_dir);
    m_settings.font_dir = font_dir;

    const std::string vars_file = record_text(m_record, config::kVarsFile);
    m_vars_file_name = vars_file.empty() ? "TAVOVARS.DEF" : vars_file;
    m_subsystems.variable_files().set_file_name(m_vars_file_name);

    // Each flag below is one byte of the record, widened to int16_t.
    auto byte = [this](size_t offset) { return static_cast<int16_t>(m_record[offset]); };
    m_settings.sound_enabled = byte(config::kSound);
    m_settings.rip_enabled = byte(config::kRip);
    m_settings.ansi_enabled = byte(config::kAnsi);
    m_settings.caption_enabled = byte(config::kCaption);
    m_settings.abort_keys_enabled = byte(config::kAbortKeys);
    m_settings.just_view = byte(config::kJustView);
    m_settings.anti_stripping = byte(config::kAntiStripping);
    m_settings.text_suppressed = byte(config::kTextSuppression);
    m_settings.paging_count = static_cast<int8_t>(m_record[config::kPaging]);
    // Any nonzero message-handling byte becomes -1. A nonzero no-mouse byte sets mouse_state to
    // -1; otherwise mouse_state is left as it was.
    m_settings.message_handling = m_record[config::kMessageHandling] != 0 ? -1 : 0;
    if (m_record[config::kNoMouse] != 0)
        m_settings.mouse_state = -1;
    m_settings.sleep_timeout = options.sleep_timeout;
    m_settings.leave_graphics = options.leave_graphics;
    m_settings.end_wait = options.end_wait;
    m_settings.baud_divisor = options.baud_divisor;
    m_resident_mode = options.resident_mode;
    m_help_requested = options.help_requested;
    m_display_option_given = options.display_option_given;
}

void Viewer::publish_option_variables()
{
    set_option_variables(*m_variables, OptionVariableInputs { m_settings, m_config.state() });
}

int Viewer::run_program(const std::vector<std::string>& args)
{
    // The time limit counts from here for anything played before the first file, such as the help.
    m_limit_start_ms = m_platform.clock.milliseconds();
    m_current_file_name.clear();
    // Failing here returns 2 before the program file or the config is read.
    if (!m_screen_mode->text_mode_start()) {
        console_message("TAVO is unable to initialize.");
        return 2;
    }
    m_program_file = m_platform.process.program_file();
    if (const auto message
        = m_config.config_load(m_record, exe_opts_digit(kExeOptsConfigDigit), m_program_file))
        console_message(*message);

    OptionResults options;
    options.config_state = m_config.state();
    std::vector<FileArgument> specs;
    for (const auto& arg : args) {
        // An argument is an option when it starts with +, or when it starts with / and
        // is_file_argument does not take it as a path. Everything else is a file specification,
        // kept both as typed and upper-cased.
        const bool option = !arg.empty() && (arg[0] == '+' || (arg[0] == '/' && !is_file_argument(arg)));
        if (!option) {
            specs.push_back({ arg, platform::dos_upper(arg) });
            continue;
        }
        const size_t before = options.messages.size();
        // Messages the option added are printed at once. A request for 43 or 50 lines is also
        // carried out at once and then cleared, so a later option does not repeat it.
        apply_option(std::string_view(arg).substr(1), m_record, options);
        for (size_t i = before; i < options.messages.size(); ++i)
            console_message(options.messages[i]);
        if (options.text_lines_requested) {
            m_screen_mode->text_lines_43_50();
            options.text_lines_requested = false;
        }
    }
    // The config state the options changed is stored back before settings are derived from the
    // record.
    m_config.set_state(options.config_state);
    if (const auto message = m_config.config_store(m_record))
        console_message(*message);
    derive_settings(options);

    // Any specification containing TAVO turns on the options listing, so file_loop publishes the
    // option variables when it starts RIP graphics.
    for (const auto& argument : specs) {
        if (argument.spec.find("TAVO") != std::string::npos)
            m_options_listing = true;
    }
    // A cache that cannot open ends the run with status 1, after the work files are removed.
    if (!m_cache.cache_open(kCacheArenaBytes)) {
        m_work_files.av_cleanup();
        console_message(kCacheFailure);
        return 1;
    }
    m_terminal->cmdbuf_reset();
    // Help asked for by option plays before any file, with RIP and ANSI forced on whatever the
    // config says.
    if (m_help_requested) {
        publish_option_variables();
        m_options_listing = false;
        m_settings.rip_enabled = 1;
        m_settings.ansi_enabled = 1;
        play_help();
    }

    // "CON" names the console: like no file at all, except that the help
    // then needs a display option.
    const bool spec_given = !specs.empty();
    // Example: the single argument CON leaves specs empty while spec_given is true, so
    // no_file_branch is told that a specification was given.
    std::erase_if(specs, [](const FileArgument& argument) { return argument.spec == "CON"; });
    if (specs.empty())
        return no_file_branch(!spec_given);

    std::vector<FoundFile> files;
    for (const auto& argument : specs) {
        const auto found = find_files(argument);
        files.insert(files.end(), found.begin(), found.end());
    }
    // The 1 returned here is replaced in program_main by the not_found fault that each miss noted.
    if (files.empty()) {
        if (m_banner_printed)
            m_platform.console.out(std::string(kSeparatorLine) + "\n");
        console_message("No files found.");
        if (m_resident_mode != 0)
            launch_resident(m_resident_mode);
        m_cache.cache_close();
        m_work_files.av_cleanup();
        return 1;
    }
    return file_loop(files);
}

int Viewer::no_file_branch(bool spec_empty)
{
    // The help plays when no resident mode is set and the help has not already played, provided no
    // argument was given or a display option was.
    if (m_resident_mode == 0 && (spec_empty || m_display_option_given) && !m_help_requested) {
        publish_option_variables();
        m_options_listing = false;
        if (exe_opts_digit(kExeOptsFontsDigit) && m_settings.rip_enabled)
            m_archive->register_fonts();
        m_settings.rip_enabled = 1;
        m_settings.ansi_enabled = 1;
        play_help();
    }
    // Resident mode launches the companion and returns 0 instead of the last key.
    if (m_resident_mode != 0) {
        launch_resident(m_resident_mode);
        m_cache.cache_close();
        return 0;
    }
    m_music->music_reset();
    m_mouse->mouse_hide();
    if (m_settings.leave_graphics == 0 && m_display.graphics_active)
        m_screen_mode->text_mode_return();
    m_cache.cache_close();
    m_work_files.av_cleanup();
    // Masking keeps the status to the key's low byte, in 0 to 255.
    return m_run.last_key & 0xFF;
}

void Viewer::show_icon_file(platform::File& file)
{
    m_screen_mode->graphics_start();
    m_display.cursor_suppressed = true;
    uint8_t words[4] {};
    // The icon header is two little-endian 16-bit words holding width minus one and height minus
    // one: the bytes 0x1F 0x00 0x09 0x00 read as 32x10.
    if (file.read(std::span(words, 2)) == 2 && file.read(std::span(words + 2, 2)) == 2) {
        const int width = (words[0] | words[1] << 8) + 1;
        const int height = (words[2] | words[3] << 8) + 1;
        m_current_file_name += " (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        // The file is rewound so that icon_draw reads the header itself. A short header draws
        // nothing, though graphics have already started.
        if (file.seek(0))
            m_picture->icon_draw(file);
    }
}

void Viewer::play_help()
{
    // While this flag is set, stream_ended and the snapshots name their pictures HELP.
    m_help_playing = true;
    begin_animation(kHelpPngName);
    m_archive->play_help();
    end_animation();
    m_help_playing = false;
}

void Viewer::stream_ended()
{
    // The help's last screen is kept like a file's, before its end-of-file
    // wait; files are written by the file loop.
    if (!m_help_playing)
        return;
    present();
    if (!m_options.png_dir.empty())
        write_png(kHelpPngName);
    end_animation();
}

bool Viewer::write_png(const std::string& file_name)
{
    platform::ScreenImage image;
    paint_screen_image(m_picture->screen(), false, image);
    const platform::GraphicsPixels pixels = image.pixels;
    const platform::Palette& palette = image.palette;
    // The directory gets exactly one trailing slash: out and out/ both give out/NAME.png.
    std::string path = m_options.png_dir;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += file_name + ".png";
    // The output directory is made first; the tall canvas picture is written only with --canvas,
    // and otherwise the screen alone is written.
    const bool written = platform::make_output_directory(m_options.png_dir)
        && (m_options.canvas ? write_canvas_png(path, pixels, palette)
                             : platform::write_screen_png(path, pixels, palette));
    if (written)
        return true;
    error_message("could not write " + shown_name(path));
    m_faults.note(RunFault::not_written);
    return false;
}

bool Viewer::begin_animation(const std::string& file_name)
{
    return animation_fine(m_animation.begin(file_name, m_platform.clock.milliseconds()));
}

// An empty problem text means success; any other text is shown and notes not_written.
bool Viewer::animation_fine(const std::string& problem)
{
    if (problem.empty())
        return true;
    error_message(problem);
    m_faults.note(RunFault::not_written);
    return false;
}

bool Viewer::end_animation()
{
    // With no animation asked for, ending counts as success and no final picture is painted.
    if (!m_animation.asked())
        return true;
    platform::ScreenImage final_image;
    paint_screen_image(m_picture->screen(), false, final_image);
    return animation_fine(m_animation.end(final_image, m_platform.clock.milliseconds()));
}

void Viewer::finish_recording()
{
    // With no finishing callback nothing happens; a false result reports the wav file and notes
    // not_written.
    if (m_options.finish_recording && !m_options.finish_recording()) {
        error_message("could not write the recording " + shown_name(m_options.wav_file));
        m_faults.note(RunFault::not_written);
    }
}

// The rows that scrolled away, then the screen: the whole piece top to
// bottom. Without a scrollback it is the screen's picture.
bool Viewer::write_canvas_png(
    const std::string& path, platform::GraphicsPixels pixels, const platform::Palette& palette)
{
    const graphics::Scrollback& history = m_subsystems.display().text_window().scrollback();
    const int lines = history.line_count();
    // Falls back to the screen picture when nothing scrolled away, or when the pixels hold less
    // than one full screen, so the subspan below stays in range.
    if (lines == 0 || pixels.size() < static_cast<size_t>(graphics::kWidth * graphics::kHeight))
        return platform::write_screen_png(path, pixels, palette);
    return platform::write_tall_png(
        path, lines + graphics::kHeight, palette, [&](int y, std::span<uint8_t> row) {
            if (y < lines) {
                history.copy_line(y, row);
                return;
            }
            const auto line
                = pixels.subspan(static_cast<size_t>((y - lines) * graphics::kWidth), graphics::kWidth);
            std::copy(line.begin(), line.end(), row.begin());
        });
}

void Viewer::play_art(platform::File& file, const std::optional<terminal::Sauce>& sauce)
{
    // The art ends where its SAUCE trailer begins.
    std::optional<terminal::FileHead> head;
    // With a SAUCE record the art is read through a FileHead cut at content_end, so neither the
    // line-end check nor the pump sees the trailer.
    if (sauce)
        head.emplace(file, sauce->content_end);
    platform::File& art = head ? static_cast<platform::File&>(*head) : file;
    if (m_options.unix_text && is_unix_text(art)) {
        UnixTextFile text(art);
        m_pump.stream_play(&text);
    } else {
        m_pump.stream_play(&art);
    }
}

int Viewer::file_loop(const std::vector<FoundFile>& files)
{
    // The text screen is saved before anything is drawn, for shutdown to restore.
    m_screen_mode->text_screen_save();
    // An emergency-sized command buffer ends the run with status 1 before any file is opened.
    if (m_terminal->cmdbuf_emergency()) {
        console_message("TAVO initialization failure #1.");
        return 1;
    }
    if (exe_opts_digit(kExeOptsFontsDigit) && m_settings.rip_enabled)
        m_archive->register_fonts();
    if (m_settings.rip_enabled) {
        m_screen_mode->graphics_start();
        if (m_options_listing)
            publish_option_variables();
    }
    bool first = true;
    bool shown_any = false;
    for (const auto& found : files) {
        // An abort that the time limit caused on the previous file, or during its wait, is lifted
        // here, so the next file still plays.
        forgive_time_limit();
        if (m_run.abort_requested)
            break;
        // An unreadable file is skipped before its wait: the next file
        // follows the last one shown as if it had not been there.
        std::unique_ptr<platform::File> file;
        // A work file name is never opened: its turn only passes the wait and then sets first
        // again.
        if (!is_work_file_name(found.name)) {
            file = m_platform.files.open(
                found.directory + found.name, platform::OpenMode::read, platform::Share::deny_write);
            if (!file) {
                report_unreadable(found);
                continue;
            }
        }
        // The end-of-file wait belongs to the previous file, and it is skipped after an aborted
        // stream.
        if (!first && m_run.stream_state != core::StreamState::aborted) {
            m_keys->end_of_file_wait();
            forgive_time_limit();
            if (m_run.abort_requested)
                break;
        }
        m_limit_start_ms = m_platform.clock.milliseconds();
        // A positive end_wait is dropped to 0 as soon as a file's turn reaches this point.
        if (m_settings.end_wait > 0)
            m_settings.end_wait = 0;
        // Setting first again means the next real file gets no wait and no screen restart.
        if (!file) {
            first = true;
            continue;
        }
        m_current_file_path = found.directory + found.name;
        m_settings.shown_file_dir = found.directory;
        m_current_file_name = found.name;
        const bool icon = is_icon_name(found.name);
        std::optional<terminal::Sauce> sauce;
        // Icons get no SAUCE read; other files are rewound after the trailer has been looked for.
        if (!icon) {
            sauce = terminal::sauce_read(*file);
            file->seek(0);
        }
        const std::string sauce_text = sauce ? terminal::sauce_description(*sauce) : std::string();
        // The window title is the name alone, or the name, a dash and the SAUCE description.
        m_platform.presentation.set_title(sauce_text.empty() ? found.name : found.name + " - " + sauce_text);
        if (!first) {
            // Files after the first start on a fresh screen: in graphics the graphics restart
            // along with the text window, and in text mode the window is cleared.
            if (m_display.graphics_active) {
                m_screen_mode->graphics_start();
                m_text_window->textwin_restart();
            } else {
                m_text_window->textwin_clear();
            }
        }
        graphics::TextWindow& window = m_subsystems.display().text_window();
        window.scrollback().clear();
        // --ice wins when given. Otherwise the SAUCE flag decides, and a file without SAUCE gets
        // no iCE colours.
        window.textwin_set_ice_colours(m_options.ice_colours.value_or(sauce && sauce->ice_colours));
        m_text_window->textwin_set_attribute(7);
        show_file(found, *file, sauce);
        file.reset();
        // The caption is drawn only for a file that was not aborted.
        if (!m_run.abort_requested && m_run.stream_state != core::StreamState::aborted)
            m_picture->caption_show(m_current_file_name);
        first = false;
        shown_any = true;
    }
    // The last file's wait runs when graphics are not to be left up, or when an end wait is still
    // set, but never after an abort.
    if (shown_any && (m_settings.leave_graphics == 0 || m_settings.end_wait > 0)
        && m_run.stream_state != core::StreamState::aborted)
        m_keys->end_of_file_wait();
    return shutdown();
}

void Viewer::show_file(
    const FoundFile& found, platform::File& file, const std::optional<terminal::Sauce>& sauce)
{
    uint64_t bytes = 0;
    double seconds = 0;
    bool cut = false;
    const bool animation_begun = begin_animation(found.name);
    if (is_icon_name(found.name)) {
        show_icon_file(file);
    } else {
        play_art(file, sauce);
        const auto& stats = m_pump.last_stats();
        bytes = stats.bytes_fed;
        // The seconds span the first byte fed to the last, so 1500 ms to 4000 ms gives 2.50 s.
        seconds = static_cast<double>(stats.last_byte_ms - stats.first_byte_ms) / 1000.0;
        // A cut comes either from the pump's own limit or from check_time_limit during an idle
        // pass.
        cut = stats.cut_by_time_limit || m_time_limit_hit;
    }
    if (cut) {
        error_message(shown_name(found.name) + " was cut off after " + std::to_string(m_options.max_seconds)
            + " s (--max-seconds)");
        m_faults.note(RunFault::time_limit);
    }
    present();
    // Without --png the picture counts as written.
    const bool picture_written = m_options.png_dir.empty() || write_png(found.name);
    // A failed begin marks the animation as not written, even when ending succeeds.
    const bool animation_written = end_animation() && animation_begun;
    // Appended in steps: GCC 12 misreads a sum with a leading literal as
    // overlapping copies.
    std::string outcome = cut ? "cut" : stream_end_word(m_run.stream_state);
    if (!picture_written)
        outcome += " no-png";
    if (!animation_written)
        outcome += " no-gif";
    // The SAUCE record's texts come from the file: shown escaped like names.
    if (const std::string sauce_text = sauce ? terminal::sauce_description(*sauce) : std::string();
        !sauce_text.empty()) {
        outcome += ' ';
        outcome += shown_name(sauce_text);
    }
    report_line(found.name, bytes, seconds, outcome);
}

int Viewer::shutdown()
{
    // The saved text screen comes back only in text mode, and only when graphics are not to be
    // left showing.
    if (!m_display.graphics_active && m_settings.leave_graphics == 0)
        m_screen_mode->text_screen_restore();
    m_music->music_reset();
    m_mouse->mouse_hide();
    if (m_settings.leave_graphics == 0 && m_display.graphics_active)
        m_screen_mode->text_mode_return();
    m_cache.cache_close();
    m_work_files.av_cleanup();
    // Resident mode ends with 0 after the launch; otherwise the status is the low byte of the last
    // key.
    if (m_resident_mode != 0) {
        launch_resident(m_resident_mode);
        m_cache.cache_close();
        return 0;
    }
    return m_run.last_key & 0xFF;
}

void Viewer::launch_resident(int16_t mode)
{
    // The companion is not part of this system; where it is missing the
    // replacement fails and the caller goes on. A replaced program never
    // comes back to remove the work files, so they go first.
    m_cache.cache_close();
    m_work_files.av_cleanup();
    // Mode 1 passes /TSR to the companion, and any other mode passes /u.
    m_platform.launcher.replace({ "TAVOTSR", mode == 1 ? "/TSR" : "/u" });
}

void Viewer::run_app(int n, bool replace)
{
    // Only numbers 1 to 10 run. The program $$APPn is given the current file's path.
    if (n < 1 || n > 10)
        return;
    m_text_window->blink_reset();
    const std::string program = "$$APP" + std::to_string(n);
    // Without replace the program runs beside the viewer. With replace, the cache and work files
    // are released, COMSPEC /c runs the program in the viewer's place, and the cache is opened
    // again afterwards.
    if (!replace) {
        m_platform.launcher.run({ program, m_current_file_path });
        return;
    }
    const auto comspec = m_platform.environment.get("COMSPEC");
    // With no COMSPEC, or an empty one, there is nothing to run the program with, so nothing
    // happens.
    if (!comspec || comspec->empty())
        return;
    m_cache.cache_close();
    m_work_files.av_cleanup();
    m_platform.launcher.replace({ *comspec, "/c", program, m_current_file_path });
    // A cache that cannot reopen returns the screen to text mode, reports the failure and asks to
    // exit with 1; the stream is then marked aborted.
    if (!m_cache.cache_open(kCacheArenaBytes)) {
        m_screen_mode->text_mode_return();
        m_work_files.av_cleanup();
        console_message(kCacheFailure);
        m_platform.process.exit_now(1);
        m_run.abort_requested = true;
        m_run.stream_state = core::StreamState::aborted;
    }
}

void Viewer::ctrl_break()
{
    // m_broken keeps check_break from handling a second break.
    m_broken = true;
    m_screen_mode->text_mode_return();
    m_cache.cache_close();
    m_work_files.av_cleanup();
    m_platform.process.end_after_break();
    // Only a test's process returns here: unwind like an abort.
    m_run.abort_requested = true;
    m_run.stream_state = core::StreamState::aborted;
}

bool Viewer::check_break()
{
    if (m_broken)
        return false;
    // Headless, the process is asked about a break only once every kHeadlessBreakCheckPasses
    // passes; the counter restarts at each real check.
    if (m_options.headless && ++m_passes_since_break_check < kHeadlessBreakCheckPasses)
        return false;
    m_passes_since_break_check = 0;
    if (!m_platform.process.break_requested())
        return false;
    ctrl_break();
    return true;
}

void Viewer::take_snapshots()
{
    // Every snapshot now due is taken in this one call. Numbering restarts at 1 for each new name,
    // as in NAME-1, NAME-2, and counts on even without --png.
    while (m_options.snapshots && m_options.snapshots->snapshot_due()) {
        const std::string name = m_help_playing ? std::string(kHelpPngName) : m_current_file_name;
        if (name != m_snapshot_file) {
            m_snapshot_file = name;
            m_snapshot_count = 0;
        }
        ++m_snapshot_count;
        if (!m_options.png_dir.empty())
            write_png(name + "-" + std::to_string(m_snapshot_count));
    }
}

// While a modal step holds, the keyboard stays in its key-wait state.
void Viewer::modal_hold(bool holding)
{
    if (holding)
        m_platform.keyboard.key_wait_begin();
    else
        m_platform.keyboard.key_wait_end();
}

void Viewer::refresh_screen()
{
    take_snapshots();
    // Headless runs still take snapshots but never present frames from idle passes.
    if (m_options.headless)
        return;
    if (m_subsystems.frame_due(m_platform.clock.milliseconds()))
        present();
}

void Viewer::present()
{
    const ScreenPicture picture = m_picture->screen();
    if (picture.text_mode)
        m_platform.presentation.show_text(picture.cells, picture.blink_phase_on);
    else
        m_platform.presentation.show_graphics(picture.pixels, picture.palette);
}

core::StreamState Viewer::abort_check()
{
    // A break is looked for before every key-side abort check.
    check_break();
    return m_keys->abort_check();
}

void Viewer::check_time_limit()
{
    // The limit applies here only when max_seconds_for_waits is set and the limit is nonzero. It
    // counts from m_limit_start_ms, which each file resets.
    const uint64_t limit_ms = static_cast<uint64_t>(m_options.max_seconds) * 1000u;
    if (!m_options.max_seconds_for_waits || limit_ms == 0 || m_run.abort_requested
        || m_platform.clock.milliseconds() - m_limit_start_ms <= limit_ms)
        return;
    // m_time_limit_hit lets forgive_time_limit lift this abort before the next file, unlike an
    // abort asked for by a key.
    m_time_limit_hit = true;
    m_faults.note(RunFault::time_limit);
    m_run.abort_requested = true;
    m_run.stream_state = core::StreamState::aborted;
}

void Viewer::forgive_time_limit()
{
    // Only an abort that the time limit made is lifted, and the stream state stays aborted.
    if (m_time_limit_hit) {
        m_time_limit_hit = false;
        m_run.abort_requested = false;
    }
}

void Viewer::idle_service()
{
    // The same checks as front_end_service, followed by the key port's own cursor and modal work.
    check_break();
    check_time_limit();
    refresh_screen();
    m_keys->idle_service();
}

} // namespace tavo::startup
