// Opening and closing the cache: the spill file is a work file in the run's
// private directory, what is left behind, and the start-up failure when no
// private directory can be made.
#include <gtest/gtest.h>

#include "storage/cache_rig.h"

namespace tavo::storage::testing {
namespace {

    // The user's directories play no part: only the places a private
    // directory may be made do.
    TEST(CacheOpen, SpillFileGoesToTheFirstPlaceThatTakesAPrivateDirectory)
    {
        struct Case {
            const char* name;
            bool runtime_writable;
            bool temp_writable;
            const char* spill_path; // nullptr: open fails
        };
        // The places are tried in order: the first writable one gets the private directory and the
        // spill file, and with none writable the open fails.
        const Case cases[] = {
            { "runtime directory", true, true, "RUNTIME\\TAVO-1\\TAVO$CCH.$AV" },
            { "temporary directory", false, true, "TMP\\TAVO-1\\TAVO$CCH.$AV" },
            { "nowhere", false, false, nullptr },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case builds its own file system and cache, so nothing carries over between
            // rows.
            MemoryFileSystem files;
            files.add_directory("RUNTIME", c.runtime_writable);
            files.add_directory("TMP", c.temp_writable);
            files.set_writable("", false);
            ManualClock clock;
            LoggingSpeaker speaker(clock);
            FaultAlarm alarm(speaker, clock);
            // The places where a private directory may be made, in the order they are tried.
            WorkFiles work_files(files, { "RUNTIME", "TMP" });
            Cache cache(work_files, alarm);

            const bool opened = cache.cache_open(kArenaBytes);

            EXPECT_EQ(opened, c.spill_path != nullptr);
            // is_open must agree with what cache_open returned.
            EXPECT_EQ(cache.is_open(), opened);
            if (c.spill_path) {
                EXPECT_EQ(files.file_names(), std::vector<std::string> { c.spill_path });
                EXPECT_EQ(cache.spill_path(), c.spill_path);
            } else {
                // Start-up prints its message and ends the program on this.
                EXPECT_EQ(cache.cache_length(kKeyResult), 0);
                // The unopened cache refuses even a sized get of a key used at start-up.
                EXPECT_FALSE(cache.cache_get(kKeyCommandText, nullptr, 256));
            }
            // Closing after a failed open is allowed and must leave no file behind.
            cache.cache_close();
            EXPECT_TRUE(files.file_names().empty()) << "nothing is left behind";
            EXPECT_FALSE(cache.is_open());
        }
    }

    // A failed open leaves the cache closed, and opening again is allowed. Once RUN is writable
    // the open succeeds with the same path a first-time open would get.
    TEST(CacheOpen, FailedOpenCanBeRetried)
    {
        CacheRig rig(false);
        rig.files.set_writable("RUN", false);
        EXPECT_FALSE(rig.cache.cache_open(kArenaBytes));
        EXPECT_FALSE(rig.cache.cache_open(kArenaBytes));
        rig.files.set_writable("RUN", true);
        EXPECT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.cache.spill_path(), "RUN\\TAVO-1\\TAVO$CCH.$AV");
    }

    TEST(CacheOpen, ArenaTooSmallIsRefused)
    {
        CacheRig rig(false);
        // A 15-byte arena is refused before any file is created.
        EXPECT_FALSE(rig.cache.cache_open(15));
        EXPECT_TRUE(rig.files.file_names().empty());
    }

    TEST(CacheOpen, OpenTwiceKeepsRecordsAndReopenStartsEmpty)
    {
        CacheRig rig;
        ASSERT_TRUE(rig.write(kKeySceneQueue, bytes_of("A.RIP")));
        // Opening an open cache succeeds and keeps its records.
        EXPECT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.read(kKeySceneQueue), bytes_of("A.RIP"));

        // Close discards every record, so the reopened cache starts empty.
        rig.cache.cache_close();
        rig.cache.cache_close(); // closing twice is harmless
        ASSERT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.cache.cache_length(kKeySceneQueue), 0);
        EXPECT_EQ(rig.alarms(), 0);
    }

    TEST(CacheOpen, SpillFileIsRemovedWithTheCache)
    {
        MemoryFileSystem files;
        files.add_directory("RUN");
        ManualClock clock;
        LoggingSpeaker speaker(clock);
        FaultAlarm alarm(speaker, clock);
        WorkFiles work_files(files, { "RUN" });
        {
            Cache cache(work_files, alarm);
            ASSERT_TRUE(cache.cache_open(kArenaBytes));
            // The spill file exists, still empty, as soon as the open succeeds.
            ASSERT_TRUE(files.contents("RUN\\TAVO-1\\TAVO$CCH.$AV"));
            EXPECT_TRUE(files.contents("RUN\\TAVO-1\\TAVO$CCH.$AV")->empty());
        }
        EXPECT_TRUE(files.file_names().empty()) << "the destructor closes the cache";
    }

} // namespace
} // namespace tavo::storage::testing
