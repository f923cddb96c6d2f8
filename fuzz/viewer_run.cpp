/*
 * Builds a fresh FuzzPlatform for each input over the one run directory. It runs the viewer
 * headless with virtual time capped, then checks the captured console output for a failed start.
 */
#include "viewer_run.h"

#include <cstdio>
#include <cstdlib>

#include "guarded_file_system.h"
#include "platform/headless_front_end.h"
#include "platform/scripted_input.h"
#include "platform/speakers.h"
#include "platform/virtual_clock.h"
#include "run_directory.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"

namespace tavo::fuzzing {

namespace {

    // services holds references to the members above it, so it must stay declared last: it is
    // built after all of them exist.
    struct FuzzPlatform {
        // input is built from clock, which is declared before it and so already exists.
        FuzzPlatform(const std::string& root, const std::string& keys)
            : input(clock, platform::parse_key_script(keys).events)
            , files(root)
        {
            environment.values["RIPFONTS"] = TAVO_FONT_DATA_DIR;
            // Temporary files stay inside the run directory too.
            environment.values["TMPDIR"] = root + "/tmp";
            environment.values["XDG_RUNTIME_DIR"] = root + "/tmp";
            // Placing the program at prog/ makes prog/ the program directory, where the harnesses
            // lay out the configuration and variable files.
            process.program = root + "/prog/tavo";
        }

        platform::VirtualClock clock;
        platform::ScriptedInput input;
        platform::SilentSpeaker speaker;
        platform::HeadlessPresentation presentation;
        GuardedFileSystem files;
        testing::RecordingLauncher launcher;
        testing::MapEnvironment environment;
        testing::CapturingConsole console;
        testing::RecordingProcess process;
        platform::PlatformServices services { clock, input, input, speaker, presentation, files, launcher,
            environment, console, process };
    };

    // A viewer that cannot start plays nothing: every input would pass
    // untried, so the harness stops rather than go on fuzzing nothing.
    void stop_when_not_started(const std::string& console_text)
    {
        for (const char* failure : { "Can't initialize", "initialization failure" }) {
            if (console_text.find(failure) != std::string::npos) {
                std::fprintf(stderr, "tavo fuzz: the viewer did not start:\n%s\n", console_text.c_str());
                std::abort();
            }
        }
    }

} // namespace

std::string input_bytes(const uint8_t* data, size_t size)
{
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

int run_viewer(const ViewerRun& run)
{
    // A static, so the directory is made once per process and removed at exit.
    static RunDirectory dir;
    // Emptied first, so that no file from a previous input survives into this one.
    dir.empty();
    dir.make_directory("prog");
    dir.make_directory("tmp");
    for (const auto& file : run.files)
        dir.write(file.name, file.bytes);
    // Built anew for every input, so that keys, console text and the replacement-content counter
    // all start fresh.
    FuzzPlatform platform(dir.path(), run.keys);
    platform.files.set_work_file_contents(run.work_file_contents);
    startup::ViewerOptions options;
    options.headless = true;
    options.max_seconds = kFuzzMaxSeconds;
    options.max_seconds_for_waits = true;
    startup::Viewer viewer(platform.services, options);
    const int code = viewer.program_main(run.args);
    // Checked after the run, because the failure text only appears in the captured console output
    // once the viewer has tried to start.
    stop_when_not_started(platform.console.out_text);
    return code;
}

} // namespace tavo::fuzzing
