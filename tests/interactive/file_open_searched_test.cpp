// The searched opener: where a name is looked for, in which order, with and
// without its default extension, and the copy into the icon directory.
#include "interactive/file_open_searched.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/memory_file_system.h"

namespace tavo::interactive::test {
namespace {

    // Counts fault alarms so a test can check how often the opener sounds one.
    class CountingFaults final : public terminal::FaultReporter {
    public:
        void fault_alarm() override { ++alarms; }
        // Starts at zero for each fixture; only ExtensionWithoutItsPointSoundsTheAlarm reads it.
        int alarms = 0;
    };

    // Builds a memory file system and settings that every test hands to the opener through
    // where(); the settings are changed in place, so a change the opener makes is still seen by
    // the test afterwards.
    class FileOpenSearchedTest : public ::testing::Test {
    protected:
        FileOpenSearchedTest()
        {
            // Both directories end in a backslash here; IconDirectoryGainsItsBackslashForGood
            // checks the case where the icon directory lacks one.
            settings.icon_dir = "ICONS\\";
            settings.program_dir = "PROG\\";
            // Only the directories exist at first; each test adds its own files, so no place holds
            // a name unless the test put it there.
            files.add_directory("ICONS");
            files.add_directory("PROG");
        }

        // Each file holds its own path, so the one opened tells itself.
        void add(const std::string& path)
        {
            auto file = files.open(path, platform::OpenMode::create, platform::Share::deny_none);
            ASSERT_TRUE(file);
            // The file's contents are its own path, so reading the opened file back tells which of
            // several same-named files was chosen.
            file->write(std::vector<uint8_t>(path.begin(), path.end()));
        }
        // The path the opened file holds, "" when nothing opened.
        std::string open(std::string_view name, std::string_view ext, ExtensionMode mode)
        {
            // Opens read-only and deny-write; no path output is asked for here, so the path is
            // learned from the contents instead.
            auto file = file_open_searched(
                where(), name, ext, mode, platform::OpenMode::read, platform::Share::deny_write);
            if (!file)
                return "";
            // 256 bytes holds every path these tests add, including the 100-character long name
            // cut to kMaxSearchedName.
            std::vector<uint8_t> bytes(256);
            const long count = file->read(bytes);
            // A negative count is clamped to zero, so a failed read gives "" and not an
            // out-of-range iterator.
            return std::string(bytes.begin(), bytes.begin() + std::max(count, 0L));
        }
        // Built anew on each call from the fixture's own members, so a file system replaced in a
        // loop is the one searched.
        SearchedOpen where() { return SearchedOpen { files, settings, &faults }; }

        core::Settings settings;
        storage::testing::MemoryFileSystem files;
        CountingFaults faults;
    };

    // Each case names the files present and the path expected to open, with ".RIP" as the default
    // extension; "" means nothing opens.
    TEST_F(FileOpenSearchedTest, SearchOrder)
    {
        struct Case {
            std::vector<std::string> present;
            std::string name;
            ExtensionMode mode;
            std::string opened;
        };
        const std::vector<Case> cases {
            // The plain name in all three places before any extension.
            { { "ICONS\\A.RIP", "PROG\\A" }, "A", ExtensionMode::after_plain, "PROG\\A" },
            { { "ICONS\\A.RIP", "A" }, "A", ExtensionMode::after_plain, "A" },
            { { "PROG\\A.RIP", "A.RIP" }, "A", ExtensionMode::after_plain, "PROG\\A.RIP" },
            { { "A.RIP" }, "A", ExtensionMode::after_plain, "A.RIP" },
            // Icon directory, program directory, current directory.
            { { "ICONS\\B.ICN", "PROG\\B.ICN", "B.ICN" }, "B.ICN", ExtensionMode::after_plain,
                "ICONS\\B.ICN" },
            { { "PROG\\B.ICN", "B.ICN" }, "B.ICN", ExtensionMode::after_plain, "PROG\\B.ICN" },
            // The extension first, and only, when added first.
            { { "ICONS\\A", "A.RIP" }, "A", ExtensionMode::added_first, "A.RIP" },
            { { "ICONS\\A" }, "A", ExtensionMode::added_first, "" },
            // A name with its own extension gets no other.
            { { "ICONS\\C.X.RIP" }, "C.X", ExtensionMode::after_plain, "" },
            { { "ICONS\\C.X.RIP" }, "C.X", ExtensionMode::added_first, "" },
            // A name with a directory is opened only where it says.
            { { "ICONS\\SUB\\D.RIP", "SUB\\D.RIP" }, "SUB\\D", ExtensionMode::after_plain, "SUB\\D.RIP" },
            { { "ICONS\\D.RIP" }, "C:D", ExtensionMode::after_plain, "" },
        };
        // A case traces like this: with ICONS\A.RIP and PROG\A present and mode after_plain, the
        // plain name A is tried in every place before A.RIP, so PROG\A opens.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " expecting " + c.opened);
            storage::testing::MemoryFileSystem fresh;
            // The file system is replaced for each case, but the settings are not, so all cases
            // share the same icon and program directories.
            files = std::move(fresh);
            files.add_directory("ICONS");
            files.add_directory("PROG");
            // SUB and ICONS\SUB both exist so that "SUB\D" could be found in either; the expected
            // "SUB\D.RIP" shows the name is not looked for under the icon directory.
            files.add_directory("SUB");
            files.add_directory("ICONS\\SUB");
            for (const std::string& path : c.present)
                add(path);
            // "C:D" expects nothing although ICONS\D.RIP exists: a name with a drive is not looked
            // for in the other places.
            EXPECT_EQ(open(c.name, ".RIP", c.mode), c.opened);
        }
    }

    // The directory of the file being shown comes after the icon directory
    // and before the program's and the current one, for files read only.
    TEST_F(FileOpenSearchedTest, DirectoryOfTheShownFileComesAfterTheIconDirectory)
    {
        // shown_dir is the directory of the file being shown; "" stands for the current directory.
        struct Case {
            std::string shown_dir;
            std::vector<std::string> present;
            ExtensionMode mode;
            std::string opened;
        };
        const std::vector<Case> cases {
            { "ART\\", { "ICONS\\A.ICN", "ART\\A.ICN" }, ExtensionMode::added_first, "ICONS\\A.ICN" },
            { "ART\\", { "ART\\A.ICN", "PROG\\A.ICN", "A.ICN" }, ExtensionMode::added_first, "ART\\A.ICN" },
            { "ART\\", { "ART\\A.ICN", "PROG\\A.ICN" }, ExtensionMode::after_plain, "ART\\A.ICN" },
            { "ART\\", { "ART\\A", "PROG\\A" }, ExtensionMode::after_plain, "ART\\A" },
            // A file shown from the current directory puts it before the
            // program's.
            { "", { "PROG\\A.ICN", "A.ICN" }, ExtensionMode::added_first, "A.ICN" },
        };
        // For the first case, ICONS\A.ICN and ART\A.ICN are both present, and the icon directory
        // is searched first, so ICONS\A.ICN opens.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.opened);
            storage::testing::MemoryFileSystem fresh;
            files = std::move(fresh);
            for (const char* dir : { "ICONS", "PROG", "ART" })
                files.add_directory(dir);
            for (const std::string& path : c.present)
                add(path);
            // Set on every case because the settings outlive the loop; the value from the last
            // case ("") is still there until it is set to "ART\" below.
            settings.shown_file_dir = c.shown_dir;
            EXPECT_EQ(open("A", ".ICN", c.mode), c.opened);
        }

        // Found there, a copy-mode name is copied into the icon directory;
        // nothing is ever created beside the shown file.
        add("ART\\C.RIP");
        settings.shown_file_dir = "ART\\";
        // The file is found beside the shown file, yet the copy goes to ICONS; the open still
        // reports the original's contents.
        EXPECT_EQ(open("C", ".RIP", ExtensionMode::copied_to_icon_dir), "ART\\C.RIP");
        EXPECT_TRUE(files.exists("ICONS\\C.RIP"));
        // With the icon directory not writable, a new file must go somewhere else.
        files.set_writable("ICONS", false);
        std::string created;
        EXPECT_TRUE(file_open_searched(where(), "N", ".ICN", ExtensionMode::added_first,
            platform::OpenMode::create_new, platform::Share::deny_all, &created));
        // The program directory comes next, not ART: places beside the shown file are searched for
        // reading but never used for creating.
        EXPECT_EQ(created, "PROG\\N.ICN");
    }

    TEST_F(FileOpenSearchedTest, CopyModeCopiesABareNameIntoTheIconDirectory)
    {
        // Runs once with the name in the program directory and once in the current directory, each
        // time from an icon directory without E.RIP.
        for (const std::string found : { "PROG\\E.RIP", "E.RIP" }) {
            SCOPED_TRACE(found);
            // Removes the copy left by the previous pass so this pass has to make it again.
            files.remove("ICONS\\E.RIP");
            add(found);
            EXPECT_EQ(open("E", ".RIP", ExtensionMode::copied_to_icon_dir), found);
            ASSERT_TRUE(files.exists("ICONS\\E.RIP"));
            // The copy holds the same bytes, which are the found file's path, not its own.
            EXPECT_EQ(*files.contents("ICONS\\E.RIP"), *files.contents(found));
            std::string opened;
            auto file = file_open_searched(where(), "E", ".RIP", ExtensionMode::copied_to_icon_dir,
                platform::OpenMode::read, platform::Share::deny_write, &opened);
            // With the copy now in the icon directory, the next search stops there first.
            EXPECT_EQ(opened, "ICONS\\E.RIP");
            // Removing the found file keeps PROG\E.RIP from being found ahead of E.RIP in the next
            // pass.
            files.remove(found);
        }
    }

    TEST_F(FileOpenSearchedTest, CopyThatCannotBeMadeOpensTheFileWhereItIs)
    {
        add("PROG\\F.RIP");
        files.set_writable("ICONS", false);
        // The copy cannot be made, so the open falls back to the file where it was found, and no
        // copy is left.
        EXPECT_EQ(open("F", ".RIP", ExtensionMode::copied_to_icon_dir), "PROG\\F.RIP");
        EXPECT_FALSE(files.exists("ICONS\\F.RIP"));

        // A copy cut short by a failing write is not left behind.
        files.set_writable("ICONS", true);
        // Every write fails from here on, so the copy is started and then cut short.
        files.fail_io = [](storage::testing::MemoryFileSystem::Io io) {
            return io == storage::testing::MemoryFileSystem::Io::write;
        };
        std::string opened;
        auto file = file_open_searched(where(), "F", ".RIP", ExtensionMode::copied_to_icon_dir,
            platform::OpenMode::read, platform::Share::deny_write, &opened);
        // Cleared right after the open so the checks below read without injected faults.
        files.fail_io = nullptr;
        ASSERT_TRUE(file);
        EXPECT_EQ(opened, "PROG\\F.RIP");
        EXPECT_FALSE(files.exists("ICONS\\F.RIP"));
        std::vector<uint8_t> bytes(64);
        // The file handed back is the original: its length is that of "PROG\F.RIP", 10 bytes.
        EXPECT_EQ(file->read(bytes), static_cast<long>(std::string("PROG\\F.RIP").size()));
    }

    TEST_F(FileOpenSearchedTest, EmptyIconDirectoryIsTheCurrentOne)
    {
        // An empty icon directory stands for the current one, so G.RIP is found already in the
        // icon directory and is not copied over itself.
        settings.icon_dir.clear();
        add("G.RIP");
        EXPECT_EQ(open("G", ".RIP", ExtensionMode::copied_to_icon_dir), "G.RIP");
        EXPECT_EQ(*files.contents("G.RIP"), std::vector<uint8_t>({ 'G', '.', 'R', 'I', 'P' }));
        // Unlike a named directory, an empty one gets no backslash added.
        EXPECT_TRUE(settings.icon_dir.empty());
    }

    TEST_F(FileOpenSearchedTest, IconDirectoryGainsItsBackslashForGood)
    {
        // No trailing backslash; after the search the setting is left as "ICONS\", changed in
        // place.
        settings.icon_dir = "ICONS";
        add("ICONS\\H.ICN");
        EXPECT_EQ(open("H", ".ICN", ExtensionMode::added_first), "ICONS\\H.ICN");
        EXPECT_EQ(settings.icon_dir, "ICONS\\");
    }

    TEST_F(FileOpenSearchedTest, ExtensionWithoutItsPointSoundsTheAlarm)
    {
        add("ICONS\\KICN");
        // "ICN" is joined as it stands, giving KICN, which is found; the open succeeds but sounds
        // one alarm.
        EXPECT_EQ(open("K", "ICN", ExtensionMode::added_first), "ICONS\\KICN");
        EXPECT_EQ(faults.alarms, 1);
        open("K", ".ICN", ExtensionMode::added_first);
        // The same open with ".ICN" sounds none, so the count stays at one.
        EXPECT_EQ(faults.alarms, 1);
    }

    TEST_F(FileOpenSearchedTest, LongNamesAreCutAndEmptyNamesOpenNothing)
    {
        const std::string long_name(100, 'L');
        // The file stored is the name cut to kMaxSearchedName, with no extension since "" is
        // passed.
        add("ICONS\\" + long_name.substr(0, kMaxSearchedName));
        EXPECT_EQ(open(long_name, "", ExtensionMode::after_plain),
            "ICONS\\" + long_name.substr(0, kMaxSearchedName));
        // An empty name opens nothing, even with an extension to add first.
        EXPECT_EQ(open("", ".RIP", ExtensionMode::added_first), "");
    }

    TEST_F(FileOpenSearchedTest, CreatingFallsThroughToTheNextPlaceAndKeepsToThem)
    {
        add("ICONS\\N.ICN");
        files.add_directory("OUT");
        std::string opened;
        // ICONS\N.ICN already exists, so create_new fails there and moves to the next place.
        auto file = file_open_searched(where(), "OUT\\N", ".ICN", ExtensionMode::added_first,
            platform::OpenMode::create_new, platform::Share::deny_all, &opened);
        EXPECT_TRUE(file);
        EXPECT_EQ(opened, "PROG\\N.ICN");
        EXPECT_FALSE(files.exists("OUT\\N.ICN"));
    }

    TEST_F(FileOpenSearchedTest, NamesNoDosFileCouldHaveOpenNothing)
    {
        // Each name holds a character a DOS file name cannot have; the memory file system still
        // stores it, so only the opener can be what refuses it.
        for (const std::string name : { "A?B", "*.ICN", "TAB\tX", "Q\"T", "P|Q" }) {
            SCOPED_TRACE(name);
            add("ICONS\\" + name);
            EXPECT_EQ(open(name, ".ICN", ExtensionMode::after_plain), "");
            // Creating such a name fails as well as reading it.
            EXPECT_FALSE(file_open_searched(where(), name, ".ICN", ExtensionMode::added_first,
                platform::OpenMode::create, platform::Share::deny_all));
        }
    }

    TEST(BaseName, PartAfterTheLastBackslashOrColon)
    {
        struct Case {
            std::string_view path;
            std::string_view base;
        };
        // Both separators count, and so does a forward slash: "UP/../X.RIP" gives "X.RIP"; a path
        // ending in a separator, or an empty one, gives "".
        for (const Case c : { Case { "C:\\RIP\\ICONS\\X.ICN", "X.ICN" }, Case { "A:Y.RIP", "Y.RIP" },
                 Case { "UP/../X.RIP", "X.RIP" }, Case { "PLAIN", "PLAIN" }, Case { "DIR\\", "" },
                 Case { "", "" } }) {
            SCOPED_TRACE(c.path);
            EXPECT_EQ(base_name(c.path), c.base);
        }
    }

} // namespace
} // namespace tavo::interactive::test
