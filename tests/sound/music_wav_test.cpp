// Music recorded by the headless WAV speaker on a virtual clock, measured in
// the samples: what a listener of the file would hear.
#include "platform/wav_speaker.h"
#include "sound/music.h"
#include "sound/sound_effects.h"

#include "platform/wav_file_reader.h"
#include "sound_fakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tavo::sound {
namespace {

    using tavo::testing::find_tones;
    using tavo::testing::measured_pitch_hz;
    using tavo::testing::read_wav;
    using tavo::testing::WavFile;
    using testing::FakeClock;
    using testing::FakeKeyboard;

    // Sample rate used to turn the sample counts that find_tones reports into seconds.
    constexpr double kRate = platform::WavSpeaker::kSampleRateHz;

    class MusicWavTest : public ::testing::Test {
    protected:
        // Each test writes its own file, named after the test, in the test temp directory, so
        // tests never share a file. The speaker must open it before any music plays.
        void SetUp() override
        {
            path = ::testing::TempDir() + "tavo_music_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
            ASSERT_TRUE(speaker.open(path));
        }
        // Removes the file even when the test has failed part way through.
        void TearDown() override { std::remove(path.c_str()); }

        // The stream pump's way: poll the music between bytes, here one
        // virtual millisecond apart.
        void poll_for_ms(int ms)
        {
            // Polling before each one-millisecond idle lets the music switch the speaker at the
            // virtual time a byte-driven stream would.
            for (int i = 0; i < ms; ++i) {
                music.music_poll();
                clock.idle(1);
            }
        }
        // finish must complete the WAV before read_wav parses it back. EXPECT rather than ASSERT
        // lets the test go on and report an invalid file through wav.valid.
        WavFile finish()
        {
            EXPECT_TRUE(speaker.finish());
            return read_wav(path);
        }

        std::string path;
        core::Settings settings;
        FakeClock clock;
        platform::WavSpeaker speaker { clock };
        FakeKeyboard keyboard;
        Music music { settings, speaker, clock, keyboard };
    };

    // Pitches are checked against speaker_pitch_hz of each nominal frequency within 3 Hz, and the
    // first note also against 1046 Hz itself within 2 Hz.
    TEST_F(MusicWavTest, ACMajorScaleSoundsInEightSlots)
    {
        music.music_play("T120O4L4CDEFGAB>C");
        // Polls one millisecond at a time until the queue empties, so the last note ends the
        // recording.
        while (music.music_pending())
            poll_for_ms(1);
        auto wav = finish();
        ASSERT_TRUE(wav.valid);

        auto tones = find_tones(wav.samples);
        ASSERT_EQ(tones.size(), 8u);
        const int freqs_hz[] = { 1046, 1174, 1318, 1396, 1568, 1760, 1975, 2093 };
        for (size_t i = 0; i < tones.size(); ++i) {
            SCOPED_TRACE(i);
            double length_s = static_cast<double>(tones[i].length) / kRate;
            EXPECT_NEAR(length_s, 0.47, 0.01); // 69 eighths of a tick: 0.4737 s
            if (i > 0) {
                double slot_s = static_cast<double>(tones[i].start - tones[i - 1].start) / kRate;
                EXPECT_NEAR(slot_s, 0.54, 0.01); // 78 eighths: 0.5356 s
            }
            double pitch_hz = measured_pitch_hz(wav.samples, tones[i], kRate);
            EXPECT_NEAR(pitch_hz, platform::speaker_pitch_hz(freqs_hz[i]), 3.0);
        }
        double first_hz = measured_pitch_hz(wav.samples, tones[0], kRate);
        EXPECT_NEAR(first_hz, 1046.0, 2.0);
        // The file ends with the last note's sound.
        EXPECT_EQ(wav.samples.size(), tones.back().start + tones.back().length);
    }

    // The key waits from 1.2 s. The last switch-off in the file must fall within 1 ms of that
    // time, and no samples follow it.
    TEST_F(MusicWavTest, AKeyDuringMusicSilencesItAtOnce)
    {
        music.music_play("T120O4L4CDEFGAB>C");
        poll_for_ms(1200);
        uint64_t key_us = clock.us;
        keyboard.waiting = true;
        poll_for_ms(3000);
        auto wav = finish();
        ASSERT_TRUE(wav.valid);

        auto tones = find_tones(wav.samples);
        ASSERT_EQ(tones.size(), 3u);
        // 1.2 s is inside the third note's sound (1.071 to 1.545 s); it stops there.
        double stop_s = static_cast<double>(tones[2].start + tones[2].length) / kRate;
        EXPECT_NEAR(stop_s, static_cast<double>(key_us) / 1e6, 0.001);
        EXPECT_EQ(wav.samples.size(), tones[2].start + tones[2].length);
    }

    // play runs the whole effect before returning. The alarm's 320 and 160 Hz steps leave no
    // silence between them, so its three rounds of 200 + 425 ms read as one tone of 1.875 s.
    TEST_F(MusicWavTest, SoundEffectsAreRecordedWithTheirLengths)
    {
        SoundEffects effects(music, speaker, clock);
        clock.us = 100000;
        effects.play(SoundEffect::beep);
        clock.us += 100000;
        effects.play(SoundEffect::alarm);
        auto wav = finish();
        ASSERT_TRUE(wav.valid);
        auto tones = find_tones(wav.samples);
        ASSERT_EQ(tones.size(), 2u);
        EXPECT_NEAR(static_cast<double>(tones[0].length) / kRate, 0.075, 0.001);
        EXPECT_NEAR(measured_pitch_hz(wav.samples, tones[0], kRate), 1000.0, 15.0);
        EXPECT_NEAR(static_cast<double>(tones[1].length) / kRate, 3 * 0.625, 0.001);
    }

} // namespace
} // namespace tavo::sound
