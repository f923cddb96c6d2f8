// The long options of the Linux front ends (--headless, --keys, --png, ...),
// taken out of the argument list before the viewer's own options are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/calendar.h"

namespace tavo::startup {

struct FrontEndOptions {
    bool headless = false;
    bool keys_given = false;
    std::string keys;
    std::string png_dir;
    std::string wav_file;
    std::string gif_target; // --gif: a file ending in .gif, else a directory
    int gif_fps = 0; // --fps: looks a virtual second; 0 for the recorder's default
    bool report = false;
    bool canvas = false; // --canvas: pictures hold the scrollback too
    std::optional<bool> ice_colours; // --ice on|off; unset: as the SAUCE says
    bool keep_lf = false; // no Unix text detection
    uint32_t max_seconds = 3600;
    // --date: where the headless clock's calendar starts (seconds since 1970).
    int64_t date_seconds = platform::kDefaultDateSeconds;
    bool help = false;
    bool version = false;
    std::vector<std::string> viewer_args; // everything else, in order
    std::string error; // empty when the options were understood
};

// args: the arguments after the program name.
FrontEndOptions parse_front_end_options(const std::vector<std::string>& args);

std::string front_end_usage();
std::string version_text();

} // namespace tavo::startup
