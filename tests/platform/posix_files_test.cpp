/*
 * Tests PosixFileSystem's case-insensitive mapping of DOS-style paths onto a real directory tree
 * built in a fresh temporary directory for each test. The fixture creates mixed-case files, a
 * dot-prefixed file and a directory whose name looks like a file name. Each test then resolves,
 * lists, opens or removes through files and checks the outcome on the host directly, with
 * std::filesystem or read. Expected host paths keep the stored spelling of every component, and
 * the temporary root is always given in its own spelling because only the components below it
 * change case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/posix_files.h"

namespace {

using namespace tavo::platform;

class Files : public ::testing::Test {
protected:
    Files()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavo-files-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so on success pattern holds the created
        // directory's name; on failure root is left empty.
        root = ::mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(root + "/home/me/icons");
        write("home/me/icons/Arrow.icn", "icon");
        write("home/me/b.rip", "b");
        write("home/me/A.RIP", "a");
        write("home/me/c.txt", "c");
        write("home/me/.hidden.rip", "h");
        std::filesystem::create_directories(root + "/home/me/dir.rip");
    }
    // remove_all deletes the whole tree, including any files the tests create under it.
    ~Files() override { std::filesystem::remove_all(root); }
    void write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream is flushed and closed at the end of the full expression, so the
        // bytes are on disk before the next step.
        std::ofstream(root + "/" + name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& host)
    {
        std::ifstream in(host, std::ios::binary);
        // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root;
    PosixFileSystem files;
};

TEST_F(Files, UpperCaseNamesAreFoundInEveryComponent)
{
    const std::string upper_root = root; // the temporary directory keeps its spelling
    // Backslash separators and a drive prefix are accepted, and every component is matched without
    // regard to case, e.g. ARROW.ICN resolves to the stored Arrow.icn.
    const std::pair<std::string, std::string> cases[] = {
        { upper_root + "/HOME/ME/ICONS", root + "/home/me/icons" },
        { upper_root + "\\HOME\\ME\\ICONS\\ARROW.ICN", root + "/home/me/icons/Arrow.icn" },
        { "C:" + upper_root + "/home/ME/a.rip", root + "/home/me/A.RIP" },
    };
    for (const auto& [dos, host] : cases) {
        SCOPED_TRACE(dos);
        EXPECT_EQ(files.resolve(dos), host);
    }
    // A component with no match anywhere makes resolve's result test false.
    EXPECT_FALSE(files.resolve(root + "/HOME/YOU"));
    EXPECT_TRUE(files.is_directory(root + "/HOME/ME/ICONS"));
    EXPECT_FALSE(files.is_directory(root + "/HOME/ME/A.RIP"));
}

TEST_F(Files, FindMatchesNormalFilesSortedByName)
{
    // Only normal files match: .hidden.rip, the directory dir.rip and Arrow.icn in the
    // subdirectory are all left out, even for the pattern *.*.
    EXPECT_EQ(files.find(root + "/HOME/ME/*.RIP"), (std::vector<std::string> { "A.RIP", "b.rip" }));
    EXPECT_EQ(files.find(root + "\\home\\me\\*.*"), (std::vector<std::string> { "A.RIP", "b.rip", "c.txt" }));
    EXPECT_TRUE(files.find(root + "/HOME/ME/*.ICN").empty());
    EXPECT_TRUE(files.find(root + "/NOWHERE/*.*").empty());
}

TEST_F(Files, CreateKeepsTheSpellingGivenOrTheExistingFile)
{
    // For a name that does not exist yet, the last component keeps the spelling given while the
    // existing directories above it are matched.
    EXPECT_EQ(files.resolve_for_create(root + "/HOME/ME/NEW.TXT"), root + "/home/me/NEW.TXT");
    EXPECT_EQ(files.resolve_for_create(root + "/HOME/ME/C.TXT"), root + "/home/me/c.txt");
    // create on an existing name opens c.txt and truncates it, so afterwards it holds only the two
    // bytes written.
    auto created = files.open(root + "/HOME/ME/C.TXT", OpenMode::create, Share::deny_all);
    ASSERT_TRUE(created);
    const uint8_t bytes[] = { 'x', 'y' };
    EXPECT_EQ(created->write(bytes), 2);
    // Destroying the handle closes the file before its contents are read back.
    created.reset();
    EXPECT_EQ(read(root + "/home/me/c.txt"), "xy");
}

TEST_F(Files, CreateNewRefusesAnExistingNameInAnyCase)
{
    // create_new fails because C.TXT matches the existing c.txt.
    EXPECT_FALSE(files.open(root + "/HOME/ME/C.TXT", OpenMode::create_new, Share::deny_none));
    auto file = files.open(root + "/HOME/ME/D.TXT", OpenMode::create_new, Share::deny_none);
    ASSERT_TRUE(file);
    EXPECT_TRUE(std::filesystem::exists(root + "/home/me/D.TXT"));
}

TEST_F(Files, SharingModesAreHonouredBetweenOpens)
{
    struct Case {
        Share first;
        Share second;
        bool second_opens;
    };
    const Case cases[] = {
        { Share::deny_all, Share::deny_all, false },
        { Share::deny_all, Share::deny_write, false },
        { Share::deny_write, Share::deny_write, true },
        { Share::deny_write, Share::deny_all, false },
        { Share::deny_none, Share::deny_all, true },
    };
    for (const auto& c : cases) {
        // The trace shows both enum values as one number: first times ten plus second.
        SCOPED_TRACE(static_cast<int>(c.first) * 10 + static_cast<int>(c.second));
        // Both handles are destroyed at the end of each iteration, so every case starts with no
        // open on the file.
        auto first = files.open(root + "/HOME/ME/A.RIP", OpenMode::read, c.first);
        ASSERT_TRUE(first);
        auto second = files.open(root + "/HOME/ME/A.RIP", OpenMode::read, c.second);
        EXPECT_EQ(second != nullptr, c.second_opens);
    }
    // A lock held by a creating open does not let the truncation through.
    auto reader = files.open(root + "/HOME/ME/A.RIP", OpenMode::read, Share::deny_write);
    // The refused create must leave the file untruncated, which the next check confirms.
    EXPECT_FALSE(files.open(root + "/HOME/ME/A.RIP", OpenMode::create, Share::deny_all));
    EXPECT_EQ(read(root + "/home/me/A.RIP"), "a");
}

TEST_F(Files, ReadSeekSizeAndRemove)
{
    auto file = files.open(root + "/home/me/A.RIP", OpenMode::read, Share::compat);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 1);
    uint8_t buffer[4] {};
    EXPECT_EQ(file->read(buffer), 1);
    // The second read is at end of file and returns 0.
    EXPECT_EQ(file->read(buffer), 0);
    EXPECT_TRUE(file->seek(0));
    EXPECT_EQ(file->tell(), 0);
    // Opening a directory for reading fails.
    EXPECT_FALSE(files.open(root + "/home/me/dir.rip", OpenMode::read, Share::compat));
    EXPECT_TRUE(files.remove(root + "/HOME/ME/C.TXT"));
    EXPECT_FALSE(std::filesystem::exists(root + "/home/me/c.txt"));
    // remove refuses a directory.
    EXPECT_FALSE(files.remove(root + "/HOME/ME/DIR.RIP"));
}

} // namespace
