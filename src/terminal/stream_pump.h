// The stream pump: plays one open file as a terminal byte stream in 512-byte
// blocks, optionally at the pace of a serial line, keeping the rest of the
// system alive between bytes, and holding the stream while a modal step
// (dialog, notice, pause, queued scene) is pending.
#pragma once

#include <cstdint>

#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "terminal/byte_sink.h"

namespace tavo::terminal {

// A non-blocking modal step. It is run again and again while it is the
// pending one and clears the slot itself when it is finished.
class ModalTask {
public:
    virtual ~ModalTask() = default;
    virtual void modal_step() = 0;
};

struct ModalCallback {
    ModalTask* task = nullptr;
};

// What the pump calls outside itself, one group per neighbour.
class StreamHooks {
public:
    virtual ~StreamHooks() = default;
    // Byte dispatcher.
    virtual void dispatcher_line_start() = 0;
    virtual void cmdbuf_reset() = 0;
    // Keyboard, paging and pauses.
    virtual core::StreamState abort_check() = 0;
    virtual bool key_poll() = 0;
    virtual void idle_service() = 0;
    // Music: music_poll answers true when the music is done or hushed.
    virtual void music_reset() = 0;
    virtual bool music_pending() = 0;
    virtual bool music_poll() = 0;
    // Text window and cursor.
    virtual void textwin_set_attribute(uint8_t attribute) = 0;
    virtual void textwin_clear_underline() = 0;
    virtual void textwin_service_cursor(bool hide) = 0;
    virtual bool textwin_enabled() = 0;
    // Mouse and regions: region_key answers true when a region took the key.
    virtual void mouse_poll() = 0;
    virtual bool region_key(int32_t key) = 0;
    // Screen state and the scene queue.
    virtual void text_screen_save() = 0;
    virtual void scene_queue_run() = 0;
    virtual void scene_player_run() = 0;
    // The stream has ended and its music is done, before any wait after it.
    virtual void stream_ended() { }
    // The stream holds for a modal step (true) and goes on (false): a wait
    // for the user, which the headless front end answers as it answers a
    // key wait.
    virtual void modal_hold(bool /*holding*/) { }
};

// Hooks that do nothing, for tests and for neighbours not there yet.
class NullStreamHooks : public StreamHooks {
public:
    void dispatcher_line_start() override { }
    void cmdbuf_reset() override { }
    core::StreamState abort_check() override { return core::StreamState::playing; }
    bool key_poll() override { return false; }
    void idle_service() override { }
    void music_reset() override { }
    bool music_pending() override { return false; }
    bool music_poll() override { return true; }
    void textwin_set_attribute(uint8_t) override { }
    void textwin_clear_underline() override { }
    void textwin_service_cursor(bool) override { }
    bool textwin_enabled() override { return true; }
    void mouse_poll() override { }
    bool region_key(int32_t) override { return false; }
    void text_screen_save() override { }
    void scene_queue_run() override { }
    void scene_player_run() override { }
};

// What one stream did, for the --report line.
struct StreamStats {
    uint64_t bytes_fed = 0;
    uint64_t first_byte_ms = 0;
    uint64_t last_byte_ms = 0;
    // The time limit ended the stream or its music.
    bool cut_by_time_limit = false;
};

// Check interval and schedule of the baud-rate simulation. The deadline is
// kept in 64-bit units of n / 115200 second, so it cannot overflow in any
// run this program can have.
class BaudSchedule {
public:
    static constexpr int64_t kUnitsPerTick = 6330; // 115200 / 18.2, rounded
    static constexpr int64_t kCatchUpLimit = 2 * kUnitsPerTick; // two ticks, in 1/115200 s

    explicit BaudSchedule(int16_t baud_divisor);
    bool active() const { return m_divisor != 0; }
    int bytes_per_check() const { return m_bytes_per_check; }
    // Counts a byte; true when a timing check is due.
    bool count_byte();
    int64_t now_units(uint32_t ticks) const;
    int64_t deadline() const { return m_deadline; }
    // The first tick at which now_units reaches the deadline.
    uint32_t deadline_tick() const;
    // After the wait: the next deadline, from now when the stream is two
    // ticks or more behind, else from the old deadline (short delays are
    // made up by a burst).
    void advance(int64_t now);

private:
    int16_t m_divisor = 0;
    int m_bytes_per_check = 1;
    int m_count = 0;
    int64_t m_deadline = 0;
};

class StreamPump {
public:
    static constexpr int kBlockBytes = 512;
    static constexpr uint8_t kCtrlZ = 26;

    StreamPump(platform::Clock& clock, ByteSink& sink, StreamHooks& hooks, core::Settings& settings,
        core::RunState& run, core::DisplayState& display);

    // Plays from the file's position to the end of the stream; a null file
    // plays nothing. The file stays open.
    void stream_play(platform::File* file);

    // Runs the pending modal step once; when it has finished, gives the
    // scene player one step. True while a step is still pending.
    bool modal_callback_run();

    ModalCallback& modal_callback() { return m_modal; }
    // A stream running longer than this (virtual) time is aborted like one
    // stopped by an abort key; 0 means no limit.
    void set_time_limit_ms(uint64_t limit_ms) { m_time_limit_ms = limit_ms; }
    const StreamStats& last_stats() const { return m_stats; }

private:
    void feed(uint8_t byte);
    void timing_step(BaudSchedule& schedule);
    void hold_while_modal();
    void hold_steps();
    void end_of_stream();
    bool over_time_limit();

    platform::Clock& m_clock;
    ByteSink& m_sink;
    StreamHooks& m_hooks;
    core::Settings& m_settings;
    core::RunState& m_run;
    core::DisplayState& m_display;
    ModalCallback m_modal;
    uint64_t m_time_limit_ms = 0;
    uint64_t m_stream_start_ms = 0;
    StreamStats m_stats;
};

} // namespace tavo::terminal
