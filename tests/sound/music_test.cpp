/*
 * Drives the Music player against fakes: a virtual clock that moves only when the test moves it, a
 * speaker that records each switch with its time, a key that can be made to wait, and a terminal
 * link that counts idle work. Most tests reset the music, play a string and poll it once per
 * virtual millisecond until nothing is pending. They then compare the recorded frequencies, or the
 * note and slot lengths in fine-clock units. Other tests cover foreground and background modes,
 * hushing by a key or an aborted stream, calls made inside the service, jingles and the fine clock
 * itself.
 */
#include "sound/music.h"

#include "sound_fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tavo::sound {
namespace {

    using ::testing::ElementsAre;
    using ::testing::ElementsAreArray;
    using testing::FakeClock;
    using testing::FakeKeyboard;
    using testing::FakeTerminalLink;
    using testing::RecordingSpeaker;

    // Converts a virtual time in microseconds to fine-clock units, truncated to 32 bits. Tests
    // subtract a converted start from a converted end, so each length is counted in whole units.
    uint32_t fine(uint64_t us)
    {
        return static_cast<uint32_t>(fine_units_from_us(us));
    }

    // Members are declared in construction order: the speaker needs the clock, and the music needs
    // the settings, speaker, clock and keyboard, so moving a member above what it uses would hand
    // it an unconstructed object.
    class MusicTest : public ::testing::Test {
    protected:
        // Connects the link before any test plays, so its abort checks and idle services can be
        // counted and hooked.
        void SetUp() override { music.connect(link); }

        // Polls the music every virtual millisecond until nothing is left.
        void run_out()
        {
            // The ten-minute cap keeps a queue that never empties from hanging the test. Each pass
            // polls and then advances 1000 us, so the music sees time move only between polls.
            for (int ms = 0; ms < 10 * 60 * 1000 && music.music_pending(); ++ms) {
                music.music_poll();
                clock.us += 1000;
            }
        }
        void play_out(std::string_view text)
        {
            // In foreground mode music_play may already have played everything, and run_out then
            // finds nothing pending.
            music.music_play(std::string_view(text));
            run_out();
        }

        core::Settings settings;
        FakeClock clock;
        RecordingSpeaker speaker { clock };
        FakeKeyboard keyboard;
        FakeTerminalLink link;
        Music music { settings, speaker, clock, keyboard };
    };

    // Each octave below 7 shifts the top octave's value right by one bit: C of octave 4 is 8372 >>
    // 3 = 1046.
    TEST(NoteFrequency, FollowsTheTableAndHalvesPerOctave)
    {
        EXPECT_EQ(note_frequency_hz(0), 0);
        EXPECT_EQ(note_frequency_hz(1), 65); // 8372 >> 7
        EXPECT_EQ(note_frequency_hz(49), 1046); // C of octave 4
        EXPECT_EQ(note_frequency_hz(58), 1760); // A of octave 4
        EXPECT_EQ(note_frequency_hz(85), 8372);
        EXPECT_EQ(note_frequency_hz(96), 15804);
        EXPECT_EQ(note_frequency_hz(97), 16744); // B sharp of octave 7
    }

    // A music string and the frequencies the speaker must sound, in order, after repeated switches
    // are merged.
    struct PitchCase {
        const char* text;
        std::vector<int> freqs_hz;
    };

    TEST_F(MusicTest, NotesSoundAtTheirPitch)
    {
        // The cases cover sharps (# or +), flats (-), octave moves with O, < and >, direct N
        // numbers, clamping to octaves 0..7, and skipped bytes. For example, in O4C>C>C<<<C each >
        // doubles the pitch (1046, 2093, 4186), and three < go from octave 6 down to 3, which
        // gives 523.
        const PitchCase cases[] = {
            { "O4C", { 1046 } }, { "O4CDEFGAB", { 1046, 1174, 1318, 1396, 1568, 1760, 1975 } },
            { "O4C#", { 1108 } }, { "O4C+", { 1108 } }, { "O4D-", { 1108 } },
            { "O3C-", { 493 } }, // B of octave 2
            { "O0C-C", { 65 } }, // note 0 is a rest
            { "O0C", { 65 } }, { "N1", { 65 } }, { "N96", { 15804 } }, { "N0N49", { 1046 } },
            { "N97N49", { 1046 } }, // out of range: nothing
            { "O7B#", { 16744 } }, { "O4C>C>C<<<C", { 1046, 2093, 4186, 523 } },
            { "O0<C", { 65 } }, // not below 0
            { "O7>C", { 8372 } }, // not above 7
            { "O2O8C", { 261 } }, // O8 changes nothing
            { "o4 c;d", { 1046, 1174 } }, // lower case and stray bytes between commands
            { "O4XZC", { 1046 } }, // other letters are ignored
            { "O4MXC", { 1046 } }, // M with no mode letter gives the byte back
            { "O4C\xA0#", { 1046 } }, // a byte from 0x80 after a command is skipped
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            // Resetting keeps the octave, tempo and length of the previous case from carrying
            // over, and clearing the log keeps only this case's tones.
            music.music_reset();
            speaker.switches.clear();
            play_out(c.text);
            EXPECT_EQ(speaker.frequencies(), c.freqs_hz);
            // Every string must leave the speaker off, including strings whose last bytes are
            // skipped.
            EXPECT_FALSE(speaker.sounding());
        }
    }

    // Timing is measured against an N1 appended to each text: its tone marks where the first
    // note's slot ends.
    struct TimingCase {
        const char* text;
        uint32_t sound_units; // fine-clock units the first note sounds
        uint32_t slot_units; // until the next note starts
    };

    TEST_F(MusicTest, NoteLengthsFollowTempoLengthDotsAndArticulation)
    {
        // The tempo value is T x 7/8: T120 gives 105, T32 gives 28, T255 gives 223. A length value
        // is nine times L (L4 is 36, L8 is 72). A slot is 294912 divided by the product of the
        // length value and the tempo value. Each dot takes 2/3 of the length value: C1..... goes
        // 9, 6, 4, 2, 1, 0. T values outside 32..255 and L values outside 1..64 leave the previous
        // value. MS and ML shorten or lengthen the sound within the same slot, and MN restores the
        // normal length.
        const TimingCase cases[] = {
            { "T120L4C", 69, 78 }, // 294912 / (36 x 105); sounds 7/8
            { "T120C8", 35, 39 },
            { "T120L8C", 35, 39 },
            { "T120L8C4", 69, 78 },
            { "T120C4.", 103, 117 }, // 3/2 of a quarter
            { "T120C4..", 154, 175 }, // 9/4 of a quarter
            { "T120L4.C", 69, 78 }, // a dot after L is not part of it
            { "T120C1.....", 69, 78 }, // dotted down to a length of 0: the default
            { "T120L1C", 273, 312 },
            { "T120L64C", 4, 4 },
            { "T120L65C", 69, 78 }, // ignored
            { "T120L0C", 69, 78 }, // ignored
            { "T32C", 256, 292 }, // tempo value 28
            { "T255C", 32, 36 }, // tempo value 223
            { "T200T31C", 41, 46 }, // T31 ignored
            { "T200T256C", 41, 46 }, // T256 ignored
            { "T255L64C", 4, 4 }, // 576 x 223 kept to 16 bits: 62912
            { "T120MLC", 78, 78 },
            { "T120MSC", 59, 78 },
            { "T120MSMNC", 69, 78 },
            { "T120L8N49", 35, 39 },
            { "T120N49", 69, 78 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            music.music_reset();
            speaker.switches.clear();
            // N1 is used because note 1 is audible at 65 Hz, whereas note 0 would be a rest and
            // leave no second tone.
            play_out(std::string(c.text) + "N1");
            auto tones = speaker.tones();
            ASSERT_EQ(tones.size(), 2u);
            EXPECT_EQ(fine(tones[0].start_us + tones[0].length_us) - fine(tones[0].start_us), c.sound_units);
            EXPECT_EQ(fine(tones[1].start_us) - fine(tones[0].start_us), c.slot_units);
        }
    }

    TEST_F(MusicTest, RestsKeepTheSpeakerSilentForTheirSlot)
    {
        // Each P adds a silent slot of its own length. P4 adds 78 units after the quarter note's
        // 78, and P8. uses the dotted eighth's value 72 x 2/3 = 48.
        play_out("T120L4CP4CP8.C");
        auto tones = speaker.tones();
        ASSERT_EQ(tones.size(), 3u);
        EXPECT_EQ(fine(tones[1].start_us) - fine(tones[0].start_us), 78u + 78u);
        EXPECT_EQ(fine(tones[2].start_us) - fine(tones[1].start_us), 78u + 58u); // P8. is 294912 / (48 x 105)
    }

    // T200, O2, L8 and MS outlast the string that set them, so a later plain C plays at 261 Hz in
    // octave 2. The state shows T200 stored as 175 and L8 as 72.
    TEST_F(MusicTest, StateCarriesOverBetweenStringsUntilReset)
    {
        play_out("T200O2L8MS");
        play_out("C");
        EXPECT_EQ(music.state().octave, 2);
        EXPECT_EQ(music.state().tempo_value, 175);
        EXPECT_EQ(music.state().default_length_value, 72);
        EXPECT_EQ(music.state().articulation, Articulation::staccato);
        EXPECT_THAT(speaker.frequencies(), ElementsAre(261));

        // music_reset must bring each field back to a default-constructed MusicState and leave
        // nothing queued.
        music.music_reset();
        MusicState initial;
        EXPECT_EQ(music.state().octave, initial.octave);
        EXPECT_EQ(music.state().tempo_value, initial.tempo_value);
        EXPECT_EQ(music.state().default_length_value, initial.default_length_value);
        EXPECT_EQ(music.state().articulation, initial.articulation);
        EXPECT_FALSE(music.music_pending());
    }

    // waits is true when music_play must not return until the last string has played.
    struct ModeCase {
        const char* name;
        std::vector<const char*> strings; // the last one is observed
        bool waits;
    };

    TEST_F(MusicTest, ForegroundStringsWaitAndBackgroundStringsReturn)
    {
        // F and B act as mode prefixes only at the head of a string, and only when no # or digit
        // follows; otherwise they are notes. Foreground set by F or MF lasts into later strings.
        // MB ends it wherever it appears, while a B prefix leaves it set. A string holding a rest
        // also plays in the foreground.
        const ModeCase cases[] = {
            { "plain", { "CDE" }, false },
            { "MF", { "MFCDE" }, true },
            { "F prefix", { "FCDE" }, true },
            { "f prefix in lower case", { "fcde" }, true },
            { "B prefix", { "BCDE" }, false },
            { "MB", { "MBCDE" }, false },
            { "a rest waits", { "CP16C" }, true },
            { "F# is a note, not a prefix", { "F#DE" }, false },
            { "F4 is a note", { "F4DE" }, false },
            { "foreground carries over", { "F", "CDE" }, true },
            { "MF carries over", { "MFC", "CDE" }, true },
            { "MB at the head ends it", { "FC", "MBCDE" }, false },
            { "a B prefix does not clear it", { "FC", "BCDE" }, true },
            { "MB at the end of a foreground string", { "FCMB", "CDE" }, false },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            music.music_reset();
            // All strings but the last are played out first, so their mode settings are in place
            // when the last one is observed.
            for (size_t i = 0; i + 1 < c.strings.size(); ++i)
                play_out(c.strings[i]);
            uint64_t before_us = clock.us;
            music.music_play(c.strings.back());
            // A call that waits returns with nothing pending and has moved the virtual clock more
            // than 100 ms; a call that does not wait has done neither.
            EXPECT_EQ(!music.music_pending(), c.waits);
            EXPECT_EQ(clock.us - before_us > 100000, c.waits);
            run_out();
        }
    }

    // A foreground wait keeps calling the link's idle service. Three quarter-note slots at T120
    // span about 3 x 535 ms, so the 1590-call bound means roughly one call per waited millisecond.
    TEST_F(MusicTest, ForegroundWaitKeepsTheIdleWorkGoing)
    {
        music.music_play("FT120L4CDE");
        EXPECT_FALSE(music.music_pending());
        EXPECT_EQ(speaker.tones().size(), 3u);
        EXPECT_GE(link.idle_services, 3 * 530); // about one per virtual millisecond
    }

    // A bare MF string sets the foreground flag and leaves it set after playing out. Both
    // music_stop and music_reset must clear it.
    TEST_F(MusicTest, StopAndResetClearTheForegroundFlag)
    {
        play_out("MF");
        EXPECT_TRUE(music.state().foreground);
        music.music_stop();
        EXPECT_FALSE(music.state().foreground);
        play_out("MF");
        music.music_reset();
        EXPECT_FALSE(music.state().foreground);
    }

    // A trailing M with no mode letter is dropped without changing the articulation, and the
    // string still ends, so the next string plays.
    TEST_F(MusicTest, AStringEndingInMPlaysAndEnds)
    {
        play_out("T120O4CM");
        EXPECT_THAT(speaker.frequencies(), ElementsAre(1046));
        EXPECT_FALSE(music.music_pending());
        EXPECT_EQ(music.state().articulation, Articulation::normal);
        play_out("D");
        EXPECT_THAT(speaker.frequencies(), ElementsAre(1046, 1174));
    }

    // The 309-byte string cannot fit the 255-byte queue, so music_play must let notes play while
    // it waits to queue the rest. The abort-check hook samples queued_bytes during that wait.
    TEST_F(MusicTest, StringsLongerThanTheQueueArePlayedInPieces)
    {
        std::string text = "T255L64O4";
        for (int i = 0; i < 300; ++i)
            text += i % 2 ? "C" : "D";
        ASSERT_GT(text.size(), 255u);

        int most_queued = 0;
        link.on_abort_check = [&] { most_queued = std::max(most_queued, music.queued_bytes()); };
        music.music_play(std::string_view(text));
        // It returned once the last byte fitted: the early notes have played.
        auto started = std::count_if(speaker.switches.begin(), speaker.switches.end(),
            [](const testing::Switch& change) { return change.freq_hz != 0; });
        // With 300 notes and room for 255 bytes, at least 300 - 255 = 45 notes had to start before
        // the last byte fitted.
        EXPECT_GE(started, 300 - 255);
        EXPECT_GT(link.idle_services, 0);
        EXPECT_LE(most_queued, 255);
        run_out();
        auto freqs = speaker.frequencies();
        ASSERT_EQ(freqs.size(), 300u);
        for (size_t i = 0; i < freqs.size(); ++i)
            EXPECT_EQ(freqs[i], i % 2 ? 1046 : 1174) << i;
    }

    // Slots at T120 are about 535 ms, so at 800 ms the second quarter note is sounding. A poll
    // that sees a waiting key returns 1, switches the speaker off at that same microsecond and
    // drops the rest of the string.
    TEST_F(MusicTest, AKeyDuringMusicSilencesItAtOnce)
    {
        music.music_play("T120L4O4CDEFGAB");
        for (int ms = 0; ms < 800; ++ms) {
            music.music_poll();
            clock.us += 1000;
        }
        ASSERT_TRUE(speaker.sounding());
        keyboard.waiting = true;
        uint64_t key_us = clock.us;
        EXPECT_EQ(music.music_poll(), 1);
        EXPECT_FALSE(speaker.sounding());
        EXPECT_EQ(speaker.switches.back().time_us, key_us);
        EXPECT_FALSE(music.music_pending());
        EXPECT_EQ(speaker.tones().size(), 2u);
    }

    TEST_F(MusicTest, MusicSoonAfterAHushStaysSilent)
    {
        music.music_play("T120L4O4CDEFGAB");
        clock.us += 200000;
        keyboard.waiting = true;
        music.music_poll();
        keyboard.waiting = false; // the key was read elsewhere
        // Tones heard before the hush; the requests that follow must add none.
        size_t heard = speaker.tones().size();

        // Requests within 20 ticks of the last hush renew it.
        for (int i = 0; i < 3; ++i) {
            clock.us += 900000; // under 20 ticks (1.098 s)
            play_out("C");
            EXPECT_EQ(speaker.tones().size(), heard) << i;
        }
        // 1.2 s is more than the 1.098 s of 20 ticks since the last renewal, so the hush has
        // lapsed and this C sounds.
        clock.us += 1200000;
        play_out("C");
        EXPECT_EQ(speaker.tones().size(), heard + 1);
    }

    // An aborted stream state, read through the link, counts as a hush: sound_hushed returns 1,
    // the queue empties and the speaker is off.
    TEST_F(MusicTest, AnAbortedStreamHushes)
    {
        music.music_play("T120L4O4CDE");
        clock.us += 100000;
        link.stream_state = core::StreamState::aborted;
        EXPECT_EQ(music.sound_hushed(), 1);
        EXPECT_FALSE(music.music_pending());
        EXPECT_FALSE(speaker.sounding());
    }

    // With sound disabled, even a foreground string and a jingle return without moving the clock,
    // queue nothing and report a hush.
    TEST_F(MusicTest, SoundOffMakesEverythingSilentAndReturnsAtOnce)
    {
        settings.sound_enabled = 0;
        music.music_play("FT120CDE");
        music.play_jingle(Jingle::error);
        EXPECT_EQ(clock.us, 0u);
        EXPECT_FALSE(music.music_pending());
        EXPECT_EQ(music.sound_hushed(), 1);
        EXPECT_TRUE(speaker.tones().empty());
    }

    // The hook calls music_service from inside the running service. Each nested call must return 1
    // without playing, and the outer run still plays both notes.
    TEST_F(MusicTest, TheServiceDoesNotRunInsideItself)
    {
        std::vector<int> inner;
        link.on_abort_check = [&] { inner.push_back(music.music_service()); };
        music.music_play("T120L4CD");
        run_out();
        ASSERT_FALSE(inner.empty());
        EXPECT_THAT(inner, ::testing::Each(1));
        EXPECT_THAT(speaker.frequencies(), ElementsAre(1046, 1174));
    }

    // Queuing 400 more bytes from inside the service's abort check must still let run_out finish.
    // The result is at most 256 tones: the first note plus no more than the queue's 255 bytes.
    TEST_F(MusicTest, AStringQueuedFromInsideTheServiceCannotHangIt)
    {
        std::string long_text(400, 'C');
        bool once = false;
        link.on_abort_check = [&] {
            if (!once) {
                once = true;
                music.music_play(std::string_view(long_text));
            }
        };
        music.music_play("T255L64C");
        run_out();
        EXPECT_TRUE(once);
        EXPECT_LE(speaker.tones().size(), 256u);
    }

    // A jingle's first note sounds for 35 units here, the same as an eighth note at T120 in the
    // timing cases.
    TEST_F(MusicTest, JinglesPlayTheirNotes)
    {
        struct JingleCase {
            Jingle jingle;
            std::vector<int> freqs_hz;
            uint32_t first_sound_units;
        };
        const JingleCase cases[] = {
            { Jingle::error, { 196, 164, 196, 130 }, 35 },
            { Jingle::bell, { 880 }, 17 },
            { Jingle::end_of_file, { 3520 }, 17 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(jingle_text(c.jingle)));
            music.music_reset();
            speaker.switches.clear();
            music.play_jingle(c.jingle);
            run_out();
            auto tones = speaker.tones();
            EXPECT_EQ(speaker.frequencies(), c.freqs_hz);
            ASSERT_FALSE(tones.empty());
            EXPECT_EQ(
                fine(tones[0].start_us + tones[0].length_us) - fine(tones[0].start_us), c.first_sound_units);
        }
    }

    // ms_until_due is -1 with nothing queued. Otherwise it is how long a caller may idle before
    // the next poll. Idling by exactly that much must keep the same 69 and 78 unit timing as
    // polling every millisecond.
    TEST_F(MusicTest, WaitsThatIdleUntilTheMusicIsDueKeepNotesInTime)
    {
        EXPECT_EQ(music.ms_until_due(), -1);
        music.music_play("T120L4O4CD");
        int idles_before = clock.idle_calls;
        // Idle in the largest steps the music allows, as a key wait would.
        for (int guard = 0; guard < 100 && music.music_pending(); ++guard) {
            int wait_ms = music.ms_until_due();
            ASSERT_GE(wait_ms, 0);
            if (wait_ms > 0)
                clock.idle(wait_ms);
            music.music_poll();
        }
        EXPECT_EQ(clock.idle_calls - idles_before, 4); // sound, rest of slot, sound, rest
        auto tones = speaker.tones();
        ASSERT_EQ(tones.size(), 2u);
        EXPECT_EQ(fine(tones[0].start_us + tones[0].length_us) - fine(tones[0].start_us), 69u);
        EXPECT_EQ(fine(tones[1].start_us) - fine(tones[0].start_us), 78u);
        // Each switch came within the millisecond its fine-clock time began.
        for (const auto& change : speaker.switches)
            EXPECT_LT(change.time_us - 1000, fine(change.time_us) * 8192.0 * 1e6 / 1193182.0)
                << change.time_us;
    }

    // From virtual time 0, playing has to advance the clock until the fine clock reads above 0
    // before the first switch is made.
    TEST_F(MusicTest, PlayingWaitsForTheFineClockToLeaveZero)
    {
        ASSERT_EQ(music.fine_clock(), 0u);
        music.music_play("C");
        EXPECT_GT(music.fine_clock(), 0u);
        ASSERT_FALSE(speaker.switches.empty());
        EXPECT_GT(fine(speaker.switches[0].time_us), 0u);
    }

    // now() truncates to whole units: 1 s holds 145.6 units and gives 145. A full day, 12584341
    // units, still fits in 32 bits.
    TEST(FineClock, CountsEighthsOfATick)
    {
        FakeClock clock;
        FineClock fine_clock(clock);
        const std::pair<uint64_t, uint32_t> cases[] = {
            { 0, 0 }, { 6865, 0 }, { 6866, 1 }, // 8192 / 1193182 s = 6865.7 us
            { 1000000, 145 }, { 60000000, 8739 }, // a minute
            { 24ull * 3600 * 1000000, 12584341 }, // a day: 1,573,042.7 ticks
        };
        for (auto [us, units] : cases) {
            SCOPED_TRACE(us);
            clock.us = us;
            EXPECT_EQ(fine_clock.now(), units);
        }
    }

} // namespace
} // namespace tavo::sound
