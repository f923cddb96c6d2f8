/*
 * Separates front-end options, which begin with "--", from everything else, which passes on
 * unchanged and in order as viewer arguments. An option takes its value after "=" or from the next
 * argument. The first bad option stops parsing and returns what was gathered so far, with error
 * set. Two pairing rules are checked once every argument has been seen, and the usage and version
 * texts are kept here too.
 */
#include "startup/front_end_options.h"

#include <charconv>

#include "platform/calendar.h"
#include "platform/gif_recorder.h"

namespace tavo::startup {

namespace {

    // The whole text as a number of digits, nothing before or after.
    std::optional<uint32_t> whole_number(const std::string& text)
    {
        uint32_t number = 0;
        // from_chars accepts no sign or leading space, so "+5", " 5" and "-1" fail. "5s" fails the
        // end check, and values beyond uint32_t fail through ec.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
            return std::nullopt;
        return number;
    }

} // namespace

FrontEndOptions parse_front_end_options(const std::vector<std::string>& args)
{
    FrontEndOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Viewer options such as "/?" and file names, and a lone "-", all land here.
        if (!arg.starts_with("--")) {
            options.viewer_args.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        bool has_value = false;
        // Only the first '=' splits, so "--keys=a=b" gives the value "a=b"; "--headless=x" still
        // sets headless, and the value goes unused.
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            has_value = true;
        }
        // Takes the next argument even when it starts with "--", so "--png --report" makes
        // "--report" the directory. With nothing left, it sets the error and parsing stops.
        auto take_value = [&]() {
            if (has_value)
                return true;
            if (i + 1 >= args.size()) {
                options.error = name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        if (name == "--headless") {
            options.headless = true;
        } else if (name == "--report") {
            options.report = true;
        } else if (name == "--canvas") {
            options.canvas = true;
        } else if (name == "--ice") {
            if (!take_value())
                return options;
            // The comparison is case-sensitive, so "--ice=ON" is refused.
            if (value != "on" && value != "off") {
                options.error = "--ice needs on or off";
                return options;
            }
            options.ice_colours = value == "on";
        } else if (name == "--keep-lf") {
            options.keep_lf = true;
        } else if (name == "--help") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--keys") {
            if (!take_value())
                return options;
            options.keys = value;
            // keys_given tells an empty script from "--keys=" apart from no script at all.
            options.keys_given = true;
        } else if (name == "--png") {
            if (!take_value())
                return options;
            options.png_dir = value;
        } else if (name == "--wav") {
            if (!take_value())
                return options;
            options.wav_file = value;
        } else if (name == "--gif") {
            if (!take_value())
                return options;
            // An empty value from "--gif=" is refused here, while --png and --wav accept one.
            if (value.empty()) {
                options.error = "--gif needs a file or directory";
                return options;
            }
            options.gif_target = value;
        } else if (name == "--fps") {
            if (!take_value())
                return options;
            const auto fps = whole_number(value);
            // Any gif_fps stored here lies in 1..kMaxFps.
            if (!fps || *fps == 0 || *fps > static_cast<uint32_t>(platform::GifRecorder::kMaxFps)) {
                options.error = "--fps needs a whole number from 1 to "
                    + std::to_string(platform::GifRecorder::kMaxFps);
                return options;
            }
            options.gif_fps = static_cast<int>(*fps);
        } else if (name == "--max-seconds") {
            if (!take_value())
                return options;
            const auto seconds = whole_number(value);
            // Only 0 is refused; any value up to the uint32_t maximum passes.
            if (!seconds || *seconds == 0) {
                options.error = "--max-seconds needs a whole number of seconds above 0";
                return options;
            }
            options.max_seconds = *seconds;
        } else if (name == "--date") {
            if (!take_value())
                return options;
            // platform::parse_iso_date decides what is accepted; this only turns its failure into
            // the message.
            const auto seconds = platform::parse_iso_date(value);
            if (!seconds) {
                options.error = "--date needs a date and time as YYYY-MM-DDTHH:MM:SS";
                return options;
            }
            options.date_seconds = *seconds;
        } else {
            // The message quotes the whole argument, including any value.
            options.error = "unknown option " + arg;
            return options;
        }
    }
    // Checking after the loop makes order irrelevant, so "--png out --canvas" passes like the
    // reverse. When both checks fail, the --fps message is the one left.
    if (options.canvas && options.png_dir.empty())
        options.error = "--canvas needs --png";
    if (options.gif_fps != 0 && options.gif_target.empty())
        options.error = "--fps needs --gif";
    return options;
}

// The fps range here is literal text, while the parser's message takes its bound from
// GifRecorder::kMaxFps, so changing one needs a change to the other.
std::string front_end_usage()
{
    return "Usage: tavo [options] [files...]\n"
           "\n"
           "Shows RIPscrip 1.54 scenes, RIP icons and ANSI/BBS display files on an\n"
           "emulated 640 x 350, 16-colour EGA screen. The viewer's own options start with\n"
           "\"/\" or \"+\"; \"tavo /?\" shows them.\n"
           "\n"
           "Options of this Linux version:\n"
           "  --headless         no window and no sound; virtual time (chosen by itself,\n"
           "                     with a line on standard error, when no display can be\n"
           "                     opened)\n"
           "  --keys TEXT        scripted keys and clicks for a headless run: plain\n"
           "                     characters, {Enter} {Esc} {Tab} {Backspace} {Shift-Tab}\n"
           "                     {F1}..{F12} {Shift-F1}..{Shift-F10} {Up} {Down} {Left}\n"
           "                     {Right} {Home} {End} {PgUp} {PgDn} {Ctrl-Home}\n"
           "                     {Ctrl-A}..{Ctrl-Z}, {wait:MS}, {click:X,Y}, {rclick},\n"
           "                     {shot} (the screen to DIR/<file name>-<n>.png), {{\n"
           "                     for a brace. Once used up, a wait or a dialog gets\n"
           "                     Enter one virtual second later.\n"
           "  --png DIR          write DIR/<file name>.png when each file's stream ends\n"
           "                     (DIR is made when missing)\n"
           "  --canvas           with --png: the picture holds what scrolled off the top\n"
           "                     too, one tall picture 640 pixels wide\n"
           "  --ice on|off       attribute bit 7 is a bright background (on) or blinks\n"
           "                     (off) for every file; by default as each file's SAUCE\n"
           "                     record says\n"
           "  --gif OUT.gif|DIR  record each file's playback on the virtual clock as an\n"
           "                     animated GIF: into OUT.gif (the first file shown), or\n"
           "                     DIR/<file name>.gif for each file (DIR is made when\n"
           "                     missing); a frame when the picture changed, at most\n"
           "                     10 a virtual second, the last picture held 3 s; a GIF\n"
           "                     stops, still whole, at 50 MB (headless)\n"
           "  --fps N            with --gif: at most N frames a virtual second (1-50)\n"
           "  --wav FILE         record the speaker into a WAV file instead of playing it\n"
           "  --report           one line per file on standard error (name, bytes,\n"
           "                     virtual seconds, end, aborted, cut, unreadable or\n"
           "                     missing, and no-png or no-gif when its picture or\n"
           "                     animation failed) and the exit code\n"
           "  --max-seconds N    abort a file that runs longer than N virtual seconds\n"
           "                     (default 3600); headless, waits after it count too\n"
           "  --keep-lf          show LF-only files as they are (by default a file whose\n"
           "                     text holds no CR is a Unix text file: each LF is CR LF)\n"
           "  --date YYYY-MM-DDTHH:MM:SS\n"
           "                     the date and time a headless run starts at (default\n"
           "                     2026-01-02T12:34:56); it runs on with virtual time\n"
           "  --help, --version\n"
           "\n"
           "The exit code is the last key pressed (its ASCII code; 254 after a sleep\n"
           "timeout), 1 when the viewer cannot start, or one that no key gives:\n"
           "  200  a file was cut short by --max-seconds\n"
           "  201  an argument found no file\n"
           "  202  a file could not be opened (it was skipped)\n"
           "  203  a picture (--png), the recording (--wav) or an animation (--gif)\n"
           "       could not be written, or an animation stopped at its size bound\n"
           "When several happen, the highest is the exit code.\n";
}

// Returned with its newline so it can be written out as it is.
std::string version_text()
{
    return "tavo 1.2\n";
}

} // namespace tavo::startup
