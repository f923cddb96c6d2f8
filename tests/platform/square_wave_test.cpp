/*
 * Tests speaker_pitch_hz and SquareWave, which turns the speaker's tone into 16-bit samples. The
 * pitch is a 1193182 Hz clock divided by a whole divisor between 1 and 65536, so each requested
 * frequency snaps to that grid. SquareWave keeps its phase across render calls and tone changes,
 * starts a fresh cycle when turned on from silence, and averages pitches above the sample rate.
 */
#include "platform/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tavo::platform {
namespace {

    TEST(SpeakerPitch, IsTheTimersDivisorPitch)
    {
        struct Case {
            int freq_hz;
            double pitch_hz;
        };
        // The divisor is the quotient truncated: 1193182 / 1046 is 1140.7, so 1140, and 1193182 /
        // 15804 is 75.5, so 75. Zero or negative input is silence, and 18 Hz would need 66287,
        // which is held at 65536.
        const Case cases[] = {
            { 0, 0.0 },
            { -5, 0.0 },
            { 1046, 1193182.0 / 1140 },
            { 1000, 1193182.0 / 1193 },
            { 15804, 1193182.0 / 75 },
            { 19, 1193182.0 / 62799 },
            { 18, 1193182.0 / 65536 }, // the counter's longest period
            { 10, 1193182.0 / 65536 },
            { 2000000, 1193182.0 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.freq_hz);
            EXPECT_DOUBLE_EQ(speaker_pitch_hz(c.freq_hz), c.pitch_hz);
        }
    }

    TEST(SquareWave, BuffersJoinWithoutAGap)
    {
        SquareWave whole(44100);
        SquareWave pieces(44100);
        whole.set_tone(1046);
        pieces.set_tone(1046);
        std::vector<int16_t> expected(5000);
        whole.render(expected);
        std::vector<int16_t> got(5000);
        // 37 does not divide 5000, so the last piece is 5 samples and the joins fall at odd places
        // within cycles.
        for (size_t at = 0; at < got.size(); at += 37)
            pieces.render(std::span(got).subspan(at, std::min<size_t>(37, got.size() - at)));
        EXPECT_EQ(got, expected);
    }

    TEST(SquareWave, APitchChangeKeepsThePhase)
    {
        SquareWave wave(44100);
        wave.set_tone(440);
        // 44100 / 440 / 4 is 25 in integer division, so 28 samples: past a quarter cycle but well
        // short of the half cycle of about 50 samples.
        std::vector<int16_t> samples(44100 / 440 / 4 + 3);
        wave.render(samples);
        int16_t last = samples.back();
        wave.set_tone(445);
        int16_t next = 0;
        wave.render(std::span(&next, 1));
        // Still in the high half of the cycle: no restart, no jump.
        EXPECT_EQ(last, SquareWave::kDefaultAmplitude);
        EXPECT_EQ(next, SquareWave::kDefaultAmplitude);
    }

    TEST(SquareWave, IsSilentWhenOffAndStartsAFreshCycleWhenOn)
    {
        SquareWave wave(44100);
        // The buffer is prefilled with 1 so that each 0 proves render wrote it.
        std::vector<int16_t> samples(100, 1);
        wave.render(samples);
        for (auto sample : samples)
            EXPECT_EQ(sample, 0);
        wave.set_tone(100);
        wave.render(samples);
        EXPECT_EQ(samples.front(), SquareWave::kDefaultAmplitude);
        wave.set_tone(0);
        wave.render(samples);
        EXPECT_EQ(samples.back(), 0);
    }

    TEST(SquareWave, HighPitchesAreAveragedNotAliasedIntoFullSwings)
    {
        SquareWave wave(44100);
        // Divisor 1 gives about 27 cycles per sample.
        wave.set_tone(1193182); // far above the sample rate: its mean is near 0
        std::vector<int16_t> samples(1000);
        wave.render(samples);
        for (auto sample : samples)
            EXPECT_LT(std::abs(sample), SquareWave::kDefaultAmplitude / 20);
    }

} // namespace
} // namespace tavo::platform
