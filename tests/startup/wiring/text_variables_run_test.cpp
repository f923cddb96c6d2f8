// Text variables end to end: RIP texts, button labels, stream codes and host
// texts played through the viewer, with the headless calendar set, the
// speaker recorded and the variable file kept between runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/calendar.h"
#include "platform/wav_file_reader.h"
#include "platform/wav_speaker.h"
#include "startup/wiring/png_reading.h"
#include "startup/wiring/viewer_run_fixture.h"

namespace {

using tavo::testing::FakePlatform;
using tavo::testing::ScreenPng;

// A plain button style: label colour 15 on surface 7, bevel 2.
const std::string kStyle = "0000050000020F000F080700000009000000";

class TextVariablesRun : public tavo::testing::ViewerRunFixture {
protected:
    // The picture a file leaves, on a calendar set to date, with keys typed.
    ScreenPng play(const std::string& name, const std::string& bytes,
        const char* date = "2026-03-04T05:06:07", std::vector<std::string> options = {},
        const std::string& keys = "")
    {
        dir.write(name, bytes);
        FakePlatform platform(keys);
        platform.clock.set_date(*tavo::platform::parse_iso_date(date));
        options.push_back(name);
        run(platform, options);
        auto png = tavo::testing::read_screen_png(dir / ("out/" + name + ".png"));
        EXPECT_TRUE(png && png->pixels.size() == 640u * 350u) << name;
        return png ? *png : ScreenPng {};
    }
};

TEST_F(TextVariablesRun, DateTimeAndUserVariablesInTextAndButtonLabels)
{
    const std::string button = "!|1B" + kStyle + "|1U0A3C9650000000<>";
    // Enter takes the value the define's entry dialog offers before the
    // clock reaches the next second.
    const ScreenPng expanded = play("VARS.RIP",
        "!|1D00000USER:Bob\r\n"
        "!|c0F|@0A0A$DATE$ $TIME$ $USER$ $$5|@0A1E$DOW$, $MONTH$ $DAY$ $FYEAR$\r\n"
            + button + "$USER$ $YEAR$<>x\r\n",
        "2026-03-04T05:06:07", {}, "{wait:5}{Enter}");
    const ScreenPng literal = play("LITERAL.RIP",
        "!|c0F|@0A0A03/04/26 05:06:07 Bob $5|@0A1EWednesday, March 04 2026\r\n" + button + "Bob 26<>x\r\n");
    ASSERT_EQ(expanded.pixels.size(), literal.pixels.size());
    EXPECT_TRUE(expanded.pixels == literal.pixels);
    const ScreenPng other_day = play("VARS2.RIP", "!|c0F|@0A0A$DATE$\r\n", "1999-12-31T23:59:59");
    const ScreenPng other_literal = play("LIT2.RIP", "!|c0F|@0A0A12/31/99\r\n");
    EXPECT_TRUE(other_day.pixels == other_literal.pixels);
    EXPECT_FALSE(other_day.pixels == play("LIT3.RIP", "!|c0F|@0A0A12/31/199\r\n").pixels);
}

TEST_F(TextVariablesRun, ClsInTheStreamClearsTheScreen)
{
    // Text shows from the start (/x0: no text suppression).
    auto text = [this](const std::string& name, const std::string& bytes, const char* option = "/x0") {
        return play(name, bytes, "2026-01-02T12:34:56", { "/x0", option }).pixels;
    };
    const auto cleared = text("CLS.TXT", "first page\r\nmore of it\r\n@CLS@second");
    EXPECT_TRUE(cleared == text("FRESH.TXT", "second"));
    EXPECT_FALSE(cleared == text("NOCLS.TXT", "first page\r\nmore of it\r\nsecond"));
    // Unknown codes stay as they were written; actions leave nothing.
    const auto unknown = text("ODD.TXT", "@NOSUCH@ @BEEP@ @DATE@");
    EXPECT_TRUE(unknown == text("ODDLIT.TXT", "@NOSUCH@  01/02/26", "/m0")); // codes off
    EXPECT_FALSE(unknown == text("EMPTY.TXT", ""));
}

TEST_F(TextVariablesRun, ADefinedPermanentVariableIsFoundByTheNextRun)
{
    play("DEFINE.RIP", "!|1D00100CITY:Paris\r\n");
    EXPECT_EQ(dir.read("prog/TAVOVARS.DEF"), "CITY=Paris\r\n");
    const ScreenPng shown = play("SHOW.RIP", "!|c0F|@0A0A$CITY$\r\n");
    EXPECT_TRUE(shown.pixels == play("PARIS.RIP", "!|c0F|@0A0AParis\r\n").pixels);
    // Defining it again replaces the line and keeps the old one disabled.
    play("AGAIN.RIP", "!|1D00100CITY:Rome\r\n");
    EXPECT_EQ(dir.read("prog/TAVOVARS.DEF"), "$ITY=Paris\r\nCITY=Rome\r\n");
}

TEST_F(TextVariablesRun, OptionVariablesShowTheSettingsInForce)
{
    // A file named like the program lists the options.
    const ScreenPng shown = play("TAVOOPTS.RIP", "!|c0F|@0A0A$TAVOOPT_S$ $TAVOOPT_Y$ $TAVOOPT_C$\r\n",
        "2026-01-02T00:00:00", { "/s0" });
    EXPECT_TRUE(shown.pixels == play("LITERAL.RIP", "!|c0F|@0A0ANo 0 Reserved\r\n").pixels);
}

TEST_F(TextVariablesRun, HostTextSoundEffectsPlayAtTheirPitches)
{
    const std::string wav_path = dir / "out/sound.wav";
    {
        dir.write("SOUND.RIP",
            "!|1\x1b"
            "0000$BEEP$$PHASER$\r\n");
        FakePlatform platform;
        tavo::platform::WavSpeaker speaker(platform.clock);
        ASSERT_TRUE(speaker.open(wav_path));
        tavo::platform::PlatformServices services { platform.clock, platform.input, platform.input, speaker,
            platform.presentation, platform.files, platform.launcher, platform.environment, platform.console,
            platform.process };
        platform.process.program = dir / "prog/tavo";
        tavo::startup::Viewer viewer(services, {});
        viewer.program_main({ "/b0", "SOUND.RIP" });
        speaker.finish();
    }
    const tavo::testing::WavFile wav = tavo::testing::read_wav(wav_path);
    ASSERT_TRUE(wav.valid);
    const double rate = tavo::platform::WavSpeaker::kSampleRateHz;
    auto tones = tavo::testing::find_tones(wav.samples);
    ASSERT_GE(tones.size(), 2u);
    // BEEP: 1000 Hz for 75 ms.
    EXPECT_NEAR(static_cast<double>(tones[0].length) / rate * 1000, 75, 1.5);
    EXPECT_NEAR(tavo::testing::measured_pitch_hz(wav.samples, tones[0], rate), 1000, 20);
    // PHASER: 2500 Hz down to 60 Hz in steps of 20 Hz, 2 ms each (246 ms):
    // its first 20 ms around 2410 Hz, its last around 150 Hz. The
    // end-of-file wait's note follows it without a pause.
    const auto phaser = tones[1];
    const auto length = static_cast<size_t>(0.246 * rate);
    const auto window = static_cast<size_t>(0.020 * rate);
    ASSERT_GE(phaser.length, length);
    EXPECT_NEAR(tavo::testing::measured_pitch_hz(wav.samples, { phaser.start, window }, rate), 2410, 120);
    EXPECT_NEAR(
        tavo::testing::measured_pitch_hz(wav.samples, { phaser.start + length - window, window }, rate), 150,
        40);
}

} // namespace
