#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "startup/fake_platform.h"
#include "startup/viewer.h"

namespace {

using tavo::startup::Viewer;
using tavo::startup::ViewerOptions;
using tavo::testing::CurrentDirectory;
using tavo::testing::FakePlatform;
using tavo::testing::TempDir;

// A run in a temporary directory: the program lives in prog/, files in the
// directory itself, which is also the current directory; the run's private
// work directory is made in run/.
class ViewerRun : public ::testing::Test {
protected:
    ViewerRun()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.mkdir("run");
        platform.process.program = dir / "prog/tavo";
        platform.environment.values["TMPDIR"] = dir / "run";
    }

    // Whether the runs left nothing in their work directory's place.
    bool work_files_gone() const { return std::filesystem::is_empty(dir / "run"); }

    int run(const std::vector<std::string>& args, ViewerOptions options = {})
    {
        Viewer viewer(platform.services, options);
        return viewer.program_main(args);
    }

    TempDir dir;
    CurrentDirectory cwd;
    FakePlatform platform;
};

TEST_F(ViewerRun, MissingFileSaysSoAndExitsWithItsStatus)
{
    EXPECT_EQ(run({ "NOSUCH.RIP" }), 201);
    EXPECT_NE(platform.console.out_text.find("No files found.\n"), std::string::npos);
    // The cache's spill file and every work file are gone.
    EXPECT_TRUE(work_files_gone());
}

TEST_F(ViewerRun, FirstRunWritesTheConfigurationFile)
{
    dir.write("A.TXT", "hello");
    EXPECT_EQ(run({ "A.TXT" }), 13);
    const std::string record = dir.read("prog/tavo.CFG");
    ASSERT_EQ(record.size(), 348u);
    EXPECT_EQ(
        record.substr(0, 54), std::string("TAVO RIPscrip protocol emulator, configuration data\r\n\0", 54));
    EXPECT_NE(
        platform.console.out_text.find("Wrote new parameters to configuration file."), std::string::npos);
    // A second run finds a valid record and writes nothing.
    platform.console.out_text.clear();
    EXPECT_EQ(run({ "A.TXT" }), 13);
    EXPECT_EQ(platform.console.out_text.find("Wrote new parameters"), std::string::npos);
}

TEST_F(ViewerRun, ConfigurationFileFallsBackToTheCurrentDirectory)
{
    dir.write("A.TXT", "hello");
    platform.process.program = dir / "missing-dir/tavo";
    run({ "A.TXT" });
    EXPECT_EQ(dir.read("TAVO.CFG").size(), 348u);
}

TEST_F(ViewerRun, OptionsAreStoredOnlyWithW)
{
    dir.write("A.TXT", "hello");
    run({ "A.TXT" }); // creates the file
    run({ "/sN", "A.TXT" });
    EXPECT_EQ(dir.read("prog/tavo.CFG")[324], 1);
    run({ "/sN", "/w", "A.TXT" });
    EXPECT_EQ(dir.read("prog/tavo.CFG")[324], 0);
}

TEST_F(ViewerRun, InvalidOptionIsReportedAndNothingIsWritten)
{
    dir.write("A.TXT", "hello");
    EXPECT_EQ(run({ "/k", "/w", "A.TXT" }), 13);
    const auto& out = platform.console.out_text;
    EXPECT_NE(out.find("Invalid command line option: /k\n"), std::string::npos);
    EXPECT_NE(out.find("Not allowed or unable to write to configuration file."), std::string::npos);
    EXPECT_FALSE(dir.exists("prog/tavo.CFG") && dir.read("prog/tavo.CFG").size() == 348u);
}

TEST_F(ViewerRun, BannerComesOnceBeforeTheFirstMessage)
{
    run({ "/k", "/q", "NOSUCH" });
    const auto& out = platform.console.out_text;
    const size_t banner = out.find("TAVO 1.2");
    ASSERT_EQ(banner, 0u);
    EXPECT_EQ(out.find("TAVO 1.2", banner + 1), std::string::npos);
    EXPECT_LT(out.find("\u2500\u2500\u2500\n"), out.find("Invalid command line option: /k"));
}

struct ExitCase {
    const char* keys;
    std::vector<std::string> args;
    int exit_code;
};

TEST_F(ViewerRun, ExitCodeIsTheLastKey)
{
    dir.write("A.TXT", std::string(2000, 'a'));
    const ExitCase cases[] = {
        { "x", { "/b0", "A.TXT" }, 120 }, // read by the end-of-file wait
        { "x", { "A.TXT" }, 120 }, // aborts the file
        { "{Esc}", { "A.TXT" }, 27 }, { "", { "A.TXT" }, 13 }, // script used up: Enter
        { "{F1}", { "/b0", "A.TXT" }, 0 }, // extended key: low byte 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        FakePlatform fresh(std::string(c.keys));
        fresh.process.program = dir / "prog/tavo";
        Viewer viewer(fresh.services);
        EXPECT_EQ(viewer.program_main(c.args), c.exit_code);
    }
}

TEST_F(ViewerRun, EscapeStopsTheShowAndOtherKeysOnlyTheFile)
{
    dir.write("A.TXT", std::string(2000, 'a'));
    dir.write("B.TXT", std::string(2000, 'b'));
    ViewerOptions options;
    options.report = true;
    {
        FakePlatform fresh(std::string("{Esc}"));
        fresh.process.program = dir / "prog/tavo";
        Viewer viewer(fresh.services, options);
        EXPECT_EQ(viewer.program_main({ "*.TXT" }), 27);
        EXPECT_NE(fresh.console.err_text.find("A.TXT 0 bytes"), std::string::npos) << fresh.console.err_text;
        EXPECT_EQ(fresh.console.err_text.find("B.TXT"), std::string::npos);
    }
    {
        // "x" skips A; B plays to its end; the final wait gets Enter.
        FakePlatform fresh(std::string("x"));
        fresh.process.program = dir / "prog/tavo";
        Viewer viewer(fresh.services, options);
        EXPECT_EQ(viewer.program_main({ "*.TXT" }), 13);
        EXPECT_NE(fresh.console.err_text.find("A.TXT 0 bytes 0.00 s aborted"), std::string::npos);
        EXPECT_NE(fresh.console.err_text.find("B.TXT 2000 bytes"), std::string::npos);
    }
}

TEST_F(ViewerRun, ReportGivesBytesVirtualSecondsAndEnd)
{
    dir.write("TEN.RIP", std::string(10000, 'x'));
    dir.write("ONE.RIP", std::string(1000, 'x') + "\x1A" + std::string(5000, 'y'));
    ViewerOptions options;
    options.report = true;
    EXPECT_EQ(run({ "/@2400", "TEN.RIP" }, options), 13);
    double seconds = 0;
    ASSERT_EQ(std::sscanf(platform.console.err_text.c_str(), "TEN.RIP 10000 bytes %lf s end", &seconds), 1)
        << platform.console.err_text;
    EXPECT_GE(seconds, 41.6);
    EXPECT_LE(seconds, 41.8);
    EXPECT_NE(platform.console.err_text.find("exit 13\n"), std::string::npos);

    platform.console.err_text.clear();
    run({ "/@300", "ONE.RIP" }, options);
    ASSERT_EQ(std::sscanf(platform.console.err_text.c_str(), "ONE.RIP 1000 bytes %lf s end", &seconds), 1)
        << platform.console.err_text;
    EXPECT_NEAR(seconds, 33.3, 0.3);
}

TEST_F(ViewerRun, MaxSecondsAbortsALongFile)
{
    dir.write("LONG.TXT", std::string(3000, 'x'));
    ViewerOptions options;
    options.report = true;
    options.max_seconds = 10;
    run({ "/@300", "LONG.TXT" }, options);
    double seconds = 0;
    const std::string& err = platform.console.err_text;
    EXPECT_NE(err.find("tavo: LONG.TXT was cut off after 10 s (--max-seconds)\n"), std::string::npos);
    const size_t line = err.find("\nLONG.TXT ");
    ASSERT_NE(line, std::string::npos) << err;
    ASSERT_EQ(std::sscanf(err.c_str() + line + 1, "LONG.TXT %*u bytes %lf s cut", &seconds), 1)
        << platform.console.err_text;
    EXPECT_NEAR(seconds, 10.0, 0.2);
}

TEST_F(ViewerRun, FilesAreShownInOrderAcrossArgumentsAndFilesNamedLikeWorkFilesAreSkippedAndKept)
{
    dir.write("b.txt", "b");
    dir.write("A.TXT", "a");
    dir.write("TAVO$X.$AV", "work");
    dir.write("C.TXT", "c");
    ViewerOptions options;
    options.report = true;
    run({ "C.TXT", "*.*" }, options);
    const auto& err = platform.console.err_text;
    const size_t c = err.find("C.TXT");
    const size_t a = err.find("A.TXT");
    const size_t b = err.find("b.txt");
    ASSERT_NE(c, std::string::npos);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(c, a);
    EXPECT_LT(a, b);
    EXPECT_EQ(err.find("TAVO$"), std::string::npos);
    // Not the run's own: it stays.
    EXPECT_EQ(dir.read("TAVO$X.$AV"), "work");
    EXPECT_TRUE(work_files_gone());
}

TEST_F(ViewerRun, SlashArgumentsNamingPathsAreFiles)
{
    dir.write("ART.RIP", "art");
    ViewerOptions options;
    options.report = true;
    EXPECT_EQ(run({ "/s0", dir / "ART.RIP" }, options), 13);
    EXPECT_NE(platform.console.err_text.find("ART.RIP 3 bytes"), std::string::npos);
    platform.console.err_text.clear();
    EXPECT_EQ(run({ dir / "*.RIP" }, options), 13);
    EXPECT_NE(platform.console.err_text.find("ART.RIP 3 bytes"), std::string::npos);
    // /i/home/me/icons names no existing directory: it stays the option.
    platform.console.out_text.clear();
    EXPECT_EQ(run({ "/i/nonexistent/me/icons", "ART.RIP" }), 13);
    EXPECT_EQ(platform.console.out_text.find("No files found"), std::string::npos);
}

TEST_F(ViewerRun, CacheThatCannotOpenEndsTheRun)
{
    dir.write("A.TXT", "a");
    platform.files.refuse_create
        = [](const std::string& name) { return name.find("TAVO$CCH") != std::string::npos; };
    EXPECT_EQ(run({ "A.TXT" }), 1);
    EXPECT_NE(platform.console.out_text.find(
                  "Can't initialize the internal cache.  The disk may be write protected.\n"),
        std::string::npos);
}

TEST_F(ViewerRun, CtrlBreakClosesTheCacheAndRemovesWorkFiles)
{
    dir.write("A.TXT", std::string(5000, 'a'));
    dir.write("prog/TAVO$MF1.$AV", "regions");
    Viewer viewer(platform.services);
    platform.process.pending_break = true;
    viewer.program_main({ "/@2400", "A.TXT" });
    EXPECT_EQ(platform.process.breaks_ended, 1);
    EXPECT_FALSE(viewer.cache().is_open());
    EXPECT_TRUE(work_files_gone());
    EXPECT_EQ(dir.read("prog/TAVO$MF1.$AV"), "regions") << "a file the run did not make stays";
}

// Two viewers over the same directories: each has its own work files, and
// the one that ends first leaves the other's alone.
TEST_F(ViewerRun, TwoRunsNeverShareWorkFiles)
{
    dir.write("A.TXT", "a");
    Viewer first(platform.services);
    ASSERT_TRUE(first.cache().cache_open(tavo::startup::kCacheArenaBytes));
    const std::vector<uint8_t> regions { 1, 2, 3 };
    ASSERT_TRUE(first.work_files().av_write("MF", regions));
    {
        Viewer second(platform.services);
        EXPECT_EQ(second.program_main({ "A.TXT" }), 13);
        EXPECT_NE(second.work_files().directory(), first.work_files().directory());
    }
    std::vector<uint8_t> back(3);
    EXPECT_EQ(first.work_files().av_read("MF", back), 3u);
    EXPECT_EQ(back, regions);
    EXPECT_FALSE(work_files_gone());
}

TEST_F(ViewerRun, WorkFilesGoWithTheViewerHoweverTheRunEnds)
{
    {
        Viewer viewer(platform.services);
        ASSERT_TRUE(viewer.cache().cache_open(tavo::startup::kCacheArenaBytes));
        ASSERT_TRUE(viewer.work_files().av_write("GR", std::vector<uint8_t>(100, 7)));
        EXPECT_FALSE(work_files_gone());
    }
    EXPECT_TRUE(work_files_gone());
}

// Headless idle passes look for Ctrl-Break only now and then: it still ends
// a run in the middle of a long stream.
TEST_F(ViewerRun, HeadlessCtrlBreakStillEndsTheRun)
{
    dir.write("A.TXT", std::string(5000, 'a'));
    ViewerOptions options;
    options.headless = true;
    Viewer viewer(platform.services, options);
    platform.process.pending_break = true;
    viewer.program_main({ "/@2400", "A.TXT" });
    EXPECT_EQ(platform.process.breaks_ended, 1);
    EXPECT_FALSE(viewer.cache().is_open());
}

// Headless, nobody sees idle passes: a blinking cursor is not shown again
// however long the wait.
TEST_F(ViewerRun, HeadlessIdleShowsNoFrames)
{
    dir.write("LINE.RIP", "!|L00000A0A|#|#|#\r\n");
    auto frames_after_wait = [&](int wait_ms) {
        FakePlatform fresh("{wait:" + std::to_string(wait_ms) + "}x");
        fresh.process.program = dir / "prog/tavo";
        ViewerOptions options;
        options.headless = true;
        Viewer viewer(fresh.services, options);
        EXPECT_EQ(viewer.program_main({ "LINE.RIP" }), 'x');
        return fresh.presentation.frames();
    };
    EXPECT_EQ(frames_after_wait(20000), frames_after_wait(2000));
}

TEST_F(ViewerRun, SettingsComeFromRecordOptionsAndEnvironment)
{
    dir.write("A.TXT", "a");
    platform.environment.values["RIPICONS"] = "/ICONS";
    Viewer viewer(platform.services);
    viewer.program_main({ "/@9600", "/z5", "/gi", "/j", "/+y", "A.TXT" });
    const auto& s = viewer.settings();
    EXPECT_EQ(s.baud_divisor, 12);
    EXPECT_EQ(s.sleep_timeout, 5);
    EXPECT_EQ(s.leave_graphics, 1);
    EXPECT_EQ(s.end_wait, -1);
    EXPECT_EQ(s.just_view, 1);
    EXPECT_EQ(s.message_handling, -1);
    EXPECT_EQ(s.icon_dir, "/ICONS\\");
    EXPECT_EQ(s.program_dir, dir / "prog/");
    EXPECT_EQ(s.font_dir, dir / "prog/");
    EXPECT_EQ(viewer.vars_file_name(), "TAVOVARS.DEF");
}

TEST_F(ViewerRun, ConAloneOrWithADisplayOptionEndsWithZero)
{
    EXPECT_EQ(run({ "CON" }), 0);
    EXPECT_EQ(run({ "/p", "CON" }), 0);
}

TEST_F(ViewerRun, IconFilesGetTheirSizeInTheName)
{
    // Width - 1 and height - 1 as little-endian words.
    dir.write("X.ICN", std::string("\x1F\x00\x0F\x00", 4) + std::string(64, '\0'));
    Viewer viewer(platform.services);
    viewer.program_main({ "X.ICN" });
    EXPECT_EQ(viewer.current_file_name(), "X.ICN (32x16)");
}

TEST_F(ViewerRun, ApplicationKeysRunWithoutAShell)
{
    dir.write("A.TXT", "a");
    Viewer viewer(platform.services);
    viewer.program_main({ "A.TXT" });
    viewer.run_app(3, false);
    ASSERT_EQ(platform.launcher.runs.size(), 1u);
    EXPECT_EQ(platform.launcher.runs[0], (std::vector<std::string> { "$$APP3", "A.TXT" }));
    // Replacing needs COMSPEC; without it nothing happens.
    viewer.run_app(3, true);
    EXPECT_TRUE(platform.launcher.replacements.empty());
}

TEST_F(ViewerRun, ApplicationInPlaceOfTheViewerFailsBackToTheViewer)
{
    dir.write("A.TXT", "a");
    platform.environment.values["COMSPEC"] = "/bin/sh";
    Viewer viewer(platform.services);
    viewer.program_main({ "A.TXT" });
    ASSERT_TRUE(viewer.cache().cache_open(tavo::startup::kCacheArenaBytes));
    ASSERT_TRUE(viewer.work_files().av_write("MF1", std::vector<uint8_t> { 1 }));
    bool gone_before_replacing = false;
    platform.launcher.on_replace = [&] { gone_before_replacing = work_files_gone(); };
    viewer.run_app(2, true);
    ASSERT_EQ(platform.launcher.replacements.size(), 1u);
    EXPECT_EQ(
        platform.launcher.replacements[0], (std::vector<std::string> { "/bin/sh", "/c", "$$APP2", "A.TXT" }));
    // The work files went before the attempt; the cache is back after it.
    EXPECT_TRUE(gone_before_replacing);
    EXPECT_TRUE(viewer.cache().is_open());
    EXPECT_TRUE(platform.process.exits.empty());

    // When the cache cannot come back, the run ends with code 1.
    platform.files.refuse_create
        = [](const std::string& name) { return name.find("TAVO$CCH") != std::string::npos; };
    viewer.run_app(2, true);
    EXPECT_EQ(platform.process.exits, (std::vector<int> { 1 }));
    EXPECT_NE(platform.console.out_text.find("Can't initialize the internal cache."), std::string::npos);
    EXPECT_TRUE(work_files_gone()) << "an exit from here runs no destructor";
}

TEST_F(ViewerRun, ResidentCompanionFailureEndsWithZero)
{
    dir.write("A.TXT", "a");
    EXPECT_EQ(run({ "/t", "A.TXT" }), 0);
    ASSERT_EQ(platform.launcher.replacements.size(), 1u);
    EXPECT_EQ(platform.launcher.replacements[0], (std::vector<std::string> { "TAVOTSR", "/TSR" }));
}

// Keeps the first two rows of every text screen shown.
class TextRowsKeeper final : public tavo::platform::Presentation {
public:
    void show_graphics(tavo::platform::GraphicsPixels, const tavo::platform::Palette&) override { }
    void show_text(tavo::platform::TextCells cells, bool) override
    {
        shown.emplace_back(row(cells, 0), row(cells, 1));
    }
    void set_title(const std::string&) override { }
    std::vector<std::pair<std::string, std::string>> shown;

private:
    // The characters of a row, trailing blanks cut.
    static std::string row(tavo::platform::TextCells cells, int r)
    {
        std::string line;
        for (int c = 0; c < 80; ++c)
            line += static_cast<char>(cells[static_cast<size_t>(r * 80 + c)] & 0xFF);
        return line.substr(0, line.find_last_not_of(std::string(" \0", 2)) + 1);
    }
};

// An LF-only file is shown line under line, as its author saw it; with the
// detection off, or with a CR in its text, its bytes are taken as they are.
TEST_F(ViewerRun, UnixTextFilesGetTheirCarriageReturns)
{
    struct Case {
        const char* text;
        bool unix_text;
        std::string row1;
    };
    // The escape sequence lets the text through from the first byte.
    const Case cases[] = {
        { "\x1B[0mAB\nCD\n\x1ASAUCE\r", true, "CD" },
        { "\x1B[0mAB\nCD\n\x1ASAUCE\r", false, "  CD" },
        { "\x1B[0mAB\r\nCD\nEF\r\n", true, "CD" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text + 4) + (c.unix_text ? " detected" : " kept"));
        TempDir fresh_dir;
        fresh_dir.mkdir("prog");
        fresh_dir.write("ART.TXT", c.text);
        CurrentDirectory in_it(fresh_dir.path());
        FakePlatform fresh;
        fresh.process.program = fresh_dir / "prog/tavo";
        TextRowsKeeper screen;
        tavo::platform::PlatformServices services { fresh.clock, fresh.input, fresh.input, fresh.speaker,
            screen, fresh.files, fresh.launcher, fresh.environment, fresh.console, fresh.process };
        ViewerOptions options;
        options.unix_text = c.unix_text;
        Viewer viewer(services, options);
        viewer.program_main({ "/r", "ART.TXT" }); // RIP off: the text screen
        const std::pair<std::string, std::string> expected { "AB", c.row1 };
        EXPECT_NE(std::find(screen.shown.begin(), screen.shown.end(), expected), screen.shown.end());
    }
}

TEST_F(ViewerRun, PngIsWrittenWhenTheStreamEnds)
{
    dir.write("CITY.RIP", "Hello");
    dir.mkdir("out");
    ViewerOptions options;
    options.png_dir = dir / "out";
    run({ "CITY.RIP" }, options);
    const std::string png = dir.read("out/CITY.RIP.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// An idle viewer hands the front end a picture only when it changed: a
// still screen is not shown again however long the end-of-file wait, while
// a blinking cursor is shown at each of its turns.
TEST_F(ViewerRun, WaitingShowsOnlyChangedScreens)
{
    // An 8 x 8 icon: no cursor over it.
    dir.write("DOT.ICN", std::string("\x07\x00\x07\x00", 4) + std::string(32, '\x0F'));
    dir.write("LINE.RIP", "!|L00000A0A|#|#|#\r\n");
    dir.write("HELLO.TXT", "Hello");
    struct Case {
        std::vector<std::string> args;
        int ticks_per_turn; // 0 for a still screen
    };
    const Case cases[] = {
        { { "DOT.ICN" }, 0 }, // still
        { { "LINE.RIP" }, 2 }, // the graphics text cursor
        { { "/r", "HELLO.TXT" }, 5 }, // the hardware cursor of text mode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto frames_after_wait = [&](int wait_ms) {
            FakePlatform fresh("{wait:" + std::to_string(wait_ms) + "}x");
            fresh.process.program = dir / "prog/tavo";
            Viewer viewer(fresh.services);
            EXPECT_EQ(viewer.program_main(c.args), 'x');
            return fresh.presentation.frames();
        };
        const int extra_frames = frames_after_wait(20000) - frames_after_wait(2000);
        if (c.ticks_per_turn == 0) {
            EXPECT_EQ(extra_frames, 0);
        } else {
            const double turns = 18.0 * tavo::platform::kTicksPerSecond / c.ticks_per_turn;
            EXPECT_NEAR(extra_frames, turns, 3);
        }
    }
}

// A keyboard nobody types on; after a long while it gives up with ESC, so
// that a wait the time limit fails to end shows as a failure, not a hang.
class UnansweredKeyboard final : public tavo::platform::Keyboard {
public:
    explicit UnansweredKeyboard(tavo::platform::Clock& clock)
        : m_clock(clock)
    {
    }
    static constexpr uint64_t kGiveUpMs = 100'000;
    bool key_waiting() override { return m_clock.milliseconds() > kGiveUpMs; }
    int read_key() override { return key_waiting() ? 27 : 0; }

private:
    tavo::platform::Clock& m_clock;
};

TEST_F(ViewerRun, MaxSecondsEndsWaitsOutsideTheStreamFileByFile)
{
    dir.write("A.TXT", "a");
    dir.write("B.TXT", "b");
    UnansweredKeyboard keyboard(platform.clock);
    tavo::platform::PlatformServices services { platform.clock, keyboard, platform.input, platform.speaker,
        platform.presentation, platform.files, platform.launcher, platform.environment, platform.console,
        platform.process };
    ViewerOptions options;
    options.report = true;
    options.max_seconds = 5;
    options.max_seconds_for_waits = true;
    Viewer viewer(services, options);
    viewer.program_main({ "A.TXT", "B.TXT" });
    // A's end-of-file wait is cut at its limit, B still plays, and its own
    // wait is cut in turn.
    EXPECT_NE(platform.console.err_text.find("A.TXT 1 bytes"), std::string::npos)
        << platform.console.err_text;
    EXPECT_NE(platform.console.err_text.find("B.TXT 1 bytes"), std::string::npos)
        << platform.console.err_text;
    // Each wait ends at the first idle pass past its limit, within a tick.
    EXPECT_NEAR(static_cast<double>(platform.clock.milliseconds()), 10'000, 300);

    // Without the headless setting the limit is left to the stream.
    FakePlatform window_like;
    window_like.process.program = dir / "prog/tavo";
    UnansweredKeyboard patient(window_like.clock);
    tavo::platform::PlatformServices window_services { window_like.clock, patient, window_like.input,
        window_like.speaker, window_like.presentation, window_like.files, window_like.launcher,
        window_like.environment, window_like.console, window_like.process };
    options.max_seconds_for_waits = false;
    Viewer window_viewer(window_services, options);
    EXPECT_EQ(window_viewer.program_main({ "A.TXT" }), 27);
    EXPECT_GT(window_like.clock.milliseconds(), UnansweredKeyboard::kGiveUpMs);
}

} // namespace
