// Runs that go wrong: each failure is named on standard error, has its
// report line, and ends with an exit status no key gives, the worst one
// deciding. Names from the command line and the disk are shown with their
// control characters escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "startup/fake_platform.h"
#include "startup/shown_name.h"
#include "startup/viewer.h"

namespace {

using tavo::startup::shown_name;
using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::TempDir;

// True when part occurs anywhere in text.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each test runs inside its own temporary directory, made the current one. dir is declared before
// cwd, so it exists when cwd switches to it.
class FailingRun : public ::testing::Test {
protected:
    FailingRun()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.write("A.TXT", "a");
        // 3000 bytes, long enough that playing it can exceed the ten-second limit set below.
        dir.write("LONG.TXT", std::string(3000, 'x'));
        dir.write("afile", "a file where a directory should be");
    }

    int run(FakePlatform& platform, const std::vector<std::string>& args, ViewerOptions options)
    {
        // The program lives in prog/, so the configuration lookup happens there.
        platform.process.program = dir / "prog/tavo";
        // Reports are always on, so each file's report line and the exit line reach standard
        // error.
        options.report = true;
        Viewer viewer(platform.services, options);
        return viewer.program_main(args);
    }

    TempDir dir;
    CurrentDirectory cwd;
};

TEST_F(FailingRun, EachFailureIsNamedReportedAndHasItsStatus)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string keys;
        std::string png_dir; // under the test directory
        bool refuse_b = false; // B.TXT cannot be read
        int status;
        std::vector<std::string> err_lines; // each in standard error
    };
    // Statuses seen here: 13 when every file played, 200 when cut by the time limit, 201 when
    // nothing was found, 202 when a file could not be read and 203 when output could not be
    // written. Each case checks only the lines listed for it.
    const Case cases[] = {
        { "all played", { "A.TXT" }, "", "", false, 13, { "A.TXT 1 bytes 0.00 s end\n", "exit 13\n" } },
        { "nothing found", { "NOSUCH.RIP" }, "", "", false, 201,
            { "tavo: no file matches NOSUCH.RIP\n", "NOSUCH.RIP 0 bytes 0.00 s missing\n", "exit 201\n" } },
        { "a path whose directory is missing is a file, not options", { "/nodir/x.RIP" }, "", "", false, 201,
            { "tavo: no file matches /nodir/x.RIP\n" } },
        { "one argument of two found nothing", { "A.TXT", "MISSING" }, "", "", false, 201,
            { "A.TXT 1 bytes", "tavo: no file matches MISSING\n" } },
        { "an unreadable file is skipped", { "B.TXT", "A.TXT" }, "", "", true, 202,
            { "tavo: cannot open B.TXT\n", "B.TXT 0 bytes 0.00 s unreadable\n",
                "A.TXT 1 bytes 0.00 s end\n" } },
        { "the fault outweighs the key", { "B.TXT", "A.TXT" }, "{Esc}", "", true, 202, { "exit 202\n" } },
        { "cut by the time limit", { "/@300", "LONG.TXT" }, "", "", false, 200,
            { "tavo: LONG.TXT was cut off after 10 s (--max-seconds)\n", "s cut\n", "exit 200\n" } },
        { "the worst fault decides", { "/@300", "LONG.TXT", "B.TXT" }, "", "", true, 202, { "s cut\n" } },
        { "a picture that cannot be written", { "A.TXT" }, "", "afile/pictures", false, 203,
            { "tavo: could not write ", "A.TXT 1 bytes 0.00 s end no-png\n", "exit 203\n" } },
        { "the picture directory is made with its parents", { "A.TXT" }, "", "new/pictures", false, 13,
            { "A.TXT 1 bytes 0.00 s end\n" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten each time, so B.TXT exists even in cases that refuse to read it.
        dir.write("B.TXT", "b");
        FakePlatform platform(c.keys);
        if (c.refuse_b)
            platform.files.refuse_read = [](const std::string& name) { return name.ends_with("B.TXT"); };
        ViewerOptions options;
        options.max_seconds = 10;
        if (!c.png_dir.empty())
            options.png_dir = dir / c.png_dir;
        EXPECT_EQ(run(platform, c.args, options), c.status);
        for (const auto& line : c.err_lines)
            EXPECT_TRUE(contains(platform.console.err_text, line)) << line << " in\n"
                                                                   << platform.console.err_text;
        EXPECT_FALSE(contains(platform.console.out_text, "Invalid command line option"));
    }
    // Checked after the loop: the picture for A.TXT is named A.TXT.png in the directory built with
    // its parents.
    EXPECT_TRUE(dir.exists("new/pictures/A.TXT.png"));
}

TEST_F(FailingRun, NothingFoundEndsBeforeTheFileLoop)
{
    FakePlatform platform;
    EXPECT_EQ(run(platform, { "/nodir/x.RIP" }, {}), 201);
    EXPECT_TRUE(contains(platform.console.out_text, "No files found.\n"));
    // No help was played: no key was waited for.
    EXPECT_EQ(platform.clock.milliseconds(), 0u);
}

TEST_F(FailingRun, RecordingThatCannotBeWrittenIsAFailure)
{
    for (const bool written : { true, false }) {
        SCOPED_TRACE(written ? "written" : "not written");
        FakePlatform platform;
        ViewerOptions options;
        options.wav_file = "music.wav";
        // finish_recording stands for the recorder's result; false must turn a full run into
        // status 203.
        options.finish_recording = [written] { return written; };
        EXPECT_EQ(run(platform, { "A.TXT" }, options), written ? 13 : 203);
        EXPECT_EQ(
            contains(platform.console.err_text, "tavo: could not write the recording music.wav\n"), !written);
    }
}

TEST(ShownName, ControlCharactersAreEscaped)
{
    // Bytes below 0x20 and 0x7F become \x plus two upper-case hex digits. UTF-8 bytes, backslash
    // and tilde are kept.
    const std::pair<std::string, std::string> cases[] = {
        { "PLAIN.RIP", "PLAIN.RIP" },
        { "a\x1b[2Jb.RIP", "a\\x1B[2Jb.RIP" },
        { std::string("nul\0.RIP", 8), "nul\\x00.RIP" },
        { "line\nfeed\r\t\x7f", "line\\x0Afeed\\x0D\\x09\\x7F" },
        { "caf\xc3\xa9 \\ ~", "caf\xc3\xa9 \\ ~" },
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(shown_name(name), shown);
}

// Names the DOS rules cannot reach, named exactly and existing, are shown;
// names with control characters are escaped in every line about them.
TEST_F(FailingRun, NamesAsTheyAreOnTheDisk)
{
    dir.write(".hidden.RIP", "h");
    dir.write("back\\slash.RIP", "bs");
    // Only the part after sub/ is checked in the report line.
    dir.write("sub/in\\sub.RIP", "sub");
    dir.write("bell\x07.TXT", "bell");
    FakePlatform platform;
    EXPECT_EQ(run(platform, { ".hidden.RIP", "back\\slash.RIP", "sub/in\\sub.RIP", "bell\x07.TXT" }, {}), 13);
    const std::string& err = platform.console.err_text;
    EXPECT_TRUE(contains(err, ".hidden.RIP 1 bytes 0.00 s end\n")) << err;
    EXPECT_TRUE(contains(err, "back\\slash.RIP 2 bytes 0.00 s end\n")) << err;
    EXPECT_TRUE(contains(err, "in\\sub.RIP 3 bytes 0.00 s end\n")) << err;
    EXPECT_TRUE(contains(err, "bell\\x07.TXT 4 bytes 0.00 s end\n")) << err;
    // The raw bell byte must appear nowhere in standard error, not only in the report line.
    EXPECT_FALSE(contains(err, "\x07")) << err;

    FakePlatform missing;
    EXPECT_EQ(run(missing, { "gone\x1b[2J.RIP" }, {}), 201);
    EXPECT_TRUE(contains(missing.console.err_text, "tavo: no file matches gone\\x1B[2J.RIP\n"))
        << missing.console.err_text;
    EXPECT_FALSE(contains(missing.console.err_text, "\x1b"));
    // A wildcard still finds only normal, visible files.
    FakePlatform wildcard;
    EXPECT_EQ(run(wildcard, { "*.RIP" }, {}), 13);
    EXPECT_FALSE(contains(wildcard.console.err_text, ".hidden.RIP")) << wildcard.console.err_text;
}

TEST_F(FailingRun, ForeignConfigurationFileIsLeftAsItIs)
{
    const std::string foreign(600, 'z');
    dir.write("prog/tavo.CFG", foreign);
    for (const char* write_option : { "/s0", "/w" }) {
        SCOPED_TRACE(write_option);
        FakePlatform platform;
        EXPECT_EQ(run(platform, { write_option, "A.TXT" }, {}), 13);
        EXPECT_EQ(dir.read("prog/tavo.CFG"), foreign);
        const std::string& out = platform.console.out_text;
        const std::string said = "tavo.CFG is not a TAVO configuration file; it is left as it is.\n";
        EXPECT_TRUE(contains(out, said)) << out;
        // The first and last match are at the same place, so the message appears exactly once per
        // run.
        EXPECT_EQ(out.find(said), out.rfind(said));
        EXPECT_FALSE(contains(out, "Wrote new parameters"));
    }
}

} // namespace
