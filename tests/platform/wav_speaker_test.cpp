/*
 * Tests WavSpeaker, which records tone switches into a 16-bit mono WAV file at 44100 Hz, placed on
 * a Clock's time line. ManualClock lets each test set the time before each tone_on or tone_off, so
 * a switch at t ms lands at sample t times 44.1. finish completes the file, which read_wav parses
 * back for its header fields, while find_tones and measured_pitch_hz check where the tones sit and
 * their pitch. Each fixture test writes its own temporary file named after the test and removes it
 * afterwards.
 */
#include "platform/wav_speaker.h"

#include "platform/wav_file_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tavo::platform {
namespace {

    using tavo::testing::find_tones;
    using tavo::testing::measured_pitch_hz;
    using tavo::testing::read_wav;

    class ManualClock final : public Clock {
    public:
        // Ticks run at 1193182 / 65536 per second, e.g. one second gives 18.
        uint32_t ticks() override { return static_cast<uint32_t>(us * 1193182 / 65536 / 1000000); }
        uint64_t milliseconds() override { return us / 1000; }
        uint64_t microseconds() override { return us; }
        // Idling advances time by exactly max_ms and never waits for real.
        void idle(int max_ms) override { us += static_cast<uint64_t>(max_ms) * 1000; }
        uint64_t us = 0;
    };

    class WavSpeakerTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            path = ::testing::TempDir() + "tavo_wav_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
            ASSERT_TRUE(speaker.open(path));
        }
        void TearDown() override { std::remove(path.c_str()); }

        void at_ms(uint64_t ms) { clock.us = ms * 1000; }

        std::string path;
        ManualClock clock;
        // Members are initialised in declaration order, so clock already exists when speaker takes
        // it.
        WavSpeaker speaker { clock };
    };

    TEST_F(WavSpeakerTest, WritesA16BitMonoHeader)
    {
        at_ms(10);
        speaker.tone_on(440);
        at_ms(20);
        speaker.tone_off();
        ASSERT_TRUE(speaker.finish());
        auto wav = read_wav(path);
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sample_rate_hz, 44100u);
        EXPECT_EQ(wav.byte_rate, 88200u);
        EXPECT_EQ(wav.block_align, 2);
        EXPECT_EQ(wav.bits, 16);
        // The file starts at clock time 0 and ends when the tone stops at 20 ms: 20 times 44.1
        // gives 882 samples.
        EXPECT_EQ(wav.samples.size(), 882u);
        EXPECT_EQ(wav.data_bytes, 882u * 2);
        // 36 is the rest of the 44-byte header after the RIFF tag and size field.
        EXPECT_EQ(wav.riff_size, 36u + 882u * 2);
    }

    TEST_F(WavSpeakerTest, PlacesTonesOnTheClocksTimeLineWithSilenceBetween)
    {
        at_ms(100);
        speaker.tone_on(1000);
        at_ms(300);
        speaker.tone_off();
        at_ms(500);
        speaker.tone_on(2000);
        at_ms(550);
        speaker.tone_on(500); // a change of pitch without a gap
        at_ms(600);
        speaker.tone_off();
        at_ms(900);
        speaker.tone_off(); // repeated offs do not stretch the file
        ASSERT_TRUE(speaker.finish());

        auto wav = read_wav(path);
        ASSERT_TRUE(wav.valid);
        // 0.6 s times 44100 is 26460; the extra tone_off at 900 ms adds nothing.
        EXPECT_EQ(wav.samples.size(), 26460u); // ends with the last sound, at 0.6 s
        auto tones = find_tones(wav.samples);
        ASSERT_EQ(tones.size(), 2u);
        // 100 ms gives sample 4410, and the 200 ms tone lasts 8820 samples.
        EXPECT_EQ(tones[0].start, 4410u);
        EXPECT_NEAR(static_cast<double>(tones[0].length), 8820.0, 2.0);
        EXPECT_EQ(tones[1].start, 22050u);
        EXPECT_NEAR(static_cast<double>(tones[1].length), 4410.0, 2.0);
        for (size_t i = 0; i < 4410; ++i)
            ASSERT_EQ(wav.samples[i], 0) << i;
        for (size_t i = 13230; i < 22050; ++i)
            ASSERT_EQ(wav.samples[i], 0) << i;

        EXPECT_NEAR(measured_pitch_hz(wav.samples, tones[0], 44100), 1000.0, 3.0);
        // The second tone is measured as two 50 ms halves of 2205 samples each, one per pitch.
        EXPECT_NEAR(measured_pitch_hz(wav.samples, { 22050, 2205 }, 44100), 2000.0, 5.0);
        EXPECT_NEAR(measured_pitch_hz(wav.samples, { 24255, 2205 }, 44100), 500.0, 5.0);
    }

    TEST_F(WavSpeakerTest, FinishWritesTheToneStillSounding)
    {
        at_ms(50);
        speaker.tone_on(300);
        at_ms(250);
        ASSERT_TRUE(speaker.finish());
        auto wav = read_wav(path);
        ASSERT_TRUE(wav.valid);
        // The file runs to the clock's time at finish, 250 ms giving 11025 samples, because the
        // tone is still sounding.
        EXPECT_EQ(wav.samples.size(), 11025u);
        auto tones = find_tones(wav.samples);
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_EQ(tones[0].start, 2205u);
    }

    TEST_F(WavSpeakerTest, KeepsUpWithRapidSweeps)
    {
        // The fault alarm: three sweeps of 10 ms steps from 10 Hz up.
        uint64_t ms = 0;
        for (int sweep = 0; sweep < 3; ++sweep) {
            // f runs 10, 20, ..., 2560, nine steps of 20 ms each, so ms ends at 3 times 180, which
            // is 540.
            for (int f = 10; f < 4000; f *= 2) {
                at_ms(ms);
                speaker.tone_on(f);
                at_ms(ms += 10);
                speaker.tone_on(f * 14 / 10);
                ms += 10;
            }
        }
        at_ms(ms);
        speaker.tone_off();
        ASSERT_TRUE(speaker.finish());
        auto wav = read_wav(path);
        ASSERT_TRUE(wav.valid);
        // ms times 441 / 10 is ms times 44.1, the sample at the final tone_off.
        EXPECT_EQ(wav.samples.size(), ms * 441 / 10);
        // The top step of each sweep: 2560 x 1.4 = 3584 Hz for 10 ms.
        EXPECT_NEAR(measured_pitch_hz(wav.samples, { (ms - 10) * 441 / 10, 441 }, 44100), 3584.0, 60.0);
    }

    TEST(WavSpeaker, AFileThatCannotBeCreatedLeavesItSilent)
    {
        ManualClock clock;
        WavSpeaker speaker(clock);
        // After a failed open, later switches write no samples.
        EXPECT_FALSE(speaker.open("/nonexistent-directory/tavo.wav"));
        speaker.tone_on(1000);
        clock.us = 1000000;
        speaker.tone_off();
        EXPECT_EQ(speaker.samples_written(), 0u);
    }

} // namespace
} // namespace tavo::platform
