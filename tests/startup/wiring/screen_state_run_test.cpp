// Screen state end to end: the text variables reach the saved screens, the
// clipboard and the mouse regions; the DOS text screen comes back after
// graphics with its cursor; no work file outlives the run, however it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "startup/fake_platform.h"
#include "startup/viewer.h"
#include "startup/wiring/png_reading.h"

namespace {

using tavo::testing::FakePlatform;
using tavo::testing::ScreenPng;

// Ctrl-Break pressed once the virtual clock reaches a time.
class BreakAt final : public tavo::platform::Process {
public:
    BreakAt(tavo::platform::Clock& clock, uint64_t at_ms, std::string program)
        : m_clock(clock)
        , m_at_ms(at_ms)
        , m_program(std::move(program))
    {
    }
    bool break_requested() override
    {
        if (m_pressed || m_clock.milliseconds() < m_at_ms)
            return false;
        m_pressed = true;
        return true;
    }
    void end_after_break() override { ++breaks_ended; }
    void exit_now(int) override { }
    std::string program_file() override { return m_program; }
    int breaks_ended = 0;

private:
    tavo::platform::Clock& m_clock;
    uint64_t m_at_ms;
    std::string m_program;
    bool m_pressed = false;
};

// A run in a temporary directory that is also the current one: the program
// in prog/, icons in icons/, the run's private work directory made in run/.
class ScreenStateRun : public ::testing::Test {
protected:
    ScreenStateRun()
        : cwd(dir.path())
    {
        for (const char* name : { "prog", "icons", "run", "out" })
            dir.mkdir(name);
    }

    void prepare(FakePlatform& platform) const
    {
        platform.process.program = dir / "prog/tavo";
        platform.environment.values["TMPDIR"] = dir / "run";
        platform.environment.values["RIPICONS"] = dir / "icons";
    }
    tavo::startup::ViewerOptions options() const
    {
        tavo::startup::ViewerOptions o;
        o.png_dir = dir / "out";
        o.headless = true;
        return o;
    }
    ScreenPng play(const std::string& name, const std::string& bytes)
    {
        dir.write(name, bytes);
        FakePlatform platform;
        prepare(platform);
        tavo::startup::Viewer viewer(platform.services, options());
        viewer.program_main({ name });
        auto png = tavo::testing::read_screen_png(dir / ("out/" + name + ".png"));
        EXPECT_TRUE(png && png->pixels.size() == 640u * 350u) << name;
        return png ? *png : ScreenPng {};
    }

    // Work files anywhere a run could have put them: its private directory's
    // parent, the current, program and icon directories.
    std::vector<std::string> work_files_left() const
    {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("TAVO$", 0) == 0 || entry.path().parent_path() == dir / "run")
                left.push_back(entry.path().string());
        }
        return left;
    }

    tavo::testing::TempDir dir;
    tavo::testing::CurrentDirectory cwd;
};

// A scene with a palette change and a viewport, drawn in colours 4 and 14.
const std::string kScene = "!|a0114|v0A0A6464|S0104|B00000A0A|c0E|L00001E1E";
// Covers it: another palette, the whole screen as viewport, a bar of 2.
const std::string kCover = "!|a0100|v0000HR9P|S0102|B0000HR9P";

TEST_F(ScreenStateRun, SavedScreensComeBackWithPaletteAndViewportThroughTheTextVariables)
{
    const ScreenPng plain = play("PLAIN.RIP", kScene + "|L00050A05\r\n");
    for (const std::string slot : { "", "5" }) {
        SCOPED_TRACE("slot '" + slot + "'");
        // The line after the restore is drawn through the saved viewport.
        const ScreenPng restored = play("SAVED" + slot + ".RIP",
            kScene + "\r\n@SAVE" + slot + "@" + kCover + "\r\n@RESTORE" + slot + "@!|L00050A05\r\n");
        EXPECT_TRUE(restored.pixels == plain.pixels);
        ASSERT_EQ(restored.palette.size(), plain.palette.size());
        for (size_t i = 0; i < plain.palette.size(); ++i) {
            const png_color a = restored.palette[i];
            const png_color b = plain.palette[i];
            EXPECT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << "palette entry " << i;
        }
        const ScreenPng covered
            = play("COVER" + slot + ".RIP", kScene + "\r\n@SAVE" + slot + "@" + kCover + "\r\n");
        EXPECT_FALSE(covered.pixels == plain.pixels);
    }
    // A slot restores only its own save.
    const ScreenPng other = play("OTHER.RIP", kScene + "\r\n@SAVE5@" + kCover + "\r\n@RESTORE4@\r\n");
    EXPECT_FALSE(other.pixels == plain.pixels);
}

TEST_F(ScreenStateRun, SavedClipboardIsLoadedAndPastedThroughTheTextVariables)
{
    const std::string picture = "!|S0104|B00001414|c0E|L00001414";
    const ScreenPng plain = play("PICTURE.RIP", picture + "\r\n");
    const ScreenPng pasted = play(
        "PASTED.RIP", picture + "|1C000014140\r\n@SCB@!|S0100|B0000HR9P|1C000001010\r\n@RCB@@PCB@\r\n");
    EXPECT_TRUE(pasted.pixels == plain.pixels);
    const ScreenPng erased = play("ERASED.RIP", picture + "|1C000014140\r\n@SCB@!|S0100|B0000HR9P\r\n");
    EXPECT_FALSE(erased.pixels == plain.pixels);
}

// Every kind of work file made, then the run ends: by itself, or by
// Ctrl-Break in the middle of a slow file.
TEST_F(ScreenStateRun, NoWorkFileOutlivesTheRun)
{
    const std::string every_tag = "!|1M000A0A14141000000FIELD"
                                  "|S0104|B00001414|1C000014140"
                                  "\r\n@SAVE@@SAVE5@@SMF@@SCB@@STW@@SAVEALL@\r\n"
        + std::string(3000, 'x');
    dir.write("EVERY.RIP", every_tag);
    for (const bool broken : { false, true }) {
        SCOPED_TRACE(broken ? "Ctrl-Break" : "to the end");
        FakePlatform platform;
        prepare(platform);
        BreakAt breaker(platform.clock, broken ? 2'000 : UINT64_MAX, dir / "prog/tavo");
        tavo::platform::PlatformServices services { platform.clock, platform.input, platform.input,
            platform.speaker, platform.presentation, platform.files, platform.launcher, platform.environment,
            platform.console, breaker };
        std::vector<std::string> made;
        platform.files.refuse_create = [&made](const std::string& path) {
            const std::string name = path.substr(path.find_last_of("/\\") + 1);
            if (name.rfind("TAVO$", 0) == 0)
                made.push_back(name);
            return false;
        };
        {
            tavo::startup::Viewer viewer(services, options());
            viewer.program_main({ "/@9600", "EVERY.RIP" });
        }
        EXPECT_EQ(breaker.breaks_ended, broken ? 1 : 0);
        for (const char* name :
            { "TAVO$TBF.$AV", "TAVO$VP.$AV", "TAVO$PL.$AV", "TAVO$GR.$AV", "TAVO$GR5.$AV", "TAVO$MFF.$AV",
                "TAVO$44.$AV", "TAVO$EDF.$AV", "TAVO$CSZ.$AV", "TAVO$CLP.$AV", "TAVO$TXT.$AV" })
            EXPECT_NE(std::find(made.begin(), made.end(), name), made.end()) << name << " was made";
        EXPECT_EQ(work_files_left(), std::vector<std::string> {});
    }
}

std::string text_at(const tavo::graphics::TextScreen& screen, int col, int row, int length)
{
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(screen.character(col + i, row));
    return text;
}

// The DOS screen the viewer was started from comes back when it ends, under
// its banner, with the cursor where it was; what the viewer wrote in text
// mode before graphics began does not.
TEST_F(ScreenStateRun, TheDosScreenComesBackAfterGraphicsWithItsCursor)
{
    dir.write("NOTE.TXT", std::string(11, '\n') + "written in text mode\r\n");
    // RIP switched on by the file itself, so graphics start in the middle
    // of the run.
    dir.write("SCENE.RIP", "\x1b[2!\r\n!|c0F|L00001010\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        { "graphics from the start", { "SCENE.RIP" } },
        { "text mode first", { "/r0", "NOTE.TXT", "SCENE.RIP" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform platform;
        prepare(platform);
        tavo::startup::Viewer viewer(platform.services, options());
        auto& display = viewer.subsystems().display();
        const std::string prompt = "C:\\BBS>tavo";
        for (size_t i = 0; i < prompt.size(); ++i)
            display.text_screen().set_cell(static_cast<int>(i), 9, static_cast<uint8_t>(prompt[i]), 7);
        display.text_window().textwin_goto(1, 11);

        viewer.program_main(c.args);

        EXPECT_FALSE(viewer.display_state().graphics_active);
        const auto& screen = display.text_screen();
        EXPECT_EQ(text_at(screen, 0, 9, static_cast<int>(prompt.size())), prompt);
        EXPECT_EQ(text_at(screen, 0, 0, 4), "    ");
        EXPECT_EQ(text_at(screen, 0, 1, 4), "TAVO") << "the banner";
        EXPECT_EQ(text_at(screen, 0, 11, 7), std::string(7, '\0')) << "nothing the viewer wrote";
        EXPECT_EQ(display.text_window().state().cursor_col, 0);
        EXPECT_EQ(display.text_window().state().cursor_row, 10);
    }
}

} // namespace
