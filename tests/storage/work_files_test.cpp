// The work-file layer: tagged files written and read back whole, damaged or
// missing files never trusted beyond their length, failed writes leaving no
// partial file, and a cleanup that removes the run's files and nothing else.
#include <gtest/gtest.h>

#include "startup/fake_platform.h"
#include "storage/memory_file_system.h"
#include "storage/work_files.h"

namespace tavo::storage::testing {
namespace {

    using Bytes = std::vector<uint8_t>;

    // Each rig has its own in-memory file system with RUN as the only parent directory given to
    // WorkFiles.
    struct WorkRig {
        MemoryFileSystem files;
        WorkFiles work { files, { "RUN" } };
        WorkRig() { files.add_directory("RUN"); }
    };

    TEST(WorkFiles, PrivateDirectoryPlacesFollowTheEnvironment)
    {
        tavo::testing::MapEnvironment environment;
        // With neither variable set, only /tmp is offered.
        EXPECT_EQ(work_directory_parents(environment), std::vector<std::string> { "/tmp" });
        environment.values["TMPDIR"] = "/var/tmp";
        environment.values["XDG_RUNTIME_DIR"] = "";
        // An empty XDG_RUNTIME_DIR is skipped, and TMPDIR comes before /tmp.
        EXPECT_EQ(work_directory_parents(environment), (std::vector<std::string> { "/var/tmp", "/tmp" }));
        environment.values["XDG_RUNTIME_DIR"] = "/run/user/1000";
        // XDG_RUNTIME_DIR comes first, and /tmp stays last.
        EXPECT_EQ(work_directory_parents(environment),
            (std::vector<std::string> { "/run/user/1000", "/var/tmp", "/tmp" }));
    }

    TEST(WorkFiles, TaggedFilesAreWrittenAndReadBack)
    {
        WorkRig rig;
        const Bytes viewport = { 0, 0, 10, 0, 20, 0, 30, 0, 1, 0 };
        ASSERT_TRUE(rig.work.av_write("VP5", viewport));
        // The first write makes the private directory TAVO-1 under RUN and names the file TAVO$,
        // then the tag, then .$AV.
        EXPECT_TRUE(rig.files.exists("RUN\\TAVO-1\\TAVO$VP5.$AV"));
        EXPECT_EQ(rig.work.av_length("VP5"), 10u);

        Bytes back(10);
        EXPECT_EQ(rig.work.av_read("VP5", back), 10u);
        EXPECT_EQ(back, viewport);

        // A read asks for at most what its buffer holds.
        Bytes first(4);
        // A read returns the bytes it copied: the smaller of the buffer size and the file length.
        EXPECT_EQ(rig.work.av_read("VP5", first), 4u);
        EXPECT_EQ(first, Bytes(viewport.begin(), viewport.begin() + 4));

        // Writing again replaces the file whole.
        ASSERT_TRUE(rig.work.av_write("VP5", Bytes { 9, 9 }));
        Bytes again(10, 0xEE);
        EXPECT_EQ(rig.work.av_read("VP5", again), 2u);
        EXPECT_EQ(again[0], 9);
        EXPECT_EQ(again[2], 0xEE) << "nothing past the file's length is written";
    }

    TEST(WorkFiles, FailuresLeaveNothingBehind)
    {
        struct Case {
            const char* name;
            std::function<void(WorkRig&)> arrange;
            const char* tag;
            bool write_succeeds;
            std::size_t read_back;
        };
        // Each case gets a fresh rig, so no earlier case's files affect it.
        const Case cases[] = {
            { "no place for a private directory", [](WorkRig& rig) { rig.files.set_writable("RUN", false); },
                "MF", false, 0 },
            { "a write that fails half way",
                [](WorkRig& rig) {
                    rig.files.fail_io
                        = [](MemoryFileSystem::Io io) { return io == MemoryFileSystem::Io::write; };
                },
                "MF", false, 0 },
            { "a tag reaching outside the directory", [](WorkRig&) {}, "..\\..\\X", false, 0 },
            { "a tag with a slash", [](WorkRig&) {}, "A/B", false, 0 },
            { "a tag with a control character", [](WorkRig&) {}, "A\nB", false, 0 },
            { "a plain tag", [](WorkRig&) {}, "MF", true, 3 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            WorkRig rig;
            c.arrange(rig);
            EXPECT_EQ(rig.work.av_write(c.tag, Bytes { 1, 2, 3 }), c.write_succeeds);
            // The fault is cleared before the read, so a read_back of 0 shows that nothing was
            // written, not that the read failed.
            rig.files.fail_io = nullptr;
            Bytes back(8);
            EXPECT_EQ(rig.work.av_read(c.tag, back), c.read_back);
            if (!c.write_succeeds) {
                // The file system lists no file at all after a refused or failed write.
                EXPECT_TRUE(rig.files.file_names().empty()) << "no partial file";
            }
        }
    }

    TEST(WorkFiles, MissingShortAndUnreadableFilesAreReadForWhatTheyHold)
    {
        WorkRig rig;
        // The 0xAA fill shows which bytes a read touches.
        Bytes buffer(17, 0xAA);
        EXPECT_EQ(rig.work.av_read("PL", buffer), 0u) << "missing";
        EXPECT_EQ(rig.work.av_length("PL"), 0u);

        ASSERT_TRUE(rig.work.av_write("PL", Bytes { 16, 1, 2 }));
        // The first byte is 16, yet only the 3 bytes the file holds are read, and the bytes past
        // them keep 0xAA.
        EXPECT_EQ(rig.work.av_read("PL", buffer), 3u) << "short";
        EXPECT_EQ(buffer[3], 0xAA);

        rig.files.fail_io = [](MemoryFileSystem::Io io) { return io == MemoryFileSystem::Io::read; };
        // When reading fails, the read returns 0.
        EXPECT_EQ(rig.work.av_read("PL", buffer), 0u) << "unreadable";
    }

    TEST(WorkFiles, CleanupRemovesTheRunsFilesAndDirectoryOnly)
    {
        WorkRig rig;
        rig.files.add_directory("ICONS");
        {
            // A user's file named like a work file, and another run's.
            auto user = rig.files.open(
                "ICONS\\TAVO$MF.$AV", platform::OpenMode::create, platform::Share::deny_none);
            // This file lies outside RUN, so cleanup must leave it alone even though its name
            // matches a work file.
            ASSERT_TRUE(user);
        }
        WorkFiles other(rig.files, { "RUN" });
        // This write comes first and takes TAVO-1, so rig.work's directory becomes TAVO-2.
        ASSERT_TRUE(other.av_write("MF", Bytes { 7 }));

        ASSERT_TRUE(rig.work.av_write("MF", Bytes { 1 }));
        // A file written by its full name also goes into the private directory and is removed by
        // cleanup.
        ASSERT_TRUE(rig.work.write_file("TAVO$GR.$AV", Bytes { 2 }));
        ASSERT_NE(rig.work.directory(), other.directory());

        // Cleanup removes TAVO-2 with its files and clears directory().
        rig.work.av_cleanup();

        EXPECT_TRUE(rig.work.directory().empty());
        EXPECT_FALSE(rig.files.is_directory("RUN\\TAVO-2"));
        EXPECT_EQ(rig.files.file_names(),
            (std::vector<std::string> { "ICONS\\TAVO$MF.$AV", "RUN\\TAVO-1\\TAVO$MF.$AV" }));
        Bytes back(1);
        EXPECT_EQ(other.av_read("MF", back), 1u);
        EXPECT_EQ(back[0], 7);

        // The next work file makes a fresh directory.
        ASSERT_TRUE(rig.work.av_write("ED", Bytes { 3 }));
        // The freed number 2 is not taken again while TAVO-1 exists; the next directory is TAVO-3.
        EXPECT_EQ(rig.work.directory(), "RUN\\TAVO-3");
    }

} // namespace
} // namespace tavo::storage::testing
