// The cache on the real DOS file layer, in a scratch directory: the spill
// file appears where the search puts it, carries records out and back, and is
// gone after close. Two caches over the same directories do not share a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/posix_files.h"
#include "storage/cache.h"
#include "storage/fake_machine.h"

namespace tavo::storage::testing {
namespace {

    namespace fs = std::filesystem;

    class ScratchDirectory {
    public:
        ScratchDirectory()
        {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            m_path = fs::temp_directory_path()
                / (std::string("tavo-cache-") + info->name() + "-" + std::to_string(std::random_device {}()));
            fs::remove_all(m_path);
            fs::create_directories(m_path);
        }
        ~ScratchDirectory()
        {
            std::error_code ignored;
            fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(m_path, ignored);
        }
        const fs::path& path() const { return m_path; }
        // A DOS-style directory name for the settings, with its trailing slash.
        std::string dir(const std::string& name) const { return (m_path / name).string() + "/"; }
        std::vector<std::string> entries() const
        {
            std::vector<std::string> names;
            for (const auto& entry : fs::recursive_directory_iterator(m_path))
                if (entry.is_regular_file())
                    names.push_back(fs::relative(entry.path(), m_path).string());
            return names;
        }

    private:
        fs::path m_path;
    };

    struct DiskRig {
        ScratchDirectory scratch;
        platform::PosixFileSystem files;
        ManualClock clock;
        LoggingSpeaker speaker { clock };
        FaultAlarm alarm { speaker, clock };
        core::Settings settings;

        DiskRig()
        {
            fs::create_directories(scratch.path() / "icons");
            fs::create_directories(scratch.path() / "prog");
            settings.icon_dir = scratch.dir("icons");
            settings.program_dir = scratch.dir("prog");
        }
    };

    std::vector<uint8_t> pattern(int n, size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(n * 17 + i * 3);
        return bytes;
    }

    TEST(CacheOnDisk, SpillFileCarriesRecordsAndIsRemovedAtClose)
    {
        DiskRig rig;
        Cache cache(rig.files, rig.alarm, rig.settings);
        ASSERT_TRUE(cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.scratch.entries(), std::vector<std::string> { "icons/TAVO$CCH.$AV" });

        for (int n = 0; n < 30; ++n) {
            const CacheView view = cache.cache_get(static_cast<Key>(n), nullptr, 900);
            ASSERT_TRUE(view);
            const auto bytes = pattern(n, 900);
            std::copy(bytes.begin(), bytes.end(), view.data());
        }
        EXPECT_GE(fs::file_size(rig.scratch.path() / "icons" / "TAVO$CCH.$AV"), 20000u);
        for (int round = 0; round < 2; ++round) {
            for (int n = 0; n < 30; ++n) {
                SCOPED_TRACE(n);
                const CacheView view = cache.cache_get(static_cast<Key>(n));
                ASSERT_TRUE(view);
                EXPECT_EQ(std::vector<uint8_t>(view.bytes().begin(), view.bytes().end()), pattern(n, 900));
            }
        }

        cache.cache_close();
        EXPECT_TRUE(rig.scratch.entries().empty());
        EXPECT_EQ(rig.speaker.offs(), 0);
    }

    TEST(CacheOnDisk, MissingIconDirectoryFallsBackToTheProgramDirectory)
    {
        DiskRig rig;
        rig.settings.icon_dir = rig.scratch.dir("no-such-dir");
        {
            Cache cache(rig.files, rig.alarm, rig.settings);
            ASSERT_TRUE(cache.cache_open(kArenaBytes));
            EXPECT_EQ(rig.scratch.entries(), std::vector<std::string> { "prog/TAVO$CCH.$AV" });
        }
        EXPECT_TRUE(rig.scratch.entries().empty()) << "the destructor closes the cache";
    }

    // The spill file is held with sharing denied: a second cache on the same
    // directories must not truncate the first one's file but find another place.
    TEST(CacheOnDisk, SecondCacheDoesNotShareTheSpillFile)
    {
        DiskRig rig;
        Cache first(rig.files, rig.alarm, rig.settings);
        Cache second(rig.files, rig.alarm, rig.settings);
        ASSERT_TRUE(first.cache_open(kArenaBytes));
        for (int n = 0; n < 12; ++n) {
            const CacheView view = first.cache_get(static_cast<Key>(n), nullptr, 1000);
            ASSERT_TRUE(view);
            const auto bytes = pattern(n, 1000);
            std::copy(bytes.begin(), bytes.end(), view.data());
        }
        ASSERT_TRUE(second.cache_open(kArenaBytes));
        EXPECT_NE(first.spill_path(), second.spill_path());
        for (int n = 0; n < 12; ++n) {
            SCOPED_TRACE(n);
            const CacheView view = first.cache_get(static_cast<Key>(n));
            ASSERT_TRUE(view);
            EXPECT_EQ(std::vector<uint8_t>(view.bytes().begin(), view.bytes().end()), pattern(n, 1000));
        }
    }

    // The current directory for one test, restored afterwards.
    class CurrentDirectory {
    public:
        explicit CurrentDirectory(const fs::path& path)
            : m_saved(fs::current_path())
        {
            fs::current_path(path);
        }
        ~CurrentDirectory()
        {
            std::error_code ignored;
            fs::current_path(m_saved, ignored);
        }

    private:
        fs::path m_saved;
    };

    // Icon, program and current directory all read-only: the cache cannot open
    // and leaves nothing behind. Permissions bind only an unprivileged user; with
    // privileges that ignore them the case is skipped (the in-memory file system
    // covers the same ground unconditionally).
    TEST(CacheOnDisk, ReadOnlyDirectoriesRefuseToOpen)
    {
        DiskRig rig;
        fs::create_directories(rig.scratch.path() / "work");
        const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        for (const char* name : { "icons", "prog", "work" })
            fs::permissions(rig.scratch.path() / name, read_only);
        {
            std::ofstream probe(rig.scratch.path() / "work" / "probe");
            if (probe) {
                probe.close();
                fs::remove(rig.scratch.path() / "work" / "probe");
                GTEST_SKIP() << "running with privileges that ignore directory permissions";
            }
        }
        CurrentDirectory in_work(rig.scratch.path() / "work");
        Cache cache(rig.files, rig.alarm, rig.settings);

        EXPECT_FALSE(cache.cache_open(kArenaBytes));
        EXPECT_FALSE(cache.is_open());
        EXPECT_TRUE(rig.scratch.entries().empty());

        // Once the program directory is writable again the file goes there.
        fs::permissions(rig.scratch.path() / "prog", fs::perms::owner_write, fs::perm_options::add);
        ASSERT_TRUE(cache.cache_open(kArenaBytes));
        EXPECT_EQ(rig.scratch.entries(), std::vector<std::string> { "prog/TAVO$CCH.$AV" });
        cache.cache_close();
        EXPECT_TRUE(rig.scratch.entries().empty());
    }

} // namespace
} // namespace tavo::storage::testing
