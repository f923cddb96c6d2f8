// Feeds a few megabytes of mixed text, escape sequences, colour codes and RIP
// lines through the byte dispatcher and reports bytes per second. The sinks
// only count, so the figure is the dispatcher's own cost per byte (with the
// internal cache and its spill file real).
//
// Usage: terminal_dispatcher_bench [megabytes]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/posix_files.h"
#include "platform/virtual_clock.h"
#include "storage/cache.h"
#include "storage/fault_alarm.h"
#include "storage/work_files.h"
#include "terminal/dispatcher.h"

namespace {

using namespace tavo;

// Silent speaker: the fault alarm below needs a speaker to be built, and this one never sounds.
class QuietSpeaker final : public platform::Speaker {
public:
    void tone_on(int) override { }
    void tone_off() override { }
};

// One object serves as all four dispatcher sinks and only counts what reaches it, so the timed
// figure is almost all the dispatcher's own work. It keeps the dispatcher so that a sequence
// handler can turn music on.
class Counter final : public terminal::TextOutput,
                      public terminal::AnsiExecutor,
                      public terminal::RipInterpreter,
                      public terminal::MusicPlayer {
public:
    explicit Counter(terminal::Dispatcher& dispatcher)
        : m_dispatcher(dispatcher)
    {
    }
    long text = 0;
    long sequences = 0;
    long commands = 0;
    long command_bytes = 0;
    long notes = 0;

    void textwin_put_char(uint8_t) override { ++text; }
    // Counts every finished escape sequence. When its command text is exactly "M", it calls
    // begin_music from inside the handler, as the ANSI layer does, so the music count depends on
    // this call.
    bool ansi_execute() override
    {
        ++sequences;
        // ESC [ M starts a music string, as the ANSI layer does.
        if (m_dispatcher.command_text() == "M") {
            m_dispatcher.begin_music();
        }
        return true;
    }
    void rip_execute(std::string_view command) override
    {
        ++commands;
        command_bytes += static_cast<long>(command.size());
    }
    void music_play(std::string_view notes_text) override { notes += static_cast<long>(notes_text.size()); }

private:
    terminal::Dispatcher& m_dispatcher;
};

// Linear congruential generator with a fixed seed, so every run builds the same byte stream and
// the figures compare. next() drops the low 8 bits before taking the remainder, and bound must not
// be zero.
class Random {
public:
    uint32_t next(uint32_t bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

private:
    uint32_t m_state = 20261212;
};

// Roughly what BBS screens hold: text lines with colour, RIP scenes, and now
// and then a music string or a Wildcat code.
std::string make_stream(std::size_t bytes)
{
    // Sixteen entries, matching the random.next(16) that picks from them; kRipLines likewise
    // matches random.next(5).
    static constexpr std::string_view kWords[] = { "the", "caller", "menu", "files", "message", "board",
        "download", "welcome", "to", "sysop", "chat", "[Q]uit", "ANSI", "door", "games", "new" };
    // Besides plain commands, these lines hold escaped separators and a label with a backslash
    // before its CR LF.
    static constexpr std::string_view kRipLines[] = {
        "!|*|v00002D1M|c0F|L00001010|W00|S010F|B0A0A2020|\r\n",
        "!|1U0A0A3030000200|1B0000020PRM0000000F000F0F070008000F0000000000000000|\r\n",
        "!|c02|P0500001010202030300000|Y01000200|@0A0AHello\\, world\\|\r\n",
        "!|Y02000400|T Long text of a label that goes on for a while \\\r\nand continues|\r\n",
        "!|1K|w00001B1C0002|e|#|#|#\r\n",
    };
    Random random;
    std::string out;
    // The loop appends whole pieces until the size reaches the target, so the stream usually ends
    // a little past it.
    out.reserve(bytes + 256);
    while (out.size() < bytes) {
        // Three draws in ten give a RIP line. A 3 adds a clear-screen and cursor-home first, then
        // falls through to a coloured text line, so seven in ten give text.
        switch (random.next(10)) {
        case 0:
        case 1:
        case 2:
            out += kRipLines[random.next(5)];
            break;
        case 3:
            out += "\x1b[2J\x1b[1;1H";
            [[fallthrough]];
        default: {
            out += "\x1b[";
            out += std::to_string(random.next(2));
            out += ";3";
            out += std::to_string(random.next(8));
            out += 'm';
            // From 4 to 13 words per line.
            const uint32_t words = 4 + random.next(10);
            for (uint32_t i = 0; i < words; ++i) {
                out += kWords[random.next(16)];
                out += ' ';
            }
            // Now and then the line gets a Wildcat colour code (one in 8), an ESC [ M music string
            // ended by 0x0E (one in 20), or a byte 0x01 followed by a RIP-style command (one in
            // 10).
            if (random.next(8) == 0) {
                out += "@X1E@X0F";
            }
            if (random.next(20) == 0) {
                out += "\x1b[MT120O4L8CDEFGAB\x0e";
            }
            if (random.next(10) == 0) {
                out += "\x01|c0E|";
            }
            out += "\r\n";
            break;
        }
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Whole megabytes, at least 1 and 4 by default. For example, 4 << 20 gives 4194304 bytes.
    const std::size_t megabytes = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 4;
    const std::string stream = make_stream(megabytes << 20);

    // The cache keeps its work files in this directory, which is removed at the end.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavo-dispatcher-bench";
    std::filesystem::create_directories(dir);
    platform::PosixFileSystem files;
    platform::VirtualClock clock;
    QuietSpeaker speaker;
    storage::FaultAlarm alarm(speaker, clock);
    core::Settings settings;
    storage::WorkFiles work_files(files, { dir.string() });
    storage::Cache cache(work_files, alarm);
    if (!cache.cache_open(storage::kArenaBytes)) {
        std::fprintf(stderr, "cannot open the internal cache in %s\n", dir.c_str());
        return 1;
    }

    std::printf("%zu bytes of mixed text, escapes and RIP lines\n", stream.size());
    // Two passes: message handling off (0) and on (-1). The report prints any nonzero value as
    // "on".
    for (const int16_t message_handling : { int16_t { 0 }, int16_t { -1 } }) {
        settings.message_handling = message_handling;
        double best_seconds = 1e9;
        struct {
            long text = 0;
            long sequences = 0;
            long commands = 0;
            long command_bytes = 0;
            long notes = 0;
        } totals;
        // Each round starts from a fresh dispatcher and fresh state, so no round inherits
        // another's position in the stream. The counts reported are those of the last round.
        for (int round = 0; round < 3; ++round) {
            core::DisplayState display;
            core::RunState run;
            terminal::Dispatcher dispatcher(settings, display, run, cache);
            Counter counter(dispatcher);
            terminal::DispatcherSinks sinks;
            sinks.text = &counter;
            sinks.ansi = &counter;
            sinks.rip = &counter;
            sinks.music = &counter;
            dispatcher.connect(sinks);
            dispatcher.dispatcher_line_start();

            const auto start = std::chrono::steady_clock::now();
            for (const char byte : stream) {
                dispatcher.stream_feed_byte(static_cast<uint8_t>(byte));
            }
            // A final zero byte, fed inside the timed span, follows the stream.
            dispatcher.stream_feed_byte(0);
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            // The fastest of the three rounds is kept, so a moment when the machine is busy does
            // not lower the figure.
            best_seconds = std::min(best_seconds, elapsed.count());
            totals.text = counter.text;
            totals.sequences = counter.sequences;
            totals.commands = counter.commands;
            totals.command_bytes = counter.command_bytes;
            totals.notes = counter.notes;
        }
        // MB/s here divides by 1e6, while the stream's size was set in units of 1 << 20 bytes.
        std::printf("message handling %s: %.1f MB/s (%.0f bytes/s; %ld text bytes, %ld escape sequences, "
                    "%ld RIP commands of %ld bytes, %ld music bytes)\n",
            message_handling ? "on " : "off", static_cast<double>(stream.size()) / best_seconds / 1e6,
            static_cast<double>(stream.size()) / best_seconds, totals.text, totals.sequences, totals.commands,
            totals.command_bytes, totals.notes);
    }
    // The cache is closed before its directory is removed.
    cache.cache_close();
    std::filesystem::remove_all(dir);
    return 0;
}
