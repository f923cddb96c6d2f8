// Megabytes of random bytes through the dispatcher, with sinks that re-enter
// it the way the real parts do (a rejected escape sequence given back, the
// More prompt printed in the middle of a sequence, expansions that refer to
// themselves) and the cache pushed around between bytes. Nothing may crash,
// the nesting must stay shallow, and once warm nothing may allocate: a
// counting global operator new watches the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "storage/cache_rig.h"
#include "support/counting_allocator.h"
#include "terminal/dispatcher.h"

using tavo::test_support::g_allocations;

namespace tavo::terminal {
namespace {

    // Deterministic pseudo-random source, so a given seed replays the same byte stream and a
    // failing run can be repeated exactly.
    class Random {
    public:
        // The seed becomes the state unchanged; the test gives each of its four settings its own
        // seed, 1 to 4.
        explicit Random(uint32_t seed)
            : m_state(seed)
        {
        }
        // Returns a value in 0..bound-1; bound must not be zero, since the modulo would then
        // divide by zero.
        uint32_t next(uint32_t bound)
        {
            // Linear congruential step; the arithmetic wraps modulo 2^32 because the state is
            // uint32_t.
            m_state = m_state * 1664525u + 1013904223u;
            // The low bits of such a generator repeat with short periods, so the lowest 8 are
            // shifted away before reducing; e.g. next(100) yields 0..99 from the upper 24 bits.
            return (m_state >> 8) % bound;
        }

    private:
        uint32_t m_state;
    };

    // Bytes that mean something to some state, so that sequences start,
    // nest and break often.
    constexpr std::string_view kSpecial
        = "\x1b[]&|!@#\\\r\n\x01\x02\x05\x0e-X0123456789ABCDEFMP LAY()`\xFA;m?q";

    // Whole pieces, so that the longer sequences are reached too.
    constexpr std::array<std::string_view, 10> kFragments = {
        "\r\n!|c0F|L00001010|1K|",
        "\x01|1Kabc|",
        "\x1b[1;33m",
        "\x1b[M",
        "@PLAY(/HOLD)",
        "@X1E",
        "@NAME@",
        "\n--- ",
        "\n\x05\r",
        "#&[|c0F",
    };

    // Sinks that re-enter the dispatcher and use the cache, without using
    // the heap.
    class Machine final : public TextOutput,
                          public AnsiExecutor,
                          public RipInterpreter,
                          public PauseHandler,
                          public VariableEvaluator,
                          public GraphicsStarter {
    public:
        // Holds references only; the dispatcher, cache, settings and display state all belong to
        // run_random and outlive the machine.
        Machine(Dispatcher& dispatcher, storage::Cache& cache, core::Settings& settings,
            core::DisplayState& display)
            : m_dispatcher(dispatcher)
            , m_cache(cache)
            , m_settings(settings)
            , m_display(display)
        {
        }

        // The three counters are copied into Outcome, so the test can prove that text, RIP
        // commands and escape sequences were all reached.
        long text_bytes = 0;
        long rip_commands = 0;
        long sequences = 0;

        // Counts the byte without keeping it, so text output never touches the heap.
        void textwin_put_char(uint8_t) override { ++text_bytes; }
        uint8_t textwin_get_attribute() override { return m_attribute; }
        void textwin_set_attribute(uint8_t attribute) override { m_attribute = attribute; }

        // As the ANSI layer: music, the RIP introducer, the Ctrl-A bypass,
        // and unknown finals given back through dispatch_string.
        bool ansi_execute() override
        {
            // Counts every call, including those that end in a give-back.
            ++sequences;
            const std::string_view text = m_dispatcher.command_text();
            // An empty command is rejected without giving anything back.
            if (text.empty()) {
                return false;
            }
            const char final = text.back();
            // A leading digit marks a numbered form: "M" alone starts music, while "2M" falls
            // through and is given back.
            const bool number = text[0] >= '0' && text[0] <= '9';
            if (final == 'M' && !number) {
                m_dispatcher.begin_music();
                return true;
            }
            // anti_stripping is an int16_t read as a flag; with it off, "|" and "&" finals are
            // given back as text instead.
            if ((final == '|' || final == '&') && m_settings.anti_stripping) {
                m_dispatcher.begin_rip_command();
                return true;
            }
            if (final == 'D' && m_settings.anti_stripping) {
                m_dispatcher.set_ctrl_ab_bypass();
                return true;
            }
            // These finals are accepted and have no further effect here.
            if (final == 'm' || final == 'H') {
                return true;
            }
            // The give-back text goes into a fixed stack array, so this path allocates nothing,
            // and it is held apart from the command buffer that cmdbuf_reset clears.
            std::array<char, 80> copy {};
            // At most 80 bytes are given back; a 200-byte parameter run re-enters as its first 80
            // bytes only.
            const std::size_t length = std::min(text.size(), copy.size());
            std::copy_n(text.begin(), length, copy.begin());
            // The lead and "[" are printed first, so the visible text starts like the rejected
            // introducer before its parameters follow.
            if (m_dispatcher.lead_char() != 0) {
                textwin_put_char(m_dispatcher.lead_char());
            }
            textwin_put_char('[');
            // The buffer is reset before dispatch_string re-enters the dispatcher from inside the
            // current byte; that nesting is what the peak entry depth check bounds.
            m_dispatcher.cmdbuf_reset();
            m_dispatcher.dispatch_string({ copy.data(), length });
            // false reports the sequence as not executed, after its text has already been given
            // back.
            return false;
        }
        // Only ends the sequence; the string passed in is ignored.
        void ansi_execute_string(std::string_view) override { m_dispatcher.end_sequence(); }

        // Some commands use the cache, as level-1 commands do.
        void rip_execute(std::string_view command) override
        {
            ++rip_commands;
            // Commands starting with "1" take 2000 bytes under key 7, mark them, free them and
            // then call cmdbuf_refresh, the same call run_random makes after it moves the cache
            // between bytes.
            if (!command.empty() && command[0] == '1') {
                const storage::CacheView view = m_cache.cache_get(7, nullptr, 2000);
                // An empty view means the cache gave no room; the write is skipped, but the delete
                // still runs.
                if (view) {
                    view[0] = 1;
                }
                m_cache.cache_delete(7);
                m_dispatcher.cmdbuf_refresh();
            }
        }

        // The text-mode More prompt.
        void more_prompt() override
        {
            // save(false) comes before dispatcher_line_start, so the prompt text runs on fresh
            // line state, and save(true) afterwards hands back the interrupted sequence, as the
            // dispatcher tests check for the same four calls.
            m_dispatcher.dispatcher_save(false);
            m_dispatcher.dispatcher_line_start();
            m_dispatcher.dispatch_string("\rMore(Y/n)?");
            m_dispatcher.dispatcher_save(true);
        }
        void play_directive(std::string_view argument) override
        {
            // Only "/HOLD" prints the prompt; it arrives through the "@PLAY(/HOLD)" fragment and
            // variable value, so the prompt can land in the middle of any sequence.
            if (argument == "/HOLD") {
                more_prompt();
            }
        }

        void evaluate_variable(std::string_view name, int, uint8_t) override
        {
            // Values that re-enter the dispatcher: a colour code, a self-reference, two references
            // back to back, a directive that raises the More prompt, and an escape sequence left
            // open.
            static constexpr std::array<std::string_view, 6> kValues = {
                "plain",
                "@X1Eok",
                "<@A@>",
                "@B@@C@",
                "@PLAY(/HOLD)",
                "\x1b[1",
            };
            // The value is picked by name length; e.g. "NAME" has 4 characters and gets
            // "@PLAY(/HOLD)", while a 6-character name wraps round to "plain".
            const std::string_view value = kValues[name.size() % kValues.size()];
            // The old result record is dropped before one of exactly the value's length is
            // requested.
            m_cache.cache_delete(storage::kKeyResult);
            const storage::CacheView view
                = m_cache.cache_get(storage::kKeyResult, nullptr, static_cast<uint16_t>(value.size()));
            if (view) {
                // Copies the bytes without a terminator; the length of the record alone bounds the
                // value.
                std::memcpy(view.data(), value.data(), value.size());
            }
        }

        void graphics_start() override
        {
            // Clears the flag that run_random raises at random, then restarts the line state.
            m_display.reset_requested = false;
            m_dispatcher.dispatcher_line_start();
        }

    private:
        Dispatcher& m_dispatcher;
        storage::Cache& m_cache;
        core::Settings& m_settings;
        core::DisplayState& m_display;
        // Starts at 7 and changes only through textwin_set_attribute.
        uint8_t m_attribute = 7;
    };

    // Summary of one run, measured by run_random and checked against fixed bounds in the test.
    struct Outcome {
        // Allocations counted from the quarter mark of the run to its end.
        long allocations_when_warm = 0;
        int peak_entry_depth = 0;
        // Peak values reported by the dispatcher; the test bounds them by 64 and by twice
        // CommandText::kMaxCapacity.
        std::size_t peak_pending = 0;
        // Largest length seen for the command-text record after any byte.
        uint16_t longest_record = 0;
        long text_bytes = 0;
        long rip_commands = 0;
        long sequences = 0;
    };

    // Feeds bytes pseudo-random bytes through a freshly built dispatcher whose sinks are all one
    // Machine, with the cache disturbed now and then between bytes.
    Outcome run_random(int16_t message_handling, int16_t anti_stripping, uint32_t seed, long bytes)
    {
        storage::testing::CacheRig rig(false);
        rig.files.reserve_bytes = 1 << 20;
        rig.speaker.keep_log = false;
        rig.cache.cache_open(storage::kArenaBytes);
        rig.settings.message_handling = message_handling;
        rig.settings.anti_stripping = anti_stripping;
        core::DisplayState display;
        core::RunState run;
        Dispatcher dispatcher(rig.settings, display, run, rig.cache);
        Machine machine(dispatcher, rig.cache, rig.settings, display);
        // Only six sinks are set; any other members of DispatcherSinks stay as its default
        // construction leaves them.
        DispatcherSinks sinks;
        sinks.text = &machine;
        sinks.ansi = &machine;
        sinks.rip = &machine;
        sinks.pauses = &machine;
        sinks.variables = &machine;
        sinks.graphics = &machine;
        dispatcher.connect(sinks);
        // The stream starts at a line start, as the rig in the dispatcher tests does.
        dispatcher.dispatcher_line_start();

        Outcome outcome;
        Random random(seed);
        long allocations_at_warm = 0;
        for (long i = 0; i < bytes; ++i) {
            // The first quarter is warm-up; with 1 << 20 bytes the allocation count is taken at
            // byte 262144, and everything after that must allocate nothing.
            if (i == bytes / 4) {
                allocations_at_warm = g_allocations.load();
            }
            // pick splits 100 ways: 0-1 gives a whole fragment (2%), 2-59 a meaningful byte (58%),
            // 60-94 a lower-case letter (35%) and 95-99 any byte (5%).
            const uint32_t pick = random.next(100);
            uint8_t byte = 0;
            if (pick < 2) {
                const std::string_view fragment = kFragments[random.next(kFragments.size())];
                // All but the fragment's last byte go in here; the last one takes the common path
                // below, so the per-byte checks run after it.
                for (std::size_t k = 0; k + 1 < fragment.size(); ++k) {
                    dispatcher.stream_feed_byte(static_cast<uint8_t>(fragment[k]));
                }
                byte = static_cast<uint8_t>(fragment.back());
            } else if (pick < 60) {
                byte = static_cast<uint8_t>(kSpecial[random.next(static_cast<uint32_t>(kSpecial.size()))]);
            } else if (pick < 95) {
                byte = static_cast<uint8_t>('a' + random.next(26));
            } else {
                byte = static_cast<uint8_t>(random.next(256));
            }
            dispatcher.stream_feed_byte(byte);
            // About one byte in 1000 is followed by other cache users: records of 3000 and 2500
            // bytes are taken, marked and freed, then cmdbuf_refresh is called.
            if (random.next(1000) == 0) {
                // Other parts using the cache between two bytes.
                const storage::CacheView view = rig.cache.cache_get(6, nullptr, 3000);
                if (view) {
                    view[0] = 6;
                }
                const storage::CacheView other = rig.cache.cache_get(5, nullptr, 2500);
                if (other) {
                    other[0] = 5;
                }
                rig.cache.cache_delete(6);
                rig.cache.cache_delete(5);
                dispatcher.cmdbuf_refresh();
            }
            // About one byte in 50000 leaves a graphics reset pending for the next byte.
            if (random.next(50000) == 0) {
                display.reset_requested = true;
            }
            // Any abort the dispatcher raises is cleared, so the run carries on to its full
            // length.
            if (run.abort_requested) {
                run.abort_requested = false;
            }
            // Sampled after every byte, so the largest length seen includes short-lived growth.
            outcome.longest_record
                = std::max(outcome.longest_record, rig.cache.cache_length(storage::kKeyCommandText));
        }
        // A final NUL ends the stream in whatever state it stands, as the NUL cases in the
        // dispatcher table show.
        dispatcher.stream_feed_byte(0);
        // Warm allocations are the global count now minus the count taken at the quarter mark.
        outcome.allocations_when_warm = g_allocations.load() - allocations_at_warm;
        outcome.peak_entry_depth = dispatcher.peak_entry_depth();
        outcome.peak_pending = dispatcher.peak_pending();
        outcome.text_bytes = machine.text_bytes;
        outcome.rip_commands = machine.rip_commands;
        outcome.sequences = machine.sequences;
        return outcome;
    }

    // Four runs cover every combination of message handling (0 or -1) and anti-stripping (0 or 1),
    // each with its own seed.
    TEST(DispatcherRandom, MegabytesOfRandomBytes)
    {
        struct Setting {
            int16_t message_handling;
            int16_t anti_stripping;
            uint32_t seed;
        };
        // 1 << 20 = 1048576 bytes per run, so the text threshold below works out to 262144 bytes.
        constexpr long kBytesEach = 1 << 20;
        for (const Setting& setting :
            { Setting { 0, 0, 1 }, Setting { -1, 0, 2 }, Setting { 0, 1, 3 }, Setting { -1, 1, 4 } }) {
            SCOPED_TRACE(testing::Message() << "message handling " << setting.message_handling
                                            << ", anti-stripping " << setting.anti_stripping);
            const Outcome outcome
                = run_random(setting.message_handling, setting.anti_stripping, setting.seed, kBytesEach);
            EXPECT_EQ(outcome.allocations_when_warm, 0) << "memory stays flat";
            EXPECT_LE(outcome.peak_entry_depth, 64);
            // Pending give-back text may reach twice the largest command capacity, but no more.
            EXPECT_LE(outcome.peak_pending, 2 * CommandText::kMaxCapacity);
            EXPECT_LE(outcome.longest_record, CommandText::kMaxCapacity);
            // The mix really reached every path it is meant to exercise.
            EXPECT_GT(outcome.text_bytes, kBytesEach / 4);
            EXPECT_GT(outcome.rip_commands, 1000);
            EXPECT_GT(outcome.sequences, 1000);
        }
    }

} // namespace
} // namespace tavo::terminal
