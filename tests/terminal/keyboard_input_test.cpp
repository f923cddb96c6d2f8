// Key poll, key waits, the sleep timeout and the abort rules, on scripted keys
// and a virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/terminal_rig.h"

namespace tavo::terminal::testing {
namespace {

    // Each row sets the scripted keys, the right mouse button and the last key left from before,
    // then checks what one key_poll reports, the key it stores in run.last_key and whether it asks
    // to end the show; key_seen should be true only when a scripted key was there to read.
    TEST(KeyPoll, WhatAPollFinds)
    {
        struct Case {
            const char* name;
            std::string keys;
            bool right_button;
            int32_t last_key_before;
            bool found;
            int32_t last_key;
            bool abort;
        };
        // A stored region-click value becomes Enter (13) only when no key is waiting: in the last
        // row the typed 'b' wins and replaces the click value.
        const std::vector<Case> table = {
            { "nothing", "", false, 0, false, 0, false },
            { "a letter", "a", false, 0, true, 'a', false },
            { "an extended key", "{F1}", false, 0, true, 0x3B00, false },
            { "ESC asks to end the show", "{Esc}", false, 0, true, 27, true },
            { "right button is ESC", "", true, 0, true, 27, true },
            { "a clicked region reads as Enter", "", false, core::kLastKeyRegion, true, 13, false },
            { "a key comes before the click", "b", false, core::kLastKeyRegion, true, 'b', false },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig(c.keys);
            rig.calls.right_button = c.right_button;
            rig.run.last_key = c.last_key_before;
            EXPECT_EQ(rig.keyboard.key_poll(), c.found);
            EXPECT_EQ(rig.run.last_key, c.last_key);
            EXPECT_EQ(rig.run.abort_requested, c.abort);
            EXPECT_EQ(rig.keyboard.key_seen, !c.keys.empty());
        }
    }

    // With a sleep timeout of 5 the wait gives up after about 91 ticks, since 5 s at 54.93 ms a
    // tick is 91.02 ticks, well before the scripted key at 10 s.
    TEST(KeyWait, SleepTimeoutGives254)
    {
        TerminalRig rig("{wait:10000}x");
        rig.settings.sleep_timeout = 5;
        const int32_t key = rig.keyboard.key_wait();
        EXPECT_EQ(key, core::kLastKeySleep);
        EXPECT_EQ(key & 0xFF, 254) << "the exit code";
        EXPECT_GE(rig.clock.ticks(), 90u);
        EXPECT_LT(rig.clock.ticks(), 92u);
    }

    // The key at 2 s comes before the 5 s timeout, and key_wait returns it within one idle slice
    // of its arrival.
    TEST(KeyWait, KeyBeforeTheTimeout)
    {
        TerminalRig rig("{wait:2000}x");
        rig.settings.sleep_timeout = 5;
        EXPECT_EQ(rig.keyboard.key_wait(), 'x');
        EXPECT_LT(rig.clock.milliseconds(), 2100u);
    }

    // The hook runs once per pass of the wait loop; setting abort_requested on the tenth pass must
    // end the wait without reading the key.
    TEST(KeyWait, AbortEndsTheWait)
    {
        TerminalRig rig("{wait:2000}x");
        int polls = 0;
        rig.calls.on_mouse_poll = [&] {
            if (++polls == 10) {
                rig.run.abort_requested = true;
            }
        };
        rig.keyboard.key_wait();
        EXPECT_LT(rig.clock.milliseconds(), 1000u); // ten passes, not the key's 2 s
    }

    // An idle wait gives time away until its next timer can come due: the
    // next BIOS tick, or sooner when the music or the front end asks.
    TEST(KeyWait, IdlesUntilTheNextTickOrWhatIsDueFirst)
    {
        struct Case {
            const char* name;
            int now_ms;
            int music_due_ms;
            int front_end_due_ms;
            int slice_ms;
        };
        // Slices round up to whole milliseconds: the next tick at 54.93 ms gives 55 from 0 ms, 15
        // from 40 and 1 from 54. Music and front-end due times count from now, with -1 meaning
        // none, and the smallest wins, so at 40 ms with 30 and 20 pending, the 15 ms to the tick
        // still comes first. A due time of 0 is raised to 1, so a slice is never empty.
        const std::vector<Case> table = {
            { "at a tick", 0, -1, -1, 55 }, // tick 1 starts at 54.93 ms
            { "within a tick", 40, -1, -1, 15 },
            { "just before a tick", 54, -1, -1, 1 },
            { "a note ends first", 0, 7, -1, 7 },
            { "a held frame is due first", 0, 30, 3, 3 },
            { "the tick comes first", 40, 30, 20, 15 },
            { "due now still gives a millisecond", 0, 0, -1, 1 },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig;
            // The virtual clock moves only when idled, so this puts now at the row's millisecond
            // before the slice is asked for.
            if (c.now_ms > 0) {
                rig.clock.idle(c.now_ms);
            }
            rig.calls.music_due_ms = c.music_due_ms;
            rig.calls.front_end_due = c.front_end_due_ms;
            EXPECT_EQ(rig.keyboard.idle_slice_ms(), c.slice_ms);
        }

        // A still second costs about one pass per tick.
        TerminalRig rig("{wait:1000}x");
        int passes = 0;
        rig.calls.on_mouse_poll = [&] { ++passes; };
        EXPECT_EQ(rig.keyboard.key_wait(), 'x');
        // A second holds about 18.2 ticks, so 21 passes leaves room for the first pass and the one
        // that reads the key.
        EXPECT_LE(passes, 21);
    }

    // key_wait_unclaimed offers every key to the regions first, logged as region_key with its
    // code, and waits on past any key a region takes; 'a' (97) is taken, so 'b' (98) is returned.
    TEST(KeyWait, KeysTakenByRegionsAreWaitedPast)
    {
        TerminalRig rig("ab");
        rig.calls.region_takes = [](int32_t key) { return key == 'a'; };
        EXPECT_EQ(rig.keyboard.key_wait_unclaimed(), 'b');
        EXPECT_EQ(rig.calls.log, (std::vector<std::string> { "region_key 97", "region_key 98" }));
    }

    // A counter over calls to idle_service flushes on the first call and then on every 256th after
    // it, so 600 calls give three flushes.
    TEST(IdleService, FlushesFilesEvery256thPass)
    {
        TerminalRig rig;
        for (int i = 0; i < 600; ++i) {
            rig.keyboard.idle_service();
        }
        EXPECT_EQ(rig.calls.flushes, 3); // passes 1, 257 and 513
    }

    // Rows cover the abort-keys setting, a key or the right button, whether a region takes the
    // key, and graphics mode; each row feeds "text" first so that a cleared text window can be
    // seen.
    TEST(AbortCheck, Rules)
    {
        struct Case {
            const char* name;
            int16_t abort_keys;
            std::string keys;
            bool right_button;
            bool region_takes;
            bool graphics;
            core::StreamState state;
            bool abort;
            std::vector<std::string> calls;
        };
        // An ordinary key aborts only the current file (stream_state aborted, abort_requested
        // false); ESC or the right button also sets abort_requested. With abort_keys_enabled at 0
        // no key is read or offered to a region, so it stays for a later reader.
        const std::vector<Case> table = {
            { "a letter skips to the next file", 1, "x", false, false, false, core::StreamState::aborted,
                false, { "region_key 120" } },
            { "in graphics the screen is reset", 1, "x", false, false, true, core::StreamState::aborted,
                false, { "region_key 120", "graphics_reset" } },
            { "ESC ends the show", 1, "{Esc}", false, false, false, core::StreamState::aborted, true,
                { "region_key 27" } },
            { "right button ends the show", 1, "", true, false, false, core::StreamState::aborted, true,
                { "region_key 27" } },
            { "a key a region takes goes on", 1, "x", false, true, false, core::StreamState::playing, false,
                { "region_key 120" } },
            { "no key goes on", 1, "", false, false, false, core::StreamState::playing, false, {} },
            { "abort keys off: a key stays waiting", 0, "x", false, false, false, core::StreamState::playing,
                false, {} },
            { "abort keys off: even ESC", 0, "{Esc}", false, false, false, core::StreamState::playing, false,
                {} },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            TerminalRig rig(c.keys);
            rig.settings.abort_keys_enabled = c.abort_keys;
            rig.calls.right_button = c.right_button;
            rig.calls.region_takes = [&c](int32_t) { return c.region_takes; };
            rig.display.graphics_active = c.graphics;
            rig.feed("text");
            EXPECT_EQ(rig.keyboard.abort_check(), c.state);
            EXPECT_EQ(rig.run.stream_state, c.state);
            EXPECT_EQ(rig.run.abort_requested, c.abort);
            EXPECT_EQ(rig.calls.log, c.calls);
            // In text mode an aborted file clears the text window, so the "text" fed on row 1 is
            // gone; in graphics mode the graphics_reset call is checked instead.
            if (c.state == core::StreamState::aborted && !c.graphics) {
                EXPECT_EQ(rig.row_text(1), "") << "the text window is cleared";
            }
        }
    }

    // With abort keys off, the key pressed during the file is what the
    // end-of-file wait reads: it becomes the exit code.
    TEST(EndOfFileWait, KeyPressedDuringTheFile)
    {
        // abort_check leaves the 'q' unread because abort keys are off, so the end-of-file wait
        // reads it after playing its note and offers it to the regions.
        TerminalRig rig("q");
        rig.settings.abort_keys_enabled = 0;
        rig.keyboard.abort_check();
        rig.pauses.end_of_file_wait();
        EXPECT_EQ(rig.run.last_key, 'q');
        EXPECT_EQ(rig.calls.log, (std::vector<std::string> { "music T120MNL4O5A16", "region_key 113" }));
    }

    // After an abort the wait plays no note and reads no key, so the scripted 'q' stays in the
    // input.
    TEST(EndOfFileWait, AfterAnAbortReturnsAtOnce)
    {
        TerminalRig rig("q");
        rig.run.abort_requested = true;
        rig.pauses.end_of_file_wait();
        EXPECT_TRUE(rig.calls.log.empty());
        EXPECT_FALSE(rig.input.used_up());
    }

    // The wait starts from an aborted stream state; a region click turns last_key into Enter and
    // sets the stream back to playing, ending the wait long before the key at 5 s.
    TEST(EndOfFileWait, RegionClickEndsItLikeEnter)
    {
        TerminalRig rig("{wait:5000}x");
        int polls = 0;
        rig.calls.on_mouse_poll = [&] {
            if (++polls == 20) {
                rig.run.last_key = core::kLastKeyRegion; // as a clicked region leaves it
            }
        };
        rig.run.stream_state = core::StreamState::aborted;
        rig.pauses.end_of_file_wait();
        EXPECT_EQ(rig.run.last_key, 13);
        EXPECT_EQ(rig.run.stream_state, core::StreamState::playing);
        EXPECT_LT(rig.clock.milliseconds(), 2000u); // twenty passes, not the key's 5 s
    }

} // namespace
} // namespace tavo::terminal::testing
