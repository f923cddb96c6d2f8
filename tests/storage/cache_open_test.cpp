// Opening and closing the cache: where the spill file is created, what is
// left behind, and the start-up failure when no directory is writable.
#include <gtest/gtest.h>

#include "storage/cache_rig.h"
#include "storage/searched_create.h"

namespace tavo::storage::testing {
namespace {

    TEST(CacheOpen, SpillFileGoesToTheFirstWritableDirectory)
    {
        struct Case {
            const char* name;
            bool icon_writable;
            bool program_writable;
            bool current_writable;
            const char* spill_path; // nullptr: open fails
        };
        const Case cases[] = {
            { "icon directory", true, true, true, "ICONS\\TAVO$CCH.$AV" },
            { "program directory", false, true, true, "PROG\\TAVO$CCH.$AV" },
            { "current directory", false, false, true, "TAVO$CCH.$AV" },
            { "nothing writable", false, false, false, nullptr },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            CacheRig rig(false);
            rig.files.set_writable("ICONS", c.icon_writable);
            rig.files.set_writable("PROG", c.program_writable);
            rig.files.set_writable("", c.current_writable);

            const bool opened = rig.cache.cache_open(kArenaBytes);

            EXPECT_EQ(opened, c.spill_path != nullptr);
            EXPECT_EQ(rig.cache.is_open(), opened);
            if (c.spill_path) {
                EXPECT_EQ(rig.cache.spill_path(), c.spill_path);
                EXPECT_EQ(rig.files.file_names(), std::vector<std::string> { c.spill_path });
                ASSERT_TRUE(rig.write(kKeyResult, bytes_of("value")));
            } else {
                // Start-up prints its message and ends the program on this.
                EXPECT_EQ(rig.cache.cache_length(kKeyResult), 0);
                EXPECT_FALSE(rig.cache.cache_get(kKeyCommandText, nullptr, 256));
            }
            rig.cache.cache_close();
            EXPECT_TRUE(rig.files.file_names().empty()) << "nothing is left behind";
            EXPECT_FALSE(rig.cache.is_open());
        }
    }

    TEST(CacheOpen, EmptyDirectoriesMeanTheCurrentDirectory)
    {
        CacheRig rig(false);
        rig.settings.icon_dir.clear();
        rig.settings.program_dir.clear();
        ASSERT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.files.file_names(), std::vector<std::string> { "TAVO$CCH.$AV" });
    }

    TEST(CacheOpen, FailedOpenCanBeRetried)
    {
        CacheRig rig(false);
        for (const char* dir : { "ICONS", "PROG", "" })
            rig.files.set_writable(dir, false);
        EXPECT_FALSE(rig.cache.cache_open(kArenaBytes));
        EXPECT_FALSE(rig.cache.cache_open(kArenaBytes));
        rig.files.set_writable("PROG", true);
        EXPECT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.cache.spill_path(), "PROG\\TAVO$CCH.$AV");
    }

    TEST(CacheOpen, ArenaTooSmallIsRefused)
    {
        CacheRig rig(false);
        EXPECT_FALSE(rig.cache.cache_open(15));
        EXPECT_TRUE(rig.files.file_names().empty());
    }

    TEST(CacheOpen, OpenTwiceKeepsRecordsAndReopenStartsEmpty)
    {
        CacheRig rig;
        ASSERT_TRUE(rig.write(kKeySceneQueue, bytes_of("A.RIP")));
        EXPECT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.read(kKeySceneQueue), bytes_of("A.RIP"));

        rig.cache.cache_close();
        rig.cache.cache_close(); // closing twice is harmless
        ASSERT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.cache.cache_length(kKeySceneQueue), 0);
        EXPECT_EQ(rig.alarms(), 0);
    }

    TEST(CacheOpen, SpillFileStartsEmptyAndIsRemovedWithTheCache)
    {
        MemoryFileSystem files;
        ManualClock clock;
        LoggingSpeaker speaker(clock);
        FaultAlarm alarm(speaker, clock);
        core::Settings settings;
        {
            // A spill file left by an earlier run is truncated.
            auto stale = files.open("TAVO$CCH.$AV", platform::OpenMode::create, platform::Share::deny_all);
            const uint8_t junk[] = { 1, 2, 3 };
            stale->write(junk);
        }
        {
            Cache cache(files, alarm, settings);
            ASSERT_TRUE(cache.cache_open(kArenaBytes));
            ASSERT_TRUE(files.contents("TAVO$CCH.$AV"));
            EXPECT_TRUE(files.contents("TAVO$CCH.$AV")->empty());
        }
        EXPECT_TRUE(files.file_names().empty()) << "the destructor closes the cache";
    }

    TEST(SearchedCreate, JoinsDirectoryAndName)
    {
        struct Case {
            const char* dir;
            const char* joined;
        };
        const Case cases[] = {
            { "", "X.$AV" },
            { "ICONS", "ICONS\\X.$AV" },
            { "ICONS\\", "ICONS\\X.$AV" },
            { "icons/", "icons/X.$AV" },
            { "C:", "C:X.$AV" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.dir);
            EXPECT_EQ(join_dos_path(c.dir, "X.$AV"), c.joined);
        }
    }

} // namespace
} // namespace tavo::storage::testing
