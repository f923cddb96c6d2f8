#include "viewer_run.h"

#include <filesystem>

#include "guarded_file_system.h"
#include "platform/headless_front_end.h"
#include "platform/scripted_input.h"
#include "platform/speakers.h"
#include "platform/virtual_clock.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"

namespace tavo::fuzzing {

namespace {

    struct FuzzPlatform {
        FuzzPlatform(const std::string& root, const std::string& keys)
            : input(clock, platform::parse_key_script(keys).events)
            , files(root)
        {
            environment.values["RIPFONTS"] = TAVO_FONT_DATA_DIR;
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

} // namespace

int run_viewer(const RunDirectory& dir, const std::vector<std::string>& args, const std::string& keys)
{
    std::filesystem::create_directories(dir.path() + "/prog");
    FuzzPlatform platform(dir.path(), keys);
    startup::ViewerOptions options;
    options.headless = true;
    options.max_seconds = kFuzzMaxSeconds;
    options.max_seconds_for_waits = true;
    startup::Viewer viewer(platform.services, options);
    return viewer.program_main(args);
}

} // namespace tavo::fuzzing
