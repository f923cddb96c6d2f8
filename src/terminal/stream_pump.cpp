/*
 * Plays one stream from a file into the byte sink: stream_play reads 512-byte blocks and hands
 * each byte to feed, then runs the baud pacing of timing_step, any pending modal step and the
 * scene queue. BaudSchedule turns the serial divisor into a deadline, and the pump waits for it in
 * slices of at most 10 ms, servicing music and idle work while it waits. The stream state in
 * RunState is the shared stop signal: abort keys, the time limit, Ctrl-Z or the end of the file
 * move it off playing, and every loop checks it again. end_of_stream then closes any open sequence
 * and lets pending music finish before stream_ended is called.
 */
#include "terminal/stream_pump.h"

#include <algorithm>
#include <array>

namespace tavo::terminal {

namespace {

    // How long one pass of a wait may let pass, so that music and the cursor are
    // serviced finely enough while the pump waits for its schedule.
    constexpr int kWaitSliceMs = 10;

    // Converts a tick to milliseconds, rounding up: a BIOS tick is 65536 / 1193182 s, so tick 1
    // gives (65536000 + 1193181) / 1193182 = 55 ms, the first whole millisecond not before that
    // tick.
    uint64_t ms_at_tick(uint64_t tick)
    {
        // The first millisecond at which the BIOS tick count reaches tick.
        return (tick * 65536000u + 1193182u - 1) / 1193182u;
    }

} // namespace

// A divisor of zero or below makes the schedule inactive. Otherwise timing is checked once per
// bytes_per_check bytes: divisor 12 gives 384 / 12 = 32 bytes between checks, and any divisor
// above 384 gives 1.
BaudSchedule::BaudSchedule(int16_t baud_divisor)
    : m_divisor(baud_divisor > 0 ? baud_divisor : int16_t { 0 })
{
    if (m_divisor != 0)
        m_bytes_per_check = std::max(384 / m_divisor, 1);
}

// Answers true on every bytes_per_check-th call and restarts the count, so with 32 bytes per
// check, calls 32, 64 and 96 answer true.
bool BaudSchedule::count_byte()
{
    if (++m_count < m_bytes_per_check)
        return false;
    m_count = 0;
    return true;
}

// Real time is divided by bytes_per_check, so one check, which stands for bytes_per_check bytes,
// needs to move the deadline by only one byte's ten bit times in advance.
int64_t BaudSchedule::now_units(uint32_t ticks) const
{
    return static_cast<int64_t>(ticks) * kUnitsPerTick / m_bytes_per_check;
}

// Reverses now_units with rounding up, so that waiting until this tick is enough for now_units to
// reach the deadline. A deadline of zero or less is due at tick 0, and a huge deadline is clamped
// to the largest tick.
uint32_t BaudSchedule::deadline_tick() const
{
    if (m_deadline <= 0)
        return 0;
    const int64_t tick = (m_deadline * m_bytes_per_check + kUnitsPerTick - 1) / kUnitsPerTick;
    return static_cast<uint32_t>(std::min<int64_t>(tick, UINT32_MAX));
}

// The gap is scaled back to real units by multiplying with bytes_per_check. At two ticks (12660)
// or more, the missed time is dropped and the next deadline starts from now. Example: divisor 12,
// 32 bytes per check, deadline 1000, now 1500 gives 500 * 32 = 16000, so the new deadline is 1500
// + 120.
void BaudSchedule::advance(int64_t now)
{
    const int64_t start = (now - m_deadline) * m_bytes_per_check >= kCatchUpLimit ? now : m_deadline;
    // Ten bit times per byte: start bit, eight data bits, stop bit.
    m_deadline = start + static_cast<int64_t>(m_divisor) * 10;
}

StreamPump::StreamPump(platform::Clock& clock, ByteSink& sink, StreamHooks& hooks, core::Settings& settings,
    core::RunState& run, core::DisplayState& display)
    : m_clock(clock)
    , m_sink(sink)
    , m_hooks(hooks)
    , m_settings(settings)
    , m_run(run)
    , m_display(display)
{
}

// The task clears m_modal.task itself when it finishes, so a null slot right after the step is
// what tells a finish apart from a step still pending.
bool StreamPump::modal_callback_run()
{
    if (m_modal.task) {
        m_modal.task->modal_step();
        // The step has finished: a scene file that the dialog interrupted
        // may go on.
        if (!m_modal.task)
            m_hooks.scene_player_run();
    }
    return m_modal.task != nullptr;
}

bool StreamPump::over_time_limit()
{
    // Counted from the start of stream_play, so the music wait in end_of_stream uses up the same
    // limit.
    return m_time_limit_ms != 0 && m_clock.milliseconds() - m_stream_start_ms > m_time_limit_ms;
}

void StreamPump::feed(uint8_t byte)
{
    const uint64_t now_ms = m_clock.milliseconds();
    // bytes_fed is 0 only for the first byte, since stream_play clears the stats. The NUL sent by
    // end_of_stream bypasses feed and is not counted.
    if (m_stats.bytes_fed == 0)
        m_stats.first_byte_ms = now_ms;
    m_stats.last_byte_ms = now_ms;
    ++m_stats.bytes_fed;
    m_sink.stream_feed_byte(byte);
}

void StreamPump::timing_step(BaudSchedule& schedule)
{
    // The pump sleeps only on a due check, and only while the scaled clock is short of the
    // deadline. If music or idle work leaves the playing state, it returns without moving the
    // deadline.
    if (!schedule.count_byte())
        return;
    int64_t now = schedule.now_units(m_clock.ticks());
    while (now < schedule.deadline()) {
        m_hooks.music_poll();
        m_hooks.idle_service();
        if (m_run.stream_state != core::StreamState::playing)
            return;
        const uint64_t due_ms = ms_at_tick(schedule.deadline_tick());
        const uint64_t now_ms = m_clock.milliseconds();
        // The wait runs to the deadline's tick, with at least 1 ms so the loop cannot spin, and
        // with at most one 10 ms slice.
        const uint64_t wait_ms = due_ms > now_ms ? due_ms - now_ms : 1;
        m_clock.idle(static_cast<int>(std::min<uint64_t>(wait_ms, kWaitSliceMs)));
        now = schedule.now_units(m_clock.ticks());
    }
    schedule.advance(now);
    if (m_hooks.abort_check() == core::StreamState::aborted)
        m_run.stream_state = core::StreamState::aborted;
}

// modal_hold(false) follows even when hold_steps returns on an abort, so every hold that is opened
// is also closed.
void StreamPump::hold_while_modal()
{
    m_hooks.modal_hold(true);
    hold_steps();
    m_hooks.modal_hold(false);
}

void StreamPump::hold_steps()
{
    // Loops while the step stays pending and passes keys to the regions. An enabled abort key, the
    // time limit or an already aborted state marks the stream aborted and leaves with the step
    // still pending.
    while (modal_callback_run()) {
        m_hooks.mouse_poll();
        m_hooks.music_poll();
        m_hooks.idle_service();
        if (m_hooks.key_poll())
            m_hooks.region_key(m_run.last_key);
        if ((m_settings.abort_keys_enabled && m_run.abort_requested) || over_time_limit()
            || m_run.stream_state == core::StreamState::aborted) {
            m_run.stream_state = core::StreamState::aborted;
            return;
        }
        m_clock.idle(kWaitSliceMs);
    }
}

void StreamPump::end_of_stream()
{
    // A NUL ends whatever sequence the dispatcher is collecting.
    m_sink.stream_feed_byte(0);
    m_hooks.textwin_service_cursor(true);
    if (!m_hooks.textwin_enabled())
        m_display.cursor_suppressed = true;
    // An aborted stream skips the wait for music. A finished one waits until no music is pending,
    // music_poll reports it done, or the limit passes, and modal steps and the scene queue keep
    // running meanwhile.
    if (m_run.stream_state != core::StreamState::aborted) {
        while (m_hooks.music_pending() && !over_time_limit()) {
            if (m_hooks.music_poll())
                break;
            m_hooks.idle_service();
            if (!modal_callback_run())
                m_hooks.scene_queue_run();
            m_clock.idle(kWaitSliceMs);
        }
    }
    m_hooks.music_reset();
}

void StreamPump::stream_play(platform::File* file)
{
    BaudSchedule schedule(m_settings.baud_divisor);
    m_hooks.text_screen_save();
    // A negative paging count is left as it is; any other count starts at 1.
    if (m_settings.paging_count >= 0)
        m_settings.paging_count = 1;
    m_run.stream_state = core::StreamState::playing;
    m_hooks.cmdbuf_reset();
    m_hooks.music_reset();
    m_hooks.dispatcher_line_start();
    m_hooks.textwin_set_attribute(7);
    m_hooks.textwin_clear_underline();
    m_display.cursor_suppressed = false;
    m_display.floodfill_enabled = true;
    // Restored after the stream, whatever its bytes changed.
    const int16_t saved_text_suppressed = m_settings.text_suppressed;
    m_stats = {};
    m_stream_start_ms = m_clock.milliseconds();

    std::array<uint8_t, kBlockBytes> block {};
    while (m_run.stream_state == core::StreamState::playing) {
        // A null file reads as count 0 and ends the stream before any byte is fed.
        const long count = file ? file->read(block) : 0;
        if (m_hooks.abort_check() == core::StreamState::aborted)
            m_run.stream_state = core::StreamState::aborted;
        // A failed or empty read ends only a stream that is still playing, so an abort found above
        // is not overwritten with ended.
        if (count <= 0 && m_run.stream_state == core::StreamState::playing)
            m_run.stream_state = core::StreamState::ended;
        for (long i = 0; i < count && m_run.stream_state == core::StreamState::playing; ++i) {
            const uint8_t byte = block[static_cast<size_t>(i)];
            // Ctrl-Z ends the stream without being fed, so no byte after it in the block or the
            // file reaches the sink.
            if (byte == kCtrlZ) {
                m_run.stream_state = core::StreamState::ended;
                break;
            }
            feed(byte);
            if (schedule.active())
                timing_step(schedule);
            // After a completed hold the slot is empty, so modal_callback_run below answers false
            // and the scene queue gets its step.
            if (m_modal.task && m_run.stream_state == core::StreamState::playing)
                hold_while_modal();
            if (!modal_callback_run())
                m_hooks.scene_queue_run();
            if (over_time_limit())
                m_run.stream_state = core::StreamState::aborted;
        }
    }
    end_of_stream();
    // Read after the music wait, so a limit that cut the music short also counts.
    m_stats.cut_by_time_limit = over_time_limit();
    m_settings.text_suppressed = saved_text_suppressed;
    m_hooks.stream_ended();
}

} // namespace tavo::terminal
