// The committed help-and-demo script (data/help/HELP.RIP, the archive's first
// record) played through the real byte dispatcher: every RIP command must
// reach the interpreter exactly as written, whatever the "@" filter and the
// anti-stripping option do, and the screen must hold what the help promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/dispatcher_recorder.h"

namespace {

namespace fs = std::filesystem;
using tavo::terminal::DispatcherSinks;
using tavo::terminal::testing::DispatcherRig;
using tavo::terminal::testing::Options;

std::string help_script()
{
    const fs::path path = fs::path(__FILE__).parent_path() / ".." / ".." / "data" / "help" / "HELP.RIP";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The RIP commands of the script read straight from its lines: every line
// that begins with "!" holds commands after each "|". The script escapes
// nothing, so a plain split is exact.
std::vector<std::string> commands_in_lines(const std::string& script)
{
    std::vector<std::string> commands;
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find("\r\n", at);
        if (end == std::string::npos)
            end = script.size();
        const std::string line = script.substr(at, end - at);
        if (!line.empty() && line[0] == '!') {
            size_t bar = line.find('|');
            while (bar != std::string::npos) {
                const size_t next = line.find('|', bar + 1);
                commands.push_back(line.substr(bar + 1, next == std::string::npos ? next : next - bar - 1));
                bar = next;
            }
        }
        at = end + 2;
    }
    return commands;
}

class Catcher final : public tavo::terminal::RipInterpreter, public tavo::terminal::PauseHandler {
public:
    void rip_execute(std::string_view command) override { rip.emplace_back(command); }
    void play_directive(std::string_view argument) override { plays.emplace_back(argument); }
    std::vector<std::string> rip;
    std::vector<std::string> plays;
};

struct Played {
    std::vector<std::string> rip;
    std::vector<std::string> plays;
    std::string log;
};

Played play(const std::string& script, const Options& options)
{
    DispatcherRig rig(options);
    rig.recorder.variables["CLS"] = ""; // an action: it leaves no text
    Catcher catcher;
    DispatcherSinks sinks = rig.recorder.sinks();
    sinks.rip = &catcher;
    sinks.pauses = &catcher;
    rig.dispatcher.connect(sinks);
    // As the stream pump does: the first Ctrl-Z ends the stream with a NUL.
    rig.feed(script.substr(0, script.find('\x1a')));
    rig.dispatcher.stream_feed_byte(0);
    return { catcher.rip, catcher.plays, rig.recorder.log() };
}

size_t count(const std::vector<std::string>& list, const std::string& item)
{
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

bool has_command_containing(const std::vector<std::string>& commands, const std::string& part)
{
    return std::any_of(commands.begin(), commands.end(),
        [&](const std::string& c) { return c.find(part) != std::string::npos; });
}

TEST(HelpScript, EndsWithCtrlZAndHasNoEarlierOne)
{
    const std::string script = help_script();
    ASSERT_GT(script.size(), 1000u);
    const size_t first = script.find('\x1a');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(script.find_first_not_of('\x1a', first), std::string::npos);
}

TEST(HelpScript, EveryRipCommandArrivesAsWritten)
{
    const std::string script = help_script();
    const auto expected = commands_in_lines(script);
    struct Case {
        const char* what;
        Options options;
    };
    Options handling;
    handling.message_handling = -1;
    Options stripping;
    stripping.message_handling = -1;
    stripping.anti_stripping = 1;
    const Case cases[] = { { "plain", Options {} }, { "message handling", handling },
        { "message handling and anti-stripping", stripping } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Played played = play(script, c.options);
        EXPECT_EQ(played.rip, expected);
        EXPECT_EQ(played.plays,
            (std::vector<std::string> {
                "/PAUSE:3", "/PAUSE:1", "/PAUSE:1", "/PAUSE:1", "/PAUSE:1", "/PAUSE:1" }));
    }
}

TEST(HelpScript, StreamCodesAreTheOnlyVariablesTheFilterSees)
{
    Options handling;
    handling.message_handling = -1;
    const Played played = play(help_script(), handling);
    // The demo's PCBoard screen clears itself with @CLS@; nothing in the RIP
    // lines may be taken for a stream code.
    std::vector<std::string> names;
    for (size_t at = played.log.find("var("); at != std::string::npos; at = played.log.find("var(", at + 1))
        names.push_back(played.log.substr(at, played.log.find(')', at) - at + 1));
    EXPECT_EQ(names, std::vector<std::string> { "var(CLS,0,@)" });
    EXPECT_NE(played.log.find("attr(1E)"), std::string::npos); // @X1E
    EXPECT_NE(played.log.find("\"  Yellow on blue \""), std::string::npos);
}

TEST(HelpScript, HelpScreenShowsWhatTheHelpPromises)
{
    const auto commands = commands_in_lines(help_script());
    const auto help_end = std::find(commands.begin(), commands.end(), "#");
    ASSERT_NE(help_end, commands.end());
    const std::vector<std::string> help(commands.begin(), help_end);
    // Three end-of-scene commands close the help scene.
    ASSERT_GE(commands.end() - help_end, 3);
    EXPECT_EQ(help_end[1], "#");
    EXPECT_EQ(help_end[2], "#");

    EXPECT_EQ(help.front(), "*");
    EXPECT_EQ(count(help,
                  "1\x1b"
                  "0000$COFF$"),
        1u);
    EXPECT_TRUE(has_command_containing(help, "TAVO $TAVO_VERSION$"));
    size_t subtitles = 0;
    for (const auto& c : help)
        subtitles += c.find("RIPscrip 1.54 protocol emulator") != std::string::npos;
    EXPECT_GE(subtitles, 3u);
    EXPECT_TRUE(has_command_containing(help, "Options and configuration status"));

    struct Line {
        const char* option;
        const char* words;
        const char* variable; // empty when the option has none
    };
    const Line lines[] = {
        { "/?", "this help screen", "" },
        { "/w", "write new options to the configuration file", "" },
        { "/g", "leave graphics on screen (/gi unconditionally, /gw)", "" },
        { "/@", "simulate a baud rate from 50 to 115200", "" },
        { "/f", "font files path", "$TAVOOPT_F$" },
        { "/i", "icon files path", "$TAVOOPT_I$" },
        { "/#", "offline RIP anti-stripping", "$TAVOOPT_O$" },
        { "/a", "ANSI emulation", "$TAVOOPT_A$" },
        { "/r", "RIP emulation, off for text-only", "$TAVOOPT_R$" },
        { "/b", "abort keys enabled", "$TAVOOPT_B$" },
        { "/p", "show picture caption or file name", "$TAVOOPT_P$" },
        { "/s", "RIP sounds and ANSI music", "$TAVOOPT_S$" },
        { "/n", "disable mouse", "$TAVOOPT_N$" },
        { "/z", "sleep timeout in seconds", "$TAVOOPT_H$" },
        { "/x", "ANSI/TTY text suppression", "$TAVOOPT_X$" },
        { "/j", "just view files, do not use the keyboard", "$TAVOOPT_J$" },
        { "/+", "pause at screenfuls", "$TAVOOPT_Z$" },
        { "/m", "message handling", "$TAVOOPT_M$" },
    };
    // The three texts of a line are drawn in this order, one command each.
    auto text_of = [](const std::string& c) { return c[0] == 'T' ? c.substr(1) : c.substr(5); };
    std::vector<std::string> texts;
    for (const auto& c : help)
        if ((c[0] == '@' && c.size() > 5) || c[0] == 'T')
            texts.push_back(text_of(c));
    for (const auto& line : lines) {
        SCOPED_TRACE(line.option);
        const auto at = std::find(texts.begin(), texts.end(), line.option);
        ASSERT_NE(at, texts.end());
        ASSERT_LT(at + 1, texts.end());
        EXPECT_EQ(at[1], line.words);
        if (*line.variable) {
            ASSERT_LT(at + 2, texts.end());
            EXPECT_EQ(at[2], line.variable);
        }
    }
    for (const char* quick : { "ripm", "ansm", "back", "rip+", "ansi", "net", "show" })
        EXPECT_TRUE(has_command_containing(help, quick)) << quick;

    // Clickable regions whose host texts state the compatibility, the
    // configuration-write result and the build stamp.
    std::vector<std::string> host_texts;
    for (const auto& c : help)
        if (c.rfind("1U", 0) == 0)
            host_texts.push_back(c.substr(c.rfind("<>") + 2));
    ASSERT_EQ(host_texts.size(), 3u);
    EXPECT_NE(host_texts[0].find("RIPscrip 1.54"), std::string::npos);
    EXPECT_EQ(host_texts[1], "$TAVOOPT_W$");
    EXPECT_NE(host_texts[2].find("$TAVO_COMPILE$"), std::string::npos);
    EXPECT_TRUE(has_command_containing(help, "1B")); // their style is clickable
}

TEST(HelpScript, DemoFollowsTheCutNoticeWithItsScreens)
{
    const std::string script = help_script();
    const size_t help_end = script.find("|#|#|#");
    const size_t notice = script.find("cut the program file", help_end);
    const size_t pause3 = script.find("@PLAY(/PAUSE:3)", help_end);
    const size_t demo = script.find("demo", pause3);
    ASSERT_NE(notice, std::string::npos);
    EXPECT_LT(notice, pause3);
    EXPECT_NE(demo, std::string::npos);
    // RIP drawings, an ANSI screen in block characters, a PCBoard screen
    // with @X codes and @CLS@, and a closing RIP scene, in that order.
    const size_t drawings = script.find("!|*", pause3);
    const size_t ansi = script.find("\x1b[2J", drawings);
    const size_t blocks = script.find('\xdb', ansi);
    const size_t pcboard = script.find("@CLS@", ansi);
    const size_t colour_code = script.find("@X1F", pcboard);
    const size_t closing = script.find("!|*", pcboard);
    for (size_t at : { drawings, ansi, blocks, pcboard, colour_code, closing })
        EXPECT_NE(at, std::string::npos);
    EXPECT_LT(drawings, ansi);
    EXPECT_LT(ansi, pcboard);
    EXPECT_LT(pcboard, closing);
    EXPECT_NE(script.find("|#|#|#", closing), std::string::npos);
}

} // namespace
