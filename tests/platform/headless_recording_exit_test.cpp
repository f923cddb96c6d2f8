// A recording made with --wav must be a complete WAV file however the run
// ends: a Ctrl-Break or an early exit leaves the process without destroying
// the front end that holds the file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "platform/headless_front_end.h"
#include "wav_file_reader.h"

namespace {

using tavo::platform::HeadlessFrontEnd;
using tavo::platform::PlatformServices;

std::string temp_wav_path(const std::string& name)
{
    return (std::filesystem::temp_directory_path()
        / ("tavo-exit-" + std::to_string(::getpid()) + "-" + name + ".wav"))
        .string();
}

// Half a second of a tone, then the process ends the way end does.
void record_then(const std::string& path, const std::function<void(PlatformServices&)>& end)
{
    HeadlessFrontEnd front_end({}, path);
    PlatformServices& services = front_end.services();
    services.speaker.tone_on(440);
    services.clock.idle(500);
    end(services);
}

TEST(HeadlessRecordingDeathTest, CtrlBreakAndEarlyExitLeaveACompleteFile)
{
    const std::string break_path = temp_wav_path("break");
    const std::string exit_path = temp_wav_path("exit");
    EXPECT_EXIT(record_then(break_path, [](PlatformServices& s) { s.process.end_after_break(); }),
        ::testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(record_then(exit_path, [](PlatformServices& s) { s.process.exit_now(3); }),
        ::testing::ExitedWithCode(3), "");

    for (const auto& path : { break_path, exit_path }) {
        SCOPED_TRACE(path);
        const tavo::testing::WavFile wav = tavo::testing::read_wav(path);
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.riff_size, std::filesystem::file_size(path) - 8);
        // The tone that was still sounding is written up to the end.
        EXPECT_NEAR(static_cast<double>(wav.samples.size()), 0.5 * 44100, 2);
        EXPECT_EQ(wav.data_bytes, wav.samples.size() * 2);
        std::filesystem::remove(path);
    }
}

// A recording that cannot be made, or whose writes fail (a full disk), is
// reported as not written when the run finishes it.
TEST(HeadlessRecording, FinishingSaysWhetherTheFileIsWhole)
{
    const std::string whole = temp_wav_path("whole");
    const std::pair<std::string, bool> cases[] = {
        { "", true },
        { whole, true },
        { "/dev/full", false },
        { "/nonexistent-dir/x.wav", false },
    };
    for (const auto& [path, ok] : cases) {
        SCOPED_TRACE(path);
        HeadlessFrontEnd front_end({}, path);
        front_end.services().speaker.tone_on(440);
        front_end.services().clock.idle(500);
        EXPECT_EQ(front_end.finish_recording(), ok);
    }
    std::filesystem::remove(whole);
}

} // namespace
