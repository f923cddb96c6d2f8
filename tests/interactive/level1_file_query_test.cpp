// File queries: the replies of modes 0 to 4 for a real file on disk, with
// its size, date and time, and for a missing one; they reach the user
// through the notice box.
#include <gtest/gtest.h>

#include <ctime>
#include <utime.h>

#include "interactive/file_query.h"
#include "interactive/level1_rig.h"
#include "platform/posix_files.h"
#include "startup/fake_platform.h"

namespace tavo::interactive::test {
namespace {

    // Uses a real temporary directory and the POSIX file system, so the sizes, dates and times in
    // replies come from actual files.
    class Level1FileQueryTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            ASSERT_FALSE(dir.path().empty());
            dir.write("ICONS/SCENE.RIP", std::string(123, 'x'));
            dir.write("PROG/README", "hello");
            // 5 March 2024, 14:07:09 local time.
            std::tm when {};
            // The year counts from 1900 (124 is 2024) and the month from 0 (2 is March).
            when.tm_year = 124;
            when.tm_mon = 2;
            when.tm_mday = 5;
            when.tm_hour = 14;
            when.tm_min = 7;
            when.tm_sec = 9;
            // -1 lets mktime decide whether daylight saving applies to that local time.
            when.tm_isdst = -1;
            const std::time_t stamp = std::mktime(&when);
            // Sets both the access time and the modification time to the same stamp.
            const utimbuf times { stamp, stamp };
            ASSERT_EQ(::utime((dir / "ICONS/SCENE.RIP").c_str(), &times), 0);
            ASSERT_EQ(::utime((dir / "PROG/README").c_str(), &times), 0);
            // The trailing slash lets a file name be appended straight to the directory.
            settings.icon_dir = dir / "ICONS/";
            settings.program_dir = dir / "PROG/";
        }

        tavo::testing::TempDir dir;
        platform::PosixFileSystem files;
        core::Settings settings;
    };

    TEST_F(Level1FileQueryTest, RepliesForEachMode)
    {
        struct Case {
            int mode;
            std::string name;
            std::optional<std::string> reply;
        };
        // Mode 0 replies with no carriage return, while modes 1 to 4 end with one. Drive letters
        // and directories are removed before the lookup, and lowercase names still match. The date
        // appears as month/day/years since 1900. A missing file replies "0", and mode 5 gives no
        // reply.
        const std::vector<Case> cases = {
            { 0, "SCENE.RIP", "1" },
            { 1, "scene.rip", "1\r" },
            { 2, "SCENE.RIP", "1.123\r" },
            { 2, "README", "1.5\r" },
            { 3, "C:\\BBS\\SCENE.RIP", "1.123.03/05/124.14:07:08\r" },
            { 4, "SCENE.RIP", "1.SCENE.RIP.123.03/05/124.14:07:08\r" },
            { 4, "A:README", "1.README..5.03/05/124.14:07:08\r" },
            { 0, "MISSING.RIP", "0" },
            { 1, "MISSING.RIP", "0\r" },
            { 2, "MISSING.RIP", "0\r" },
            { 3, "MISSING.RIP", "0\r" },
            { 4, "", "0\r" },
            { 5, "SCENE.RIP", std::nullopt },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.mode) + " " + c.name);
            EXPECT_EQ(file_query_reply(files, settings, c.mode, c.name), c.reply);
        }
    }

    // Real files and settings are combined with the rig's logging parts, so the notice_box calls
    // can be seen. Modes "02" and "00" each show one notice. Mode "09" has no reply and shows
    // none.
    TEST_F(Level1FileQueryTest, CommandShowsTheReplyInTheNoticeBox)
    {
        auto rig = make_level1_rig();
        RipLevel1 level1 { RipLevel1Parts { rig->draw.device, rig->draw.text, rig->draw.window,
            rig->store.cache, files, settings, rig->draw.display, rig->clipboard, rig->regions, rig->queries,
            rig->scenes, rig->links } };
        // Links are attached before any command runs.
        level1.set_links(rig->links);
        level1.rip_level1('F',
            "02"
            "0000"
            "SCENE.RIP");
        level1.rip_level1('F',
            "00"
            "0000"
            "NONE.RIP");
        level1.rip_level1('F',
            "09"
            "0000"
            "SCENE.RIP");
        EXPECT_EQ(rig->log.calls, (std::vector<std::string> { "notice_box 1.123\r 6", "notice_box 0 1" }));
    }

} // namespace
} // namespace tavo::interactive::test
