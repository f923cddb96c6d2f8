// The cache on the real DOS file layer, in a scratch directory: the spill
// file appears in the run's private directory, carries records out and back,
// and is gone after close. Two runs never share a spill file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/posix_files.h"
#include "storage/cache.h"
#include "storage/fake_machine.h"
#include "storage/work_files.h"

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

        DiskRig() { fs::create_directories(scratch.path() / "run"); }
        std::vector<std::string> parents() const { return { scratch.dir("run") }; }
        // The one private directory made under run/, relative to the scratch.
        std::string private_directory() const
        {
            std::vector<std::string> made;
            for (const auto& entry : fs::directory_iterator(scratch.path() / "run"))
                made.push_back("run/" + entry.path().filename().string());
            return made.size() == 1 ? made[0] : std::string();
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
        WorkFiles work_files(rig.files, rig.parents());
        Cache cache(work_files, rig.alarm);
        ASSERT_TRUE(cache.cache_open(kArenaBytes));
        const std::string spill = rig.private_directory() + "/TAVO$CCH.$AV";
        EXPECT_EQ(rig.scratch.entries(), std::vector<std::string> { spill });

        for (int n = 0; n < 30; ++n) {
            const CacheView view = cache.cache_get(static_cast<Key>(n), nullptr, 900);
            ASSERT_TRUE(view);
            const auto bytes = pattern(n, 900);
            std::copy(bytes.begin(), bytes.end(), view.data());
        }
        EXPECT_GE(fs::file_size(rig.scratch.path() / spill), 20000u);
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

    // Two runs over the same places: each has a directory of its own, so
    // the second never truncates the first one's spill file.
    TEST(CacheOnDisk, SecondRunDoesNotShareTheSpillFile)
    {
        DiskRig rig;
        WorkFiles first_files(rig.files, rig.parents());
        WorkFiles second_files(rig.files, rig.parents());
        Cache first(first_files, rig.alarm);
        Cache second(second_files, rig.alarm);
        ASSERT_TRUE(first.cache_open(kArenaBytes));
        for (int n = 0; n < 12; ++n) {
            const CacheView view = first.cache_get(static_cast<Key>(n), nullptr, 1000);
            ASSERT_TRUE(view);
            const auto bytes = pattern(n, 1000);
            std::copy(bytes.begin(), bytes.end(), view.data());
        }
        ASSERT_TRUE(second.cache_open(kArenaBytes));
        EXPECT_NE(first.spill_path(), second.spill_path());
        second.cache_close();
        second_files.av_cleanup();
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

    // An install where neither the program's directory nor the current one
    // is writable still gets its cache, and leaves nothing behind; a place
    // that cannot take the private directory is passed over. (Running with
    // privileges that ignore permissions, the directories are writable after
    // all; nothing is written to them either way.)
    TEST(CacheOnDisk, ReadOnlyDirectoriesDoNotStopTheCache)
    {
        DiskRig rig;
        fs::create_directories(rig.scratch.path() / "prog");
        fs::permissions(rig.scratch.path() / "prog",
            fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec);
        CurrentDirectory in_prog(rig.scratch.path() / "prog");
        WorkFiles work_files(rig.files, { rig.scratch.dir("missing"), rig.scratch.dir("run") });
        Cache cache(work_files, rig.alarm);

        ASSERT_TRUE(cache.cache_open(kArenaBytes));
        EXPECT_EQ(
            rig.scratch.entries(), std::vector<std::string> { rig.private_directory() + "/TAVO$CCH.$AV" });
        const auto mode = fs::status(rig.scratch.path() / rig.private_directory()).permissions();
        EXPECT_EQ(mode, fs::perms::owner_all) << "only this user may enter the private directory";

        cache.cache_close();
        work_files.av_cleanup();
        EXPECT_TRUE(fs::is_empty(rig.scratch.path() / "run")) << "the private directory is gone";
        EXPECT_TRUE(rig.scratch.entries().empty());
    }

} // namespace
} // namespace tavo::storage::testing
