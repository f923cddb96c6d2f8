/*
 * Checks the tones that FaultAlarm::sound sends to a logging speaker. The first test expects three
 * identical rising sweeps, each tone starting 10 ms after the one before. The second test shows
 * that the same number of tones is still played when the clock never moves.
 */
#include <gtest/gtest.h>

#include "storage/fake_machine.h"
#include "storage/fault_alarm.h"

namespace tavo::storage::testing {
namespace {

    TEST(FaultAlarm, ThreeRisingSweepsOfTenMillisecondStepsThenSilence)
    {
        ManualClock clock;
        LoggingSpeaker speaker(clock);
        FaultAlarm alarm(speaker, clock);

        alarm.sound();

        // Each sweep: f doubling from 10 Hz while below 4000, each f followed by
        // f x 14 / 10.
        const int sweep_hz[]
            = { 10, 14, 20, 28, 40, 56, 80, 112, 160, 224, 320, 448, 640, 896, 1280, 1792, 2560, 3584 };
        std::vector<LoggingSpeaker::Tone> expected;
        uint64_t at_ms = 0;
        for (int sweep = 0; sweep < 3; ++sweep) {
            for (int freq_hz : sweep_hz) {
                expected.push_back({ at_ms, freq_hz });
                at_ms += 10;
            }
        }
        // The single off comes at 3 x 18 x 10 = 540 ms, 10 ms after the last tone starts at 530.
        expected.push_back({ at_ms, 0 });
        EXPECT_EQ(speaker.tones(), expected);
    }

    // A clock that never moves must not hang the caller.
    TEST(FaultAlarm, ReturnsWhenTheClockStandsStill)
    {
        struct FrozenClock final : platform::Clock {
            uint32_t ticks() override { return 0; }
            uint64_t milliseconds() override { return 0; }
            void idle(int) override { }
        } clock;
        LoggingSpeaker speaker(clock);
        FaultAlarm alarm(speaker, clock);

        alarm.sound();

        EXPECT_EQ(speaker.offs(), 1);
        // 3 x 18 = 54 tones plus one off, the same count as with a moving clock.
        EXPECT_EQ(speaker.tones().size(), 3u * 18u + 1u);
    }

} // namespace
} // namespace tavo::storage::testing
