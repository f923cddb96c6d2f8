// Entry point: reads the front-end options, opens the window (or runs
// headless when asked or when no display can be opened) and runs the viewer.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/scripted_input.h"
#include "platform/window_front_end.h"
#include "startup/front_end_options.h"
#include "startup/viewer.h"

int main(int argc, char** argv)
{
    using namespace tavo;
    std::vector<std::string> args(argv + 1, argv + argc);
    const startup::FrontEndOptions options = startup::parse_front_end_options(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "tavo: %s (see tavo --help)\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(startup::front_end_usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(startup::version_text().c_str(), stdout);
        return 0;
    }
    platform::ScriptParse script;
    if (options.keys_given) {
        script = platform::parse_key_script(options.keys);
        if (!script.error.empty()) {
            std::fprintf(stderr, "tavo: %s\n", script.error.c_str());
            return 2;
        }
    }
    startup::ViewerOptions viewer_options;
    viewer_options.png_dir = options.png_dir;
    viewer_options.report = options.report;
    viewer_options.unix_text = !options.keep_lf;
    viewer_options.max_seconds = options.max_seconds;
    viewer_options.canvas = options.canvas;
    viewer_options.ice_colours = options.ice_colours;

    std::unique_ptr<platform::WindowFrontEnd> window;
    startup::wiring::ForwardingTextPainter text_painter;
    // A recording or an animation needs the virtual time line of the
    // headless front end.
    if (!options.headless && options.wav_file.empty() && options.gif_target.empty()) {
        std::string failure;
        window = platform::open_window(text_painter, &failure);
        if (!window)
            std::fprintf(stderr,
                "tavo: no window (%s): running headless; start it in a desktop session (or set "
                "DISPLAY) for a window, or pass --headless to run without one\n",
                failure.c_str());
    }
    if (window) {
        startup::Viewer viewer(window->services(), viewer_options);
        text_painter.forward_to(viewer.subsystems().display().window_text_painter());
        window->set_scrollback(viewer.subsystems().display().text_window().scrollback());
        return viewer.program_main(options.viewer_args);
    }
    platform::HeadlessFrontEnd headless(std::move(script.events), options.wav_file);
    // A recording that cannot be made or written whole is reported at the end.
    viewer_options.wav_file = options.wav_file;
    viewer_options.finish_recording = [&headless] { return headless.finish_recording(); };
    headless.clock().set_date(options.date_seconds);
    viewer_options.snapshots = &headless.snapshots();
    if (!options.gif_target.empty()) {
        viewer_options.gif_target = options.gif_target;
        viewer_options.gif_recorder = &headless.gif_recorder(
            options.gif_fps != 0 ? options.gif_fps : platform::GifRecorder::kDefaultFps);
    }
    // Nobody answers a headless run's waits: the time limit ends them too.
    viewer_options.max_seconds_for_waits = true;
    viewer_options.headless = true;
    startup::Viewer viewer(headless.services(), viewer_options);
    return viewer.program_main(options.viewer_args);
}
