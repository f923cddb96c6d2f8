/*
 * Tests the directory listing cache on a fresh temporary directory for each test. Entries come
 * sorted in DOS name order, and spellings that differ only in case are kept apart. Lookups return
 * the first matching spelling. A listing kept for a directory untouched for a day still shows
 * files that another program adds or removes. PosixFileSystem resolution and wildcard search are
 * checked against the same changes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/directory_listings.h"
#include "platform/posix_files.h"

namespace {

using namespace tavo::platform;

class Listings : public ::testing::Test {
protected:
    Listings()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavo-listings-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so on success pattern holds the created path; on
        // failure dir stays empty.
        dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Listings() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name) { std::ofstream(dir + "/" + name) << "x"; }
    // Dates the directory's last change a day back, as a directory of art
    // that nobody touches during a run: its listing is then kept.
    void settle()
    {
        // Both the access and the modification time move back 86400 s, one day.
        const timespec day_ago[2] = { { ::time(nullptr) - 86400, 0 }, { ::time(nullptr) - 86400, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), day_ago, 0), 0);
    }

    std::string dir;
};

TEST_F(Listings, EntriesComeInDosNameOrderAndTheFirstSpellingWins)
{
    for (const char* name : { "b.rip", "a.rip", "B.RIP", "A.RIP", "c" })
        write(name);
    DirectoryListings listings;
    // Names that fold to the same case tie, and then uppercase sorts first, so A.RIP comes before
    // a.rip.
    EXPECT_EQ(listings.entries(dir), (std::vector<std::string> { "A.RIP", "a.rip", "B.RIP", "b.rip", "c" }));
    EXPECT_EQ(listings.first_spelt_like(dir, "a.Rip"), "A.RIP");
    EXPECT_EQ(listings.first_spelt_like(dir, "C"), "c");
    EXPECT_FALSE(listings.first_spelt_like(dir, "D"));
    // A directory that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(listings.entries(dir + "/missing").empty());
}

// A kept listing must never hide what another program did to the
// directory meanwhile.
TEST_F(Listings, AKeptListingFollowsChangesMadeOutsideTheViewer)
{
    write("one.rip");
    settle();
    DirectoryListings listings;
    PosixFileSystem files;
    EXPECT_EQ(listings.entries(dir), std::vector<std::string> { "one.rip" });
    EXPECT_FALSE(files.resolve(dir + "/TWO.RIP"));

    write("two.rip");
    // Adding a file changes the directory's modification time, so this listing must show two.rip
    // even though the directory had settled.
    EXPECT_EQ(listings.entries(dir), (std::vector<std::string> { "one.rip", "two.rip" }));
    EXPECT_EQ(files.resolve(dir + "/TWO.RIP"), dir + "/two.rip");

    settle();
    EXPECT_EQ(listings.entries(dir).size(), 2u);
    std::filesystem::remove(dir + "/one.rip");
    EXPECT_EQ(listings.entries(dir), std::vector<std::string> { "two.rip" });
    EXPECT_TRUE(files.find(dir + "/ONE.*").empty());
}

} // namespace
