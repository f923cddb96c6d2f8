/*
 * Checks StreamPump, which reads a file in blocks and hands each byte to a ByteSink, and
 * BaudSchedule, which paces those bytes at a set baud rate against a virtual clock. Hooks count
 * abort checks, scene runs and line starts. A ModalCallback slot lets the sink install a modal
 * step that holds the stream until the step clears itself. Every stream, even a failed or missing
 * one, ends with one NUL fed to the sink. Settings, run and display state are shared by the
 * fixture and the pump, so tests set them before a stream and read them after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "terminal/stream_pump.h"

namespace {

using namespace tavo;
using terminal::BaudSchedule;
using terminal::StreamPump;

class MemoryFile final : public platform::File {
public:
    // With fail_after set, each read at or past that position returns -1; -1 never fails. reads
    // counts only the reads that succeed.
    explicit MemoryFile(std::string bytes, long fail_after = -1)
        : m_bytes(std::move(bytes))
        , m_fail_after(fail_after)
    {
    }
    long read(std::span<uint8_t> into) override
    {
        if (m_fail_after >= 0 && static_cast<long>(m_pos) >= m_fail_after)
            return -1;
        const size_t n = std::min(into.size(), m_bytes.size() - m_pos);
        std::copy_n(m_bytes.begin() + static_cast<long>(m_pos), n, into.begin());
        m_pos += n;
        ++reads;
        return static_cast<long>(n);
    }
    long write(std::span<const uint8_t>) override { return -1; }
    // Any offset is accepted without a check.
    bool seek(int64_t offset) override
    {
        m_pos = static_cast<size_t>(offset);
        return true;
    }
    int64_t tell() override { return static_cast<int64_t>(m_pos); }
    int64_t size() override { return static_cast<int64_t>(m_bytes.size()); }
    int reads = 0;

private:
    std::string m_bytes;
    size_t m_pos = 0;
    long m_fail_after = -1;
};

class RecordingSink final : public terminal::ByteSink {
public:
    void stream_feed_byte(uint8_t byte) override { bytes.push_back(static_cast<char>(byte)); }
    std::string bytes;
};

class CountingHooks : public terminal::NullStreamHooks {
public:
    // abort_at_check 0 never aborts; otherwise every check from that number on reports aborted.
    core::StreamState abort_check() override
    {
        ++abort_checks;
        return abort_at_check != 0 && abort_checks >= abort_at_check ? core::StreamState::aborted
                                                                     : core::StreamState::playing;
    }
    void scene_queue_run() override { ++scene_queue_runs; }
    void scene_player_run() override { ++scene_player_runs; }
    void dispatcher_line_start() override { ++line_starts; }
    int abort_checks = 0;
    int abort_at_check = 0;
    int scene_queue_runs = 0;
    int scene_player_runs = 0;
    int line_starts = 0;
};

// The pump is built from the members declared above it, so they must stay declared before it.
struct PumpFixture {
    platform::VirtualClock clock;
    RecordingSink sink;
    CountingHooks hooks;
    core::Settings settings;
    core::RunState run;
    core::DisplayState display;
    StreamPump pump { clock, sink, hooks, settings, run, display };

    // Both times come from the pump's stats for the last stream, so the result is in virtual
    // seconds, not wall time.
    double play_seconds(const std::string& bytes)
    {
        MemoryFile file(bytes);
        pump.stream_play(&file);
        const auto& stats = pump.last_stats();
        return static_cast<double>(stats.last_byte_ms - stats.first_byte_ms) / 1000.0;
    }
};

TEST(StreamPump, FeedsEveryByteThenANul)
{
    PumpFixture f;
    // The sink must get all 1500 bytes in order and then one NUL, and the line-start hook runs
    // once for the stream.
    const std::string text(1500, 'q'); // three blocks
    MemoryFile file(text);
    f.pump.stream_play(&file);
    EXPECT_EQ(f.sink.bytes, text + '\0');
    EXPECT_EQ(f.run.stream_state, core::StreamState::ended);
    EXPECT_EQ(f.pump.last_stats().bytes_fed, 1500u);
    EXPECT_EQ(f.hooks.line_starts, 1);
    // With no modal step pending the scene queue runs after every byte.
    EXPECT_EQ(f.hooks.scene_queue_runs, 1500);
}

TEST(StreamPump, CtrlZEndsTheStreamAndNothingAfterItIsShown)
{
    PumpFixture f;
    // Reading stops at Ctrl-Z (0x1A): the three bytes before it and the closing NUL are fed, the
    // 2000 after it are not, and no second read is made.
    MemoryFile file(std::string("abc\x1A") + std::string(2000, 'z'));
    f.pump.stream_play(&file);
    EXPECT_EQ(f.sink.bytes, std::string("abc") + '\0');
    EXPECT_EQ(f.run.stream_state, core::StreamState::ended);
    EXPECT_EQ(file.reads, 1);
}

// A read that fails at once and a null file both end the stream normally, and each still feeds its
// NUL.
TEST(StreamPump, ReadErrorAndMissingFileEndTheStream)
{
    PumpFixture f;
    MemoryFile failing("abcdef", 0);
    f.pump.stream_play(&failing);
    EXPECT_EQ(f.run.stream_state, core::StreamState::ended);
    f.pump.stream_play(nullptr);
    EXPECT_EQ(f.run.stream_state, core::StreamState::ended);
    EXPECT_EQ(f.sink.bytes, std::string(2, '\0'));
}

// After a stream, a positive paging_count is 1, cursor_suppressed is false and floodfill is on,
// and text_suppressed is back to the 1 it held before the sink cleared it; a negative paging_count
// is left as it was.
TEST(StreamPump, StartAndEndStepsSetAndRestoreState)
{
    PumpFixture f;
    f.settings.paging_count = 17;
    f.settings.text_suppressed = 1;
    f.display.cursor_suppressed = true;
    f.display.floodfill_enabled = false;
    class SuppressingSink final : public terminal::ByteSink {
    public:
        explicit SuppressingSink(core::Settings& s)
            : settings(s)
        {
        }
        void stream_feed_byte(uint8_t) override { settings.text_suppressed = 0; }
        core::Settings& settings;
    } sink(f.settings);
    StreamPump pump(f.clock, sink, f.hooks, f.settings, f.run, f.display);
    MemoryFile file("x");
    pump.stream_play(&file);
    EXPECT_EQ(f.settings.paging_count, 1);
    EXPECT_EQ(f.settings.text_suppressed, 1);
    EXPECT_FALSE(f.display.cursor_suppressed);
    EXPECT_TRUE(f.display.floodfill_enabled);

    f.settings.paging_count = -1;
    MemoryFile again("x");
    pump.stream_play(&again);
    EXPECT_EQ(f.settings.paging_count, -1);
}

// The first abort check comes after the first block is read but before any of it is fed, so only
// the closing NUL reaches the sink.
TEST(StreamPump, AbortCheckStopsTheStream)
{
    PumpFixture f;
    f.hooks.abort_at_check = 1; // the check after the first block
    MemoryFile file(std::string(3000, 'a'));
    f.pump.stream_play(&file);
    EXPECT_EQ(f.run.stream_state, core::StreamState::aborted);
    EXPECT_EQ(f.sink.bytes, std::string(1, '\0'));
}

// The values fit bytes_per_check = 384 / divisor, floored and at least 1: 48 gives 8, 12 gives 32,
// 200 gives 1.92 and so 1, and 2304 gives 0.16 and so 1. A divisor of 0 turns pacing off.
TEST(BaudSchedule, CheckIntervalIsAboutAThirtiethOfASecond)
{
    const std::pair<int16_t, int> cases[]
        = { { 48, 8 }, { 12, 32 }, { 384, 1 }, { 2304, 1 }, { 1, 384 }, { 192, 2 }, { 200, 1 } };
    for (const auto& [divisor, n] : cases) {
        SCOPED_TRACE(divisor);
        EXPECT_EQ(BaudSchedule(divisor).bytes_per_check(), n);
    }
    EXPECT_FALSE(BaudSchedule(0).active());
}

// The first advance sets the deadline one check (480) ahead of now. Behind by exactly 1582, the
// next deadline is the old one plus 480; behind by 1583, it restarts from now plus 480.
TEST(BaudSchedule, ShortDelaysAreMadeUpLongOnesAreNot)
{
    BaudSchedule schedule(48); // n = 8, 480 units per check
    schedule.advance(100000);
    EXPECT_EQ(schedule.deadline(), 100480);
    // Behind by less than two ticks (1582 units x 8 = 12656): keep the schedule.
    schedule.advance(100480 + 1582);
    EXPECT_EQ(schedule.deadline(), 100960);
    // Two ticks or more behind: start again from now.
    schedule.advance(100960 + 1583);
    EXPECT_EQ(schedule.deadline(), 100960 + 1583 + 480);
}

TEST(StreamPump, BaudRateSetsTheVirtualDuration)
{
    struct Case {
        int rate;
        int bytes;
        double low;
        double high;
    };
    // A divisor of 115200 / rate paces ten bits a byte: 2400 baud sends 240 bytes a second, so
    // 10000 bytes take 41.67 s; 300 baud takes 33.3 s for 1000 bytes, 9600 takes 10 s and 50 takes
    // 20 s.
    const Case cases[] = {
        { 2400, 10000, 41.6, 41.8 },
        { 300, 1000, 33.0, 33.6 },
        { 9600, 9600, 9.9, 10.1 },
        { 50, 100, 19.5, 20.1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        PumpFixture f;
        f.settings.baud_divisor = static_cast<int16_t>(115200 / c.rate);
        const double seconds = f.play_seconds(std::string(static_cast<size_t>(c.bytes), 'x'));
        EXPECT_GE(seconds, c.low);
        EXPECT_LE(seconds, c.high);
    }
}

TEST(StreamPump, ScheduleKeepsWorkingAfterManyHours)
{
    // 40 hours in, far past where 32-bit arithmetic of ticks x 6330 wraps.
    PumpFixture f;
    // Starting the virtual clock 40 hours in makes any wrap in the schedule's arithmetic show up
    // as a wrong duration.
    f.clock.advance_ms(40ull * 3600 * 1000);
    f.settings.baud_divisor = 48;
    // Within a tick or two of the ten seconds, as at the start of a run.
    EXPECT_NEAR(f.play_seconds(std::string(2400, 'x')), 10.0, 0.15);
    // The pump leaves the divisor setting as it found it.
    EXPECT_EQ(f.settings.baud_divisor, 48);
}

TEST(StreamPump, TimeLimitAbortsAStream)
{
    PumpFixture f;
    f.settings.baud_divisor = 384; // 300 baud: 1000 bytes take 33 s
    // The limit counts virtual milliseconds; the stream aborts at about 5 s, far short of the 33 s
    // its bytes need.
    f.pump.set_time_limit_ms(5000);
    const double seconds = f.play_seconds(std::string(1000, 'x'));
    EXPECT_EQ(f.run.stream_state, core::StreamState::aborted);
    EXPECT_NEAR(seconds, 5.0, 0.1);
}

// A modal step that finishes after a number of runs.
class CountdownTask final : public terminal::ModalTask {
public:
    CountdownTask(terminal::ModalCallback& slot, int steps)
        : m_slot(slot)
        , m_steps(steps)
    {
    }
    // Each run counts itself and, on its last step, clears the slot so the pump sees the step as
    // finished.
    void modal_step() override
    {
        ++runs;
        if (--m_steps <= 0)
            m_slot.task = nullptr;
    }
    int runs = 0;

private:
    terminal::ModalCallback& m_slot;
    int m_steps;
};

class ModalSink final : public terminal::ByteSink {
public:
    // The '!' byte installs the task in the pump's modal slot, starting a hold right after that
    // byte.
    void stream_feed_byte(uint8_t byte) override
    {
        bytes.push_back(static_cast<char>(byte));
        if (byte == '!' && slot)
            slot->task = task;
    }
    std::string bytes;
    terminal::ModalCallback* slot = nullptr;
    terminal::ModalTask* task = nullptr;
};

// task is built from modal_pump's callback slot, and members are built in declaration order, so
// modal_pump must stay declared before task.
struct ModalFixture : PumpFixture {
    explicit ModalFixture(int steps)
        : task(modal_pump.modal_callback(), steps)
    {
        modal_sink.slot = &modal_pump.modal_callback();
        modal_sink.task = &task;
    }
    ModalSink modal_sink;
    StreamPump modal_pump { clock, modal_sink, hooks, settings, run, display };
    CountdownTask task;
};

// The hold runs the step five times while "cd" waits; then the scene player runs once, and no
// modal callback is left to run.
TEST(StreamPump, ModalStepHoldsTheStreamUntilItFinishes)
{
    ModalFixture f(5);
    MemoryFile file("ab!cd");
    f.modal_pump.stream_play(&file);
    EXPECT_EQ(f.modal_sink.bytes, std::string("ab!cd") + '\0');
    EXPECT_EQ(f.task.runs, 5);
    // Once the step is done the scene player may resume its scene.
    EXPECT_EQ(f.hooks.scene_player_runs, 1);
    EXPECT_EQ(f.run.stream_state, core::StreamState::ended);
    EXPECT_FALSE(f.modal_pump.modal_callback_run());
}

// abort_requested set before the stream does not stop "ab!" from being fed; the hold checks it, so
// the stream ends aborted with nothing after the '!'.
TEST(StreamPump, AbortDuringAHoldStopsTheStream)
{
    ModalFixture f(1000000);
    f.run.abort_requested = true;
    MemoryFile file("ab!cd");
    f.modal_pump.stream_play(&file);
    EXPECT_EQ(f.run.stream_state, core::StreamState::aborted);
    EXPECT_EQ(f.modal_sink.bytes, std::string("ab!") + '\0');
}

// With abort keys off and a step that would run a million times, only the 2 s time limit ends the
// hold.
TEST(StreamPump, AHoldThatNeverEndsMeetsTheTimeLimit)
{
    ModalFixture f(1000000);
    f.settings.abort_keys_enabled = 0;
    f.modal_pump.set_time_limit_ms(2000);
    MemoryFile file("ab!cd");
    f.modal_pump.stream_play(&file);
    EXPECT_EQ(f.run.stream_state, core::StreamState::aborted);
    EXPECT_GE(f.clock.milliseconds(), 2000u);
}

} // namespace
