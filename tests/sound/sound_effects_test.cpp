/*
 * Checks each SoundEffect against the exact sequence of frequency and length steps the recording
 * speaker heard, with silence as frequency 0. repeat and sweep build the expected lists, and the
 * fixture's steps converts recorded segments into the same form. The fixture connects the music to
 * a fake link and starts the virtual clock at 5 s. Effects play to the end inside play, so each
 * test inspects the speaker right after the call.
 */
#include "sound/sound_effects.h"

#include "sound_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::sound {
namespace {

    using testing::FakeClock;
    using testing::FakeKeyboard;
    using testing::FakeTerminalLink;
    using testing::RecordingSpeaker;

    // One heard stretch in whole milliseconds; the defaulted == lets whole vectors be compared
    // with EXPECT_EQ.
    struct Step {
        int freq_hz;
        int length_ms;
        bool operator==(const Step&) const = default;
    };

    std::vector<Step> repeat(const std::vector<Step>& steps, int times)
    {
        std::vector<Step> out;
        for (int i = 0; i < times; ++i)
            out.insert(out.end(), steps.begin(), steps.end());
        return out;
    }

    // Starts at from_hz and stops at the last value not past to_hz, each step 2 ms: 2500 down by
    // 20 ends at 60, since 40 is below 50, which gives 123 steps.
    std::vector<Step> sweep(int from_hz, int to_hz, int step_hz)
    {
        std::vector<Step> out;
        for (int f = from_hz; step_hz < 0 ? f >= to_hz : f <= to_hz; f += step_hz)
            out.push_back({ f, 2 });
        return out;
    }

    // One round of the MUSIC effect: seven 10 ms tones falling from 1300 to 700 Hz, then 850 and
    // 950.
    const std::vector<Step> kMusicRound = { { 1300, 10 }, { 1200, 10 }, { 1100, 10 }, { 1000, 10 },
        { 900, 10 }, { 800, 10 }, { 700, 10 }, { 850, 10 }, { 950, 10 } };

    class SoundEffectsTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            music.connect(link);
            clock.us = 5000000;
        }

        // Truncates each segment length to milliseconds; segments has already merged repeats and
        // dropped leading silence.
        std::vector<Step> steps() const
        {
            std::vector<Step> out;
            for (const auto& segment : speaker.segments())
                out.push_back({ segment.freq_hz, static_cast<int>(segment.length_us / 1000) });
            return out;
        }

        core::Settings settings;
        FakeClock clock;
        RecordingSpeaker speaker { clock };
        FakeKeyboard keyboard;
        FakeTerminalLink link;
        Music music { settings, speaker, clock, keyboard };
        SoundEffects effects { music, speaker, clock };
    };

    TEST_F(SoundEffectsTest, PlayTheirSequences)
    {
        struct Case {
            const char* name;
            SoundEffect effect;
            std::vector<Step> steps;
        };
        std::vector<Step> phaser = sweep(2500, 50, -20);
        std::vector<Step> revphaser = sweep(50, 2500, 20);
        const Case cases[] = {
            { "BEEP", SoundEffect::beep, { { 1000, 75 }, { 0, 75 } } },
            { "BLIP", SoundEffect::blip, { { 50, 25 }, { 0, 10 } } },
            { "MUSIC", SoundEffect::music, repeat(kMusicRound, 4) },
            { "ALARM", SoundEffect::alarm, repeat({ { 320, 200 }, { 160, 425 } }, 3) },
            { "PHASER", SoundEffect::phaser, phaser },
            { "REVPHASER", SoundEffect::revphaser, revphaser },
        };
        ASSERT_EQ(phaser.size(), 123u);
        EXPECT_EQ(phaser.back().freq_hz, 60);
        ASSERT_EQ(revphaser.size(), 123u);
        EXPECT_EQ(revphaser.back().freq_hz, 2490);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Clearing the log keeps each effect's steps apart from the previous effect's.
            speaker.switches.clear();
            effects.play(c.effect);
            EXPECT_EQ(steps(), c.steps);
            EXPECT_FALSE(speaker.sounding());
        }
    }

    // The idle hook makes a key wait once 50 ms have passed, inside the first round. The MUSIC
    // effect must still finish that round of nine steps before stopping.
    TEST_F(SoundEffectsTest, AKeyEndsARepeatingEffectAfterTheRepetition)
    {
        uint64_t start_us = clock.us;
        clock.on_idle = [&] {
            if (clock.us > start_us + 50000)
                keyboard.waiting = true;
        };
        effects.play(SoundEffect::music);
        auto got = steps();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got, kMusicRound);
        EXPECT_FALSE(speaker.sounding());
    }

    // With sound off, play returns without moving the clock. After a key hush, a beep 0.5 s later
    // is dropped, and one a further 1.2 s on plays.
    TEST_F(SoundEffectsTest, NothingPlaysWhenSoundIsOffOrHushed)
    {
        settings.sound_enabled = 0;
        effects.play(SoundEffect::alarm);
        EXPECT_TRUE(speaker.tones().empty());
        EXPECT_EQ(clock.us, 5000000u);

        settings.sound_enabled = 1;
        keyboard.waiting = true;
        music.sound_hushed();
        keyboard.waiting = false;
        clock.us += 500000; // within 20 ticks of the hush
        effects.play(SoundEffect::beep);
        EXPECT_TRUE(speaker.tones().empty());

        clock.us += 1200000;
        effects.play(SoundEffect::beep);
        EXPECT_EQ(speaker.tones().size(), 1u);
    }

} // namespace
} // namespace tavo::sound
