// State that several subsystems read and write during a run: the settings
// derived from the configuration, the run's key and stream status, and the
// display state. One instance of each is owned by the viewer and handed to the
// subsystems by reference, so two viewers in one process never share state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavo::core {

// Settings derived from the configuration record and the command line.
// Flags are 16-bit words; several use -1 as a third state.
struct Settings {
    int16_t sound_enabled = 1;
    int16_t rip_enabled = 1;
    int16_t ansi_enabled = 1;
    int16_t caption_enabled = 0;
    int16_t abort_keys_enabled = 1;
    int16_t just_view = 0;
    int16_t anti_stripping = 0;
    int16_t text_suppressed = 0;
    int16_t paging_count = -1;
    int16_t message_handling = 0;
    int16_t mouse_state = 0;
    int16_t sleep_timeout = 0; // seconds; 0 none
    int16_t leave_graphics = 0;
    int16_t end_wait = 0;
    int16_t baud_divisor = 0; // 115200 / baud rate; 0 no simulation
    std::string program_dir;
    std::string icon_dir;
    std::string font_dir;
    // The directory of the file being shown ("" for the current one), where
    // a bare name is looked for after icon_dir; none outside the file loop.
    std::optional<std::string> shown_file_dir;
};

enum class StreamState : int16_t {
    playing = 0,
    ended = 1,
    aborted = 2,
};

inline constexpr int32_t kLastKeyRegion = -1; // a region activation, read as Enter
inline constexpr int32_t kLastKeySleep = -2; // a sleep timeout

// The run's key and stream status.
struct RunState {
    StreamState stream_state = StreamState::playing;
    // ASCII code, or scan code x 256; -1 after a region activation, -2 after a
    // sleep timeout. Its low byte is the exit code.
    int32_t last_key = 0;
    bool abort_requested = false;
};

// What the screen is doing; owned by graphics start-up and reset.
struct DisplayState {
    bool graphics_active = false;
    bool drawing_enabled = false;
    int16_t screen_max_x = 639;
    int16_t screen_max_y = 349;
    int16_t graphics_bottom = 10000; // 10000 in text mode
    int16_t rip_write_mode = 0;
    bool floodfill_enabled = true;
    bool cursor_suppressed = false;
    bool reset_requested = false;
    uint32_t rip_quiet_until = 0; // BIOS ticks (18.2 a second) since start; 0 none
};

} // namespace tavo::core
