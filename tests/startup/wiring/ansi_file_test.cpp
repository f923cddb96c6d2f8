// ANSI files played end to end through the viewer: escape sequences reach
// the text window through the ANSI layer, music strings reach the speaker
// through the music player, a --wav recording holds them, and the pauses
// and key rules act on the stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/speakers.h"
#include "platform/wav_file_reader.h"
#include "platform/wav_speaker.h"
#include "sound/music.h"
#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "startup/wiring/png_reading.h"
#include "startup/wiring/screen_expectation.h"

namespace {

using tavo::platform::PlatformServices;
using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CellRun;
using tavo::testing::compare_screen;
using tavo::testing::CurrentDirectory;
using tavo::testing::expected_cells;
using tavo::testing::FakePlatform;
using tavo::testing::TempDir;

// The eight notes of "O4L4CDEFGAB>C": C, D, E, F, G, A, B of octave 4 and
// the C above (C of octave 0 is note 1).
const std::vector<int> kScaleNotes { 49, 51, 53, 54, 56, 58, 60, 61 };
const char kScaleFile[] = "\x1b[MT120O4L4CDEFGAB>C\x0e";

class AnsiFileRun : public ::testing::Test {
protected:
    AnsiFileRun()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.mkdir("out");
    }

    int run(PlatformServices& services, FakePlatform& platform, const std::vector<std::string>& args)
    {
        platform.process.program = dir / "prog/tavo";
        ViewerOptions options;
        options.png_dir = dir / "out";
        Viewer viewer(services, options);
        return viewer.program_main(args);
    }
    int run(FakePlatform& platform, const std::vector<std::string>& args)
    {
        return run(platform.services, platform, args);
    }

    // The fake platform with another speaker.
    static PlatformServices with_speaker(FakePlatform& p, tavo::platform::Speaker& speaker)
    {
        return { p.clock, p.input, p.input, speaker, p.presentation, p.files, p.launcher, p.environment,
            p.console, p.process };
    }

    TempDir dir;
    CurrentDirectory cwd;
};

TEST_F(AnsiFileRun, ColoursAndCursorMovesReachTheCells)
{
    // The first escape sequence also lifts the text suppression of the
    // default configuration.
    dir.write("COLOURS.ANS",
        "\x1b[2J\x1b[1;33mYellow \x1b[0;44mblue\x1b[0m\x1b[5;10Hat 5,10\x1b[3;1H\x1b[7mreversed\x1b[0m");
    const std::vector<CellRun> shown {
        { 0, 0, "Yellow ", 0x0E },
        { 7, 0, "blue", 0x17 },
        { 9, 4, "at 5,10", 0x07 },
        { 0, 2, "reversed", 0x70 },
    };
    const char* const modes[] = { "/r1", "/r0" };
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        FakePlatform platform;
        EXPECT_EQ(run(platform, { mode, "COLOURS.ANS" }), 13);
        const auto png = tavo::testing::read_screen_png(dir / "out/COLOURS.ANS.png");
        ASSERT_TRUE(png);
        EXPECT_EQ(compare_screen(*png, expected_cells(shown)), "");
    }
}

TEST_F(AnsiFileRun, MusicStringsPlayOnTheSpeakerBeforeTheEndOfFileNote)
{
    dir.write("SCALE.ANS", kScaleFile);
    FakePlatform platform;
    tavo::platform::RecordingSpeaker speaker(platform.clock);
    PlatformServices services = with_speaker(platform, speaker);
    EXPECT_EQ(run(services, platform, { "SCALE.ANS" }), 13);

    std::vector<int> frequencies;
    std::vector<uint64_t> starts_ms;
    for (const auto& tone : speaker.tones()) {
        if (tone.freq_hz != 0) {
            frequencies.push_back(tone.freq_hz);
            starts_ms.push_back(tone.at_ms);
        }
    }
    std::vector<int> expected;
    for (int note : kScaleNotes)
        expected.push_back(tavo::sound::note_frequency_hz(note));
    // Then the end-of-file wait's note, A of octave 5.
    expected.push_back(tavo::sound::note_frequency_hz(70));
    EXPECT_EQ(frequencies, expected);
    ASSERT_EQ(starts_ms.size(), expected.size());
    // Quarter notes at tempo 120 in the player's slots of about 0.54 s.
    for (size_t i = 1; i < kScaleNotes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(starts_ms[i] - starts_ms[i - 1]), 540.0, 30.0);
    }
    // The stream ends, and the end-of-file note comes, only when the music
    // has played: eight slots after the first note.
    EXPECT_NEAR(static_cast<double>(starts_ms.back() - starts_ms.front()) / 8.0, 540.0, 10.0);
}

TEST_F(AnsiFileRun, SoundOffKeepsTheSpeakerSilent)
{
    dir.write("SCALE.ANS", kScaleFile);
    FakePlatform platform;
    tavo::platform::RecordingSpeaker speaker(platform.clock);
    PlatformServices services = with_speaker(platform, speaker);
    run(services, platform, { "/s0", "SCALE.ANS" });
    for (const auto& tone : speaker.tones())
        EXPECT_EQ(tone.freq_hz, 0);
}

TEST_F(AnsiFileRun, RecordingHoldsTheMusicOnTheVirtualTimeLine)
{
    dir.write("SCALE.ANS", kScaleFile);
    FakePlatform platform;
    tavo::platform::WavSpeaker wav(platform.clock);
    ASSERT_TRUE(wav.open(dir / "out/scale.wav"));
    PlatformServices services = with_speaker(platform, wav);
    run(services, platform, { "SCALE.ANS" });
    ASSERT_TRUE(wav.finish());

    const auto recording = tavo::testing::read_wav(dir / "out/scale.wav");
    ASSERT_TRUE(recording.valid);
    const auto tones = tavo::testing::find_tones(recording.samples);
    // Eight notes and the end-of-file note.
    ASSERT_EQ(tones.size(), kScaleNotes.size() + 1);
    // The first note by its zero crossings.
    const auto& first = tones.front();
    int crossings = 0;
    for (size_t i = first.start + 1; i < first.start + first.length; ++i) {
        if ((recording.samples[i - 1] < 0) != (recording.samples[i] < 0))
            ++crossings;
    }
    const double seconds = static_cast<double>(first.length) / recording.sample_rate_hz;
    EXPECT_NEAR(crossings / 2.0 / seconds, tavo::sound::note_frequency_hz(kScaleNotes.front()), 10.0);
    EXPECT_NEAR(seconds, 0.47, 0.03);
}

TEST_F(AnsiFileRun, PauseDirectiveTakesVirtualTimeAndAKeyEndsIt)
{
    // "@PLAY(/PAUSE:2)" waits two seconds (36 ticks) unless a key comes.
    dir.write("PAUSE.ANS", "\x1b[0mbefore @PLAY(/PAUSE:2)after");
    ViewerOptions options;
    options.report = true;
    {
        FakePlatform platform;
        platform.process.program = dir / "prog/tavo";
        Viewer viewer(platform.services, options);
        viewer.program_main({ "PAUSE.ANS" });
        EXPECT_NE(platform.console.err_text.find("PAUSE.ANS 31 bytes 1.9"), std::string::npos)
            << platform.console.err_text;
    }
    {
        // Abort keys off: the key ends the pause and is not kept, so the
        // end-of-file wait still gets its own.
        FakePlatform platform(std::string("{wait:500}q"));
        platform.process.program = dir / "prog/tavo";
        Viewer viewer(platform.services, options);
        EXPECT_EQ(viewer.program_main({ "/b0", "PAUSE.ANS" }), 13);
        EXPECT_NE(platform.console.err_text.find("PAUSE.ANS 31 bytes 0.5"), std::string::npos)
            << platform.console.err_text;
    }
}

} // namespace
