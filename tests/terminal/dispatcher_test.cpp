// The byte dispatcher, bytes in and the log of what it did out. Every case of
// the table is also run cut at each byte, with the internal cache pushed
// around between the two halves the way other parts use it between bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/dispatcher_recorder.h"

namespace tavo::terminal::testing {
namespace {

    using namespace std::string_literals;

    // One table row: the input bytes, the expected Recorder log, and the settings the rig starts
    // with.
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
        // Defaults: message handling and anti-stripping off, RIP and ANSI on.
        Options options {};
    };

    // Settings variants; members that are not named keep the Options defaults, so kRipOff still
    // has ANSI on.
    constexpr Options kMessages { .message_handling = -1 };
    constexpr Options kStripping { .anti_stripping = 1 };
    constexpr Options kMessagesStripping { .message_handling = -1, .anti_stripping = 1 };
    constexpr Options kRipOff { .rip_enabled = 0 };
    constexpr Options kAnsiOff { .ansi_enabled = 0 };

    // Variables every case can use: "A" expands to a text containing itself, "EMPTY" expands to
    // nothing, and the 16-character name sits at the length the 17-character case goes past.
    void define_variables(Recorder& recorder)
    {
        recorder.variables = {
            { "USERNAME", "Ann" },
            { "ABCDEFGHIJKLMNOP", "v" },
            { "A", "<@A@>" }, // refers to itself
            { "V", "@X1Eok" },
            { "EMPTY", "" },
        };
    }

    // Built once on first use and shared by both table tests; each expected string is a Recorder
    // log, with text runs in quotes and other calls by name.
    const std::vector<Case>& cases()
    {
        static const std::vector<Case> table = {
            // RIP lines
            { "text then a RIP line", "abc\r\n!|L00001010\r\n", R"x("abc\r\n" rip(L00001010))x" },
            { "bang without bar is text after a line feed", "!x\r\n", R"x("\n!x\r\n")x" },
            { "two commands, the second continued", "!|c0F|L0000\\\r\n1010\r\n", "rip(c0F) rip(L00001010)" },
            { "escaped bar is stored bare", "!|Ta\\|b\r", "rip(Ta|b)" },
            { "escaped n keeps its backslash", "!|Ta\\nb\r", R"x(rip(Ta\\nb))x" },
            { "escaped ampersand ends a command", "!|Ta\\&c0F\r", "rip(Ta) rip(c0F)" },
            { "escaped bang and backslash are stored bare", "!|T\\!\\\\x\r", R"x(rip(T!\\x))x" },
            { "bare ampersand belongs to the command", "!|T&x\r", "rip(T&x)" },
            { "line feed inside a command is dropped", "!|Tab\ncd\r", "rip(Tabcd)" },
            { "interpunct dropped with message handling", "!|T\xFAx\r", "rip(Tx)", kMessages },
            { "interpunct kept without message handling", "!|T\xFAx\r", R"x(rip(T\xFAx))x" },
            { "CR after a bar ends with an empty command", "!|c0F|\r\nx", R"x(rip(c0F) rip() "x")x" },
            { "ESC right after a RIP line is dropped", "!|c0F\r\x1b[1m", R"x(rip(c0F) "[1m")x" },
            { "RIP line after a text line", "x\n!|c0F\r", R"x("x\n" rip(c0F))x" },
            { "bang in mid-line is text", "x!|c0F\r", R"x("x!|c0F\r")x" },
            { "RIP off: a RIP line is text", "!|c0F\r\n", R"x("!|c0F\r\n")x", kRipOff },
            { "space at line start with anti-stripping", " !|c0F\r", R"x(" " rip(c0F))x", kStripping },
            { "space at line start without", " !|c0F\r", R"x(" !|c0F\r")x" },

            // Ctrl-A and Ctrl-B
            { "Ctrl-A bar starts a command mid-line", "abc\x01|1K\rdef", R"x("abc" rip(1K) "def")x" },
            { "Ctrl-A x is text", "ab\x01x", R"x("ab\x01x")x" },
            { "Ctrl-B x at line start is text", "\x02x", R"x("\x02x")x" },
            { "Ctrl-A Ctrl-A bar", "a\x01\x01|1K\r", R"x("a\x01" rip(1K))x" },
            { "Ctrl-A with RIP off is text", "\x01|x", R"x("\x01|x")x", kRipOff },
            { "Ctrl-A inside a command is stored", "!|T\x01x\r", R"x(rip(T\x01x))x" },
            { "Ctrl-A breaking escape parameters", "\x1b[1\x01x", R"x("\e[1\x01x")x" },

            // Escape sequences
            { "escape at line start keeps the line start", "\x1b[1;33m!|c0F\r\n", "ansi(1;33m) rip(c0F)" },
            { "escape in mid-line does not", "x\x1b[1;33m!|c0F\r\n", R"x("x" ansi(1;33m) "!|c0F\r\n")x" },
            { "control byte gives the parameters back", "\x1b[12;3\x07z", R"x("\e[12;3\x07z")x" },
            { "any introducer gives back as [", "\x1b]12\x07", R"x("\e[12\x07")x" },
            { "ESC inside parameters starts afresh", "\x1b[1\x1b[2m", R"x("\e[1" ansi(2m))x" },
            { "other finals", "\x1b[!\x1b[5@\x1b[|\x1b[&", "ansi(!) ansi(5@) ansi(|) ansi(&)" },
            { "ESC D is a line feed",
                "\x1b"
                "Dx",
                R"x("\nx")x" },
            { "ESC E is a line feed and CR",
                "\x1b"
                "Ex",
                R"x("\n\rx")x" },
            { "ESC H, M, c",
                "\x1bH\x1bM\x1b"
                "c",
                "tab_set reverse_index attr(07) tab_stops(-1)" },
            { "ESC 7, 8, Z",
                "\x1b"
                "7\x1b"
                "8\x1bZ",
                "ansi_string(s) ansi_string(u) ansi_string(c)" },
            { "ESC and an unknown byte", "\x1bqx", R"x("\eqx")x" },
            { "grave accent and interpunct leads", "`[1m\xFA[2m", "ansi(1m) ansi(2m)" },
            { "grave accent lead given back", "`q", R"x("`q")x" },
            { "ANSI off: ESC is text", "\x1b[1m`", R"x("\e[1m`")x", kAnsiOff },

            // Colour codes and "@PLAY("
            { "@X1E", "@X1E", "attr(1E)" },
            { "@Xg1 is text", "@Xg1", R"x("@Xg1")x" },
            { "lower-case digit is text", "@X1e", R"x("@X1e")x" },
            { "@X00 saves, @XFF restores", "@X1E@X00@X4F@XFF", "attr(1E) attr(4F) attr(1E)" },
            { "@ without a code", "a@b", R"x("a@b")x" },
            { "@P then a code", "@P@X1E", R"x("@P" attr(1E))x" },
            { "@PLAY pause", "@PLAY(/PAUSE:3)x", R"x(play(/PAUSE:3) "x")x" },
            { "@PLAY empty", "@PLAY()", "play()" },
            { "@PLAx is text", "@PLAx", R"x("@PLAx")x" },
            { "@PLAY is case-sensitive", "@Play(", R"x("@Play(")x" },
            { "#PLAY with anti-stripping", "#PLAY(/HOLD)", "play(/HOLD)", kStripping },
            { "# is text without anti-stripping", "#PLAY(/HOLD)", R"x("#PLAY(/HOLD)")x" },
            { "#X1E with anti-stripping", "#X1E", "attr(1E)", kStripping },
            { "#&[ opens a sequence", "#&[1m", "ansi(1m)", kStripping },
            { "#&[ given back shows its lead", "#&[1\x07", R"x("&[1\x07")x", kStripping },
            { "@&[ opens a sequence in mid-line", "x@&[1m", R"x("x" ansi(1m))x", kStripping },
            { "@& is text without anti-stripping", "x@&[1m", R"x("x@&[1m")x" },

            // The "@" filter
            { "Wildcat code", "@1E@", "attr(1E)", kMessages },
            { "Wildcat code without message handling", "@1E@", R"x("@1E")x" },
            { "PCBoard code through the filter", "@X1E", "attr(1E)", kMessages },
            { "variable", "Hi @USERNAME@!", R"x("Hi " var(USERNAME,0,@) "Ann!")x", kMessages },
            { "variable without message handling", "Hi @USERNAME@!", R"x("Hi @USERNAME@!")x" },
            { "lower case ends a reference", "@ab@x", R"x("@ab@x")x", kMessages },
            { "16-character name", "@ABCDEFGHIJKLMNOP@", R"x(var(ABCDEFGHIJKLMNOP,0,@) "v")x", kMessages },
            { "17-character name", "@ABCDEFGHIJKLMNOPQ@\0"s, R"x("@ABCDEFGHIJKLMNOPQ@\x00")x", kMessages },
            { "expansions nest two deep", "@A@", R"x(var(A,0,@) "<" var(A,0,@) "<@A@>>")x", kMessages },
            { "expansion starting with a code", "@V@", R"x(var(V,0,@) attr(1E) "ok")x", kMessages },
            { "empty expansion", "a@EMPTY@b", R"x("a" var(EMPTY,0,@) "b")x", kMessages },
            { "undefined name comes back as written", "@NAME@ x", R"x(var(NAME,0,@) "@NAME@ x")x",
                kMessages },
            { "# lead with anti-stripping", "#USERNAME@", R"x(var(USERNAME,0,#) "Ann")x",
                kMessagesStripping },

            // Tear lines
            { "tear line hides until a colour code", "--- hidden\r\n@X1Evisible", R"x(attr(1E) "visible")x",
                kMessages },
            { "tear line then a RIP line", "--- \n!|c0F\r", "rip(c0F)", kMessages },
            { "tear line ended by a control byte", "---\rx", "", kMessages },
            { "two dashes and a space", "-- x", R"x("-- x")x", kMessages },
            { "three dashes and a letter", "---x", R"x("---x")x", kMessages },
            { "one dash", "-x", R"x("-x")x", kMessages },
            { "tear line needs message handling", "--- x", R"x("--- x")x" },

            // Ctrl-E
            { "Ctrl-E CR at line start", "\x05\r", "more" },
            { "Ctrl-E x", "\x05x", R"x("\x05x")x" },
            { "Ctrl-E in mid-line", "a\x05\r", R"x("a\x05\r")x" },
            { "Ctrl-E with ANSI off", "\x05\r", R"x("\x05\r")x", kAnsiOff },
            { "Ctrl-E CR shows hidden text again", "--- \x05\rx", R"x(more "x")x", kMessages },

            // Music strings
            { "music ended by Ctrl-N", "\x1b[MT120O4CDE\x0e", "ansi(M) music(T120O4CDE)" },
            { "music ended by ESC", "\x1b[MCDE\x1b[1m", "ansi(M) music(CDE) ansi(1m)" },
            { "music ended by [", "\x1b[MCDE[x", R"x(ansi(M) music(CDE) "[x")x" },
            { "music ended by grave accent", "\x1b[MCDE`[1m", "ansi(M) music(CDE) ansi(1m)" },
            { "music ended by interpunct", "\x1b[MCDE\xFA[1m", "ansi(M) music(CDE) ansi(1m)" },
            { "music ended by CR", "\x1b[MCDE\r\nx", R"x(ansi(M) music(CDE) "x")x" },
            { "music ended by a high byte", "\x1b[MCDE\x80x", R"x(ansi(M) music(CDE) "x")x" },
            { "music ended by NUL", "\x1b[MCDE\0"s, "ansi(M) music(CDE)" },
            { "DEL belongs to the music",
                "\x1b[MC\x7F"
                "D\x0e",
                R"x(ansi(M) music(C\x7FD))x" },

            // The NUL that ends a stream, in each state
            { "NUL in escape parameters", "\x1b[12\0"s, R"x("\e[12\x00")x" },
            { "NUL after ESC", "\x1b\0"s, R"x("\e\x00")x" },
            { "NUL after @PL", "@PL\0"s, R"x("@PL\x00")x" },
            { "NUL after @X1", "@X1\0"s, R"x("@X1\x00")x" },
            { "NUL after @X", "@X\0"s, R"x("@X\x00")x" },
            { "NUL in a tear line", "--\0"s, R"x("--\x00")x", kMessages },
            { "NUL after Ctrl-E", "\x05\0"s, R"x("\x05\x00")x" },
            { "NUL in a reference", "@NAM\0"s, R"x("@NAM\x00")x", kMessages },
            { "NUL after Ctrl-A", "a\x01\0"s, R"x("a\x01\x00")x" },
            { "NUL at line start", "\0"s, "" },
            { "NUL after a bang", "!\0"s, R"x("\n!\x00")x" },
            { "NUL inside a RIP command", "!|c0\0"s, "" },
            { "NUL in an @PLAY argument", "@PLAY(/P\0"s, "" },
        };
        return table;
    }

    // Runs one case on a fresh rig: split 0 feeds the input whole; otherwise the first split bytes
    // go in, the cache is disturbed, and the rest follows. E.g. "@X1E" at split 2 feeds "@X",
    // moves the cache, then feeds "1E".
    std::string run_case(const Case& c, std::size_t split)
    {
        DispatcherRig rig(c.options);
        define_variables(rig.recorder);
        const std::string_view input(c.input);
        rig.feed(input.substr(0, split));
        // With nothing fed there is no dispatcher state at stake, so split 0 skips the disturbance
        // and gives the plain result.
        if (split > 0) {
            rig.disturb_cache();
        }
        rig.feed(input.substr(split));
        return rig.recorder.log();
    }

    // Every row fed whole; EXPECT_EQ lets every mismatching row report.
    TEST(Dispatcher, Cases)
    {
        for (const Case& c : cases()) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(run_case(c, 0), c.expected);
        }
    }

    // Each row is cut at every inner byte, so a state that loses track of its collected text when
    // the cache moves shows up at the exact cut.
    TEST(Dispatcher, CasesCutAtEveryByteWithTheCacheMovedBetween)
    {
        for (const Case& c : cases()) {
            SCOPED_TRACE(c.name);
            // Cuts run from 1 to size-1, so both halves hold at least one byte; a one-byte input
            // is never cut.
            for (std::size_t split = 1; split < c.input.size(); ++split) {
                SCOPED_TRACE("cut after byte " + std::to_string(split));
                // ASSERT_EQ returns from the test at the first mismatch, so one broken state does
                // not flood the output with every later cut.
                ASSERT_EQ(run_case(c, split), c.expected);
            }
        }
    }

    // Inputs longer than CommandText::kMaxLength: each kind of collected text keeps its first
    // kMaxLength bytes and handles the rest in its own way.
    TEST(Dispatcher, OverlongSequencesRunAsFarAsCollected)
    {
        const std::string a4094(CommandText::kMaxLength, 'a');
        struct Long {
            const char* name;
            std::string input;
            std::string expected;
        };
        // The expected strings take kMaxLength as 4094: of 5000 bytes, the escape and @PLAY rows
        // print the 906 that did not fit as text, the RIP row skips them up to the next bar, and
        // the music row drops them.
        const std::vector<Long> table = {
            { "RIP command: the rest up to the next bar is skipped", "!|" + std::string(5000, 'a') + "|c0F\r",
                "rip(" + a4094 + ") rip(c0F)" },
            { "escape sequence: executed, the rest is text", "\x1b[" + std::string(5000, '1'),
                "ansi(" + std::string(CommandText::kMaxLength, '1') + ") \"" + std::string(5000 - 4094, '1')
                    + "\"" },
            { "@PLAY argument", "@PLAY(" + std::string(5000, 'a') + ")",
                "play(" + a4094 + ") \"" + std::string(5000 - 4094, 'a') + ")\"" },
            { "music string: further notes are dropped", "\x1b[M" + std::string(5000, 'a') + "\x0e",
                "ansi(M) music(" + a4094 + ")" },
        };
        for (const Long& c : table) {
            SCOPED_TRACE(c.name);
            DispatcherRig rig;
            EXPECT_EQ(rig.run_stream(c.input), c.expected);
            // The command-text record never grows past its capacity, however long the input.
            EXPECT_LE(rig.cache_rig.cache.cache_length(storage::kKeyCommandText), CommandText::kMaxCapacity);
        }
    }

    // Escape parameters made of "`[" pairs: each rejection gives back a text
    // that opens the next sequence, a thousand levels deep. Dispatched by
    // recursion this would need a stack frame per level.
    TEST(Dispatcher, GiveBackChainsStayOffTheNativeStack)
    {
        DispatcherRig rig;
        std::string pairs;
        // 1000 pairs make 2000 parameter bytes, well past what one command can collect.
        for (int i = 0; i < 1000; ++i) {
            pairs += "`[";
        }
        // No ansi call appears in the log: each level ends with the text given back, and the
        // output is the input unchanged.
        EXPECT_EQ(rig.run_stream("x\x1b[" + pairs + "\x07"), "\"x\\e[" + pairs + "\\x07\"");
        // The depth stays at exactly 1, the outer feed, across a thousand levels of give-back.
        EXPECT_EQ(rig.dispatcher.peak_entry_depth(), 1);
        EXPECT_LE(rig.dispatcher.peak_pending(), 2 * CommandText::kMaxCapacity);
    }

    TEST(Dispatcher, ImpossibleStateSoundsTheAlarmAndStopsTheShow)
    {
        DispatcherRig rig;
        rig.settings.text_suppressed = 1;
        // 13 and, below, -1 are cast into DispatcherState as values the dispatcher must never
        // hold.
        rig.dispatcher.force_state(static_cast<DispatcherState>(13));
        rig.feed("x");
        // The message shows even though text was suppressed, so suppression is lifted before the
        // message is printed.
        EXPECT_EQ(
            rig.recorder.log(), R"x(alarm window_reset "*** TAVO internal logic error! ***" wait(3000))x");
        EXPECT_EQ(rig.settings.text_suppressed, 0);
        // The byte also raises an abort and leaves the dispatcher in the text state.
        EXPECT_TRUE(rig.run.abort_requested);
        EXPECT_EQ(rig.dispatcher.state(), DispatcherState::text);

        // A value below the range takes the same path.
        rig.dispatcher.force_state(static_cast<DispatcherState>(-1));
        rig.recorder.clear();
        rig.feed("x");
        EXPECT_EQ(
            rig.recorder.log(), R"x(alarm window_reset "*** TAVO internal logic error! ***" wait(3000))x");
    }

    TEST(Dispatcher, PendingGraphicsResetRunsBeforeTheNextByte)
    {
        DispatcherRig rig;
        rig.feed("a");
        // The flag set between bytes makes graphics_start run ahead of "b"; the Recorder clears
        // the flag, so it runs only once.
        rig.display.reset_requested = true;
        rig.feed("b");
        EXPECT_EQ(rig.recorder.log(), R"x("a" graphics_start "b")x");
    }

    TEST(Dispatcher, MusicIsServicedBeforeEveryByte)
    {
        DispatcherRig rig;
        rig.feed("x"); // out of the line start, which passes its byte on
        rig.recorder.music_polls = 0;
        // One poll for each byte of "abc".
        rig.feed("abc");
        EXPECT_EQ(rig.recorder.music_polls, 3);
        // @Xg: "@", "X", "g", then "X" and "g" once more as given-back text.
        rig.feed("@Xg");
        EXPECT_EQ(rig.recorder.music_polls, 3 + 3 + 2);
    }

    TEST(Dispatcher, SuppressedTextAndEscapeSequences)
    {
        struct Suppressed {
            const char* name;
            Options options;
            bool ansi_result;
            std::string expected;
            int16_t suppressed_after;
        };
        // Each row feeds "\x1b[1m" with text suppressed: without message handling the sequence
        // never reaches ansi_execute; with it, an accepted sequence lifts the suppression and a
        // rejected one leaves it in place.
        const std::vector<Suppressed> table = {
            { "without message handling the sequence is dropped", {}, true, "", 1 },
            { "with message handling it runs and shows the text again", kMessages, true, "ansi(1m)", 0 },
            { "a rejected sequence leaves the text hidden", kMessages, false, "ansi(1m)", 1 },
        };
        for (const Suppressed& c : table) {
            SCOPED_TRACE(c.name);
            DispatcherRig rig(c.options);
            rig.settings.text_suppressed = 1;
            rig.recorder.ansi_result = c.ansi_result;
            EXPECT_EQ(rig.run_stream("\x1b[1m"), c.expected);
            EXPECT_EQ(rig.settings.text_suppressed, c.suppressed_after);
        }
    }

    TEST(Dispatcher, ColourCodeWhileSuppressedIsDropped)
    {
        DispatcherRig rig;
        rig.settings.text_suppressed = 1;
        // Nothing is logged, the dispatcher is back in the text state, and suppression stays on.
        EXPECT_EQ(rig.run_stream("@X1E"), "");
        EXPECT_EQ(rig.dispatcher.state(), DispatcherState::text);
        EXPECT_EQ(rig.settings.text_suppressed, 1);
    }

    TEST(Dispatcher, LineStartPutsTheSavedColourBackToSeven)
    {
        DispatcherRig rig;
        rig.feed("@X1E@X00");
        rig.dispatcher.dispatcher_line_start();
        rig.feed("@XFF");
        // @X00 saved 1E, but the line start sets the saved colour to 7, so @XFF restores 07 and
        // not 1E.
        EXPECT_EQ(rig.recorder.log(), "attr(1E) attr(07)");
    }

    // The More prompt prints through the dispatcher in the middle of a
    // sequence; the sequence carries on afterwards as if nothing happened.
    TEST(Dispatcher, SaveAndRestoreAroundTheMorePrompt)
    {
        DispatcherRig rig;
        rig.feed("\x1b[12;3");
        // dispatcher_save(false) keeps the half-read "\x1b[12;3" while the line start and the
        // prompt text change the state; dispatcher_save(true) after the cache disturbance puts it
        // back, so "4m" completes "12;34m".
        rig.dispatcher.dispatcher_save(false);
        rig.dispatcher.dispatcher_line_start();
        rig.dispatcher.dispatch_string("\rMore(Y/n)?");
        rig.disturb_cache();
        rig.dispatcher.dispatcher_save(true);
        rig.feed("4m");
        EXPECT_EQ(rig.recorder.log(), R"x("\rMore(Y/n)?" ansi(12;34m))x");
    }

    TEST(Dispatcher, OutsideRipCommand)
    {
        DispatcherRig rig;
        EXPECT_TRUE(rig.dispatcher.dispatcher_outside_rip_command());
        // Inside the command from "!|c0" until the CR ends it.
        rig.feed("!|c0");
        EXPECT_FALSE(rig.dispatcher.dispatcher_outside_rip_command());
        rig.feed("F\r");
        EXPECT_TRUE(rig.dispatcher.dispatcher_outside_rip_command());
    }

    TEST(Dispatcher, DispatchStringSkipsTheFilter)
    {
        DispatcherRig rig(kMessages);
        // dispatch_string bypasses the message filter: with message handling on, "@1E@" is not
        // taken as a colour code, "x@1E" prints, and the final "@" leaves the dispatcher in
        // code_lead.
        rig.dispatcher.dispatch_string("x@1E@");
        EXPECT_EQ(rig.recorder.log(), R"x("x@1E")x");
        EXPECT_EQ(rig.dispatcher.state(), DispatcherState::code_lead);
    }

    TEST(Dispatcher, RipSwitchedOffUnderACommandGivesItBack)
    {
        DispatcherRig rig;
        rig.feed("!|c0");
        // RIP is switched off while "c0" is being collected: the collected bytes come back as text
        // together with the rest of the line.
        rig.settings.rip_enabled = 0;
        rig.feed("F\r\n!x");
        EXPECT_EQ(rig.recorder.log(), R"x("c0F\r\n!x")x");
        // rip_line reports false once RIP is off.
        EXPECT_FALSE(rig.dispatcher.rip_line());
    }

    // A sink that gives a rejected sequence back through dispatch_string, as
    // the ANSI layer does, re-enters the dispatcher from inside a byte.
    class GivingBackAnsi final : public AnsiExecutor {
    public:
        GivingBackAnsi(Dispatcher& dispatcher, TextOutput& text)
            : m_dispatcher(dispatcher)
            , m_text(text)
        {
        }
        // Rebuilds the introducer from lead_char and "[", re-dispatches at most 80 bytes of the
        // command, and reports failure.
        bool ansi_execute() override
        {
            if (m_dispatcher.lead_char() != 0) {
                m_text.textwin_put_char(m_dispatcher.lead_char());
            }
            m_text.textwin_put_char('[');
            // The std::string copy is taken before cmdbuf_reset, so the text given back is held
            // apart from the command buffer.
            const std::string copy(m_dispatcher.command_text().substr(0, 80));
            m_dispatcher.cmdbuf_reset();
            m_dispatcher.dispatch_string(copy);
            return false;
        }

    private:
        Dispatcher& m_dispatcher;
        TextOutput& m_text;
    };

    TEST(Dispatcher, ReentryFromAGivingBackSink)
    {
        DispatcherRig rig;
        GivingBackAnsi ansi(rig.dispatcher, rig.recorder);
        DispatcherSinks sinks = rig.recorder.sinks();
        sinks.ansi = &ansi;
        // connect replaces the sinks: all stay the Recorder except the ANSI one.
        rig.dispatcher.connect(sinks);
        // The given-back text opens sequences of its own, each rejected again.
        rig.feed("x\x1b[3q`[`[`[q y");
        // Every sequence, the given-back ones included, is rejected and given back, so the log is
        // the whole input as one text run.
        EXPECT_EQ(rig.recorder.log(), R"x("x\e[3q`[`[`[q y")x");
        // Re-entry from the sink still keeps the nesting at 10 entries or fewer.
        EXPECT_LE(rig.dispatcher.peak_entry_depth(), 10);
    }

} // namespace
} // namespace tavo::terminal::testing
