// The viewer: one object owning everything a run has (settings, run state,
// display state, the subsystems) over the platform services it is given.
// Two viewers in one process share nothing; a test builds one over a fake
// platform and calls program_main.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "graphics/text_screen.h"
#include "platform/services.h"
#include "platform/snapshots.h"
#include "startup/animation_output.h"
#include "startup/command_line.h"
#include "startup/config_record.h"
#include "startup/run_faults.h"
#include "startup/subsystem_ports.h"
#include "startup/wiring/wired_subsystems.h"
#include "storage/cache.h"
#include "storage/fault_alarm.h"
#include "storage/work_files.h"
#include "terminal/sauce.h"
#include "terminal/stream_pump.h"

namespace tavo::startup {

inline constexpr uint16_t kCacheArenaBytes = 6144;

// Headless idle passes take microseconds: a check every 256 of them still
// notices Ctrl-Break at once to a person.
inline constexpr uint32_t kHeadlessBreakCheckPasses = 256;

struct ViewerOptions {
    std::string png_dir; // --png: a host directory, empty for none
    bool report = false; // --report
    bool canvas = false; // --canvas: the scrollback goes into the picture too
    std::optional<bool> ice_colours; // --ice; unset: each file's SAUCE decides
    // A shown file whose text holds LF but no CR has each LF read as CR LF
    // (off with --keep-lf).
    bool unix_text = true;
    uint32_t max_seconds = 3600; // --max-seconds
    // The limit also ends key waits and pauses outside a stream (headless,
    // where nobody may be there to answer them).
    bool max_seconds_for_waits = false;
    // Headless: nobody sees the screen between files (pictures are taken
    // from the screen at each stream's end), so idle passes neither compare
    // nor show it, and they look for Ctrl-Break only every
    // kHeadlessBreakCheckPasses passes rather than with a call each time.
    bool headless = false;
    // The build-time option string: the digit after "=" enables the
    // configuration file, the one after the comma the font registration.
    std::string exe_opts = "EXE_OPTS=1,1";
    // --wav: the recording's file, and what completes it at the end of the
    // run (false when it could not be written).
    std::string wav_file;
    std::function<bool()> finish_recording;
    // The pictures a headless script asks for ({shot}); null for none.
    platform::SnapshotRequests* snapshots = nullptr;
    // --gif: where the animations go (see animation_output.h), and the
    // recorder on the run's virtual clock; nullptr for none.
    std::string gif_target;
    platform::GifRecorder* gif_recorder = nullptr;
};

class Viewer final : private terminal::StreamHooks {
public:
    explicit Viewer(platform::PlatformServices& platform, ViewerOptions options = {});
    ~Viewer() override;
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // args: the arguments after the program name. Answers the exit code.
    int program_main(const std::vector<std::string>& args);

    // The application keys: "$$APP<n>" with the current file's path, run
    // beside the viewer (replace false) or in its place (replace true).
    void run_app(int n, bool replace);
    // Replaces the program by the resident companion; returns on failure.
    void launch_resident(int16_t mode);
    // Text mode, cache closed, work files removed, program ended.
    void ctrl_break();

    void console_message(const std::string& text);

    core::Settings& settings() { return m_settings; }
    core::RunState& run_state() { return m_run; }
    core::DisplayState& display_state() { return m_display; }
    const ConfigRecord& config_record() const { return m_record; }
    int16_t config_state() const { return m_config.state(); }
    const std::string& current_file_name() const { return m_current_file_name; }
    const std::string& current_file_path() const { return m_current_file_path; }
    const std::string& vars_file_name() const { return m_vars_file_name; }
    terminal::StreamPump& pump() { return m_pump; }
    storage::Cache& cache() { return m_cache; }
    storage::WorkFiles& work_files() { return m_work_files; }
    wiring::WiredSubsystems& subsystems() { return m_subsystems; }

private:
    struct FoundFile {
        std::string directory;
        std::string name;
    };
    // A file argument as typed and upper-cased for the DOS name rules.
    struct FileArgument {
        std::string typed;
        std::string spec;
    };

    int run_program(const std::vector<std::string>& args);
    bool is_file_argument(const std::string& arg);
    // The files an argument names; says on standard error when it names none.
    std::vector<FoundFile> find_files(const FileArgument& argument);
    // A found file that cannot be opened is skipped, with a message.
    void report_unreadable(const FoundFile& found);
    // --report's line for one file: name, bytes, seconds and how it ended.
    void report_line(const std::string& name, uint64_t bytes, double seconds, const std::string& how);
    // "tavo: " and the text on standard error.
    void error_message(const std::string& text);
    void derive_settings(const OptionResults& options);
    bool exe_opts_digit(size_t position) const;
    void publish_option_variables();
    int no_file_branch(bool spec_empty);
    int file_loop(const std::vector<FoundFile>& files);
    // Plays a display file: up to its SAUCE trailer, LF-only text with
    // each LF as CR LF.
    void play_art(platform::File& file, const std::optional<terminal::Sauce>& sauce);
    int shutdown();
    // One found file played or drawn, its picture written and its report
    // line given.
    void show_file(const FoundFile& found, platform::File& file, const std::optional<terminal::Sauce>& sauce);
    void show_icon_file(platform::File& file);
    bool write_png(const std::string& file_name);
    bool write_canvas_png(
        const std::string& path, platform::GraphicsPixels pixels, const platform::Palette& palette);
    void finish_recording();
    // --gif: the animation of one file (or the help) begins before its
    // stream and ends with the picture --png would write. Each answers
    // false when the animation was not made or not written whole.
    bool begin_animation(const std::string& file_name);
    bool end_animation();
    // Says what went wrong with an animation, if anything: true when nothing.
    bool animation_fine(const std::string& problem);
    void play_help();
    // Shows the screen now; refresh_screen only when it changed (idle passes).
    void present();
    void refresh_screen();
    // Writes the pictures the script asks for: <file name>-<n>.png.
    void take_snapshots();
    bool check_break();
    // Past the time limit of the file, waits end as if aborted.
    void check_time_limit();
    // A file cut by the time limit does not stop the files after it.
    void forgive_time_limit();

    // terminal::StreamHooks: the pump's neighbours, through the ports.
    void dispatcher_line_start() override { m_terminal->dispatcher_line_start(); }
    void cmdbuf_reset() override { m_terminal->cmdbuf_reset(); }
    core::StreamState abort_check() override;
    bool key_poll() override { return m_keys->key_poll(); }
    void idle_service() override;
    void music_reset() override { m_music->music_reset(); }
    bool music_pending() override { return m_music->music_pending(); }
    bool music_poll() override { return m_music->music_poll(); }
    void textwin_set_attribute(uint8_t attribute) override
    {
        m_text_window->textwin_set_attribute(attribute);
    }
    void textwin_clear_underline() override { m_text_window->textwin_clear_underline(); }
    void textwin_service_cursor(bool hide) override { m_text_window->textwin_service_cursor(hide); }
    bool textwin_enabled() override { return m_text_window->textwin_enabled(); }
    void mouse_poll() override { m_mouse->mouse_poll(true); }
    bool region_key(int32_t key) override { return m_mouse->region_key(key); }
    void text_screen_save() override { m_screen_mode->text_screen_save(); }
    void scene_queue_run() override { m_scenes->scene_queue_run(); }
    void scene_player_run() override { m_scenes->scene_player_run(); }
    void stream_ended() override;
    void modal_hold(bool holding) override;

    platform::PlatformServices& m_platform;
    ViewerOptions m_options;
    core::Settings m_settings;
    core::RunState m_run;
    core::DisplayState m_display;
    ConfigRecord m_record {};
    ConfigFile m_config;
    storage::FaultAlarm m_alarm;
    // Made before the cache, whose spill file is one of them, and removed
    // with the viewer whichever way the run ends.
    storage::WorkFiles m_work_files;
    storage::Cache m_cache;

    wiring::WiredSubsystems m_subsystems;

    ScreenModePort* m_screen_mode = nullptr;
    TextWindowPort* m_text_window = nullptr;
    PicturePort* m_picture = nullptr;
    TerminalPort* m_terminal = nullptr;
    MusicPort* m_music = nullptr;
    MousePort* m_mouse = nullptr;
    ArchivePort* m_archive = nullptr;
    ScenePort* m_scenes = nullptr;
    VariableStore* m_variables = nullptr;

    terminal::StreamPump m_pump;
    KeyPort* m_keys = nullptr;

    std::string m_program_file;
    std::string m_current_file_name;
    std::string m_current_file_path;
    std::string m_vars_file_name = "TAVOVARS.DEF";
    int16_t m_resident_mode = 0;
    bool m_help_requested = false;
    bool m_display_option_given = false;
    bool m_options_listing = false;
    bool m_banner_printed = false;
    bool m_broken = false;
    uint32_t m_passes_since_break_check = 0;
    std::string m_snapshot_file;
    int m_snapshot_count = 0;
    bool m_help_playing = false;
    uint64_t m_limit_start_ms = 0;
    bool m_time_limit_hit = false;
    RunFaults m_faults;
    AnimationOutput m_animation;
};

} // namespace tavo::startup
