// The byte dispatcher: every stream byte passes through it once and is sorted
// into plain text, an escape sequence, a RIP command, a colour code, a
// variable reference, an ANSI music string, an "@PLAY(" directive, a tear
// line or a Ctrl-E pause. It never looks ahead: when a sequence turns out to
// be something else, the bytes collected so far are given back to the text
// path in their order, so no byte of ordinary text is lost.
//
// In front of the state machine sits the "@" filter (stream_feed_byte),
// which resolves @NAME@ variable references and turns Wildcat colour codes
// @hh@ into the PCBoard form @Xhh.
//
// Given-back bytes are not dispatched by recursion but pushed on a stack that
// the current entry works off, so a long run of sequences that fail inside
// each other costs memory bounded by the command text and no native stack.
// Re-entry from a call-out (a prompt printed through dispatch_string, an
// expansion) works on the same stack above its own base.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/shared_state.h"
#include "storage/cache.h"
#include "terminal/byte_sink.h"
#include "terminal/command_text.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::terminal {

enum class DispatcherState : int16_t {
    text = 0,
    escape_parameters = 1, // after ESC "[", ESC "]" or ESC "&"
    escape_introducer = 2,
    rip_command = 3,
    line_start = 4,
    rip_line = 5, // on a RIP line between commands
    ctrl_ab = 6, // after Ctrl-A or Ctrl-B, waiting for "|"
    code_lead = 7, // after an "@" or "#" lead
    play_argument = 8,
    music = 9,
    colour_code = 10, // "@X" and two hexadecimal digits
    tear_line = 11,
    ctrl_e = 12, // after Ctrl-E at a line start
};

inline constexpr int kDispatcherStateCount = static_cast<int>(DispatcherState::ctrl_e) + 1;

class Dispatcher final : public ByteSink {
public:
    // "@" references resolved inside an expansion: two levels at most.
    static constexpr int kMaxExpansionDepth = 2;
    static constexpr int kMaxNameLength = 16;
    // Bytes of a variable's value played back into the stream.
    static constexpr int kMaxExpansionLength = 80;
    static constexpr uint8_t kEsc = 27;

    Dispatcher(
        core::Settings& settings, core::DisplayState& display, core::RunState& run, storage::Cache& cache);
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Null members keep the null sinks.
    void connect(const DispatcherSinks& sinks);

    // Every stream byte: the "@" filter, then the state machine.
    void stream_feed_byte(uint8_t byte) override;
    // The state machine alone.
    void dispatch_byte(uint8_t byte);
    // dispatch_byte for each byte of a text (given-back text, prompts).
    void dispatch_string(std::string_view text);

    // Start of a stream: line start, saved colour 7, command text emptied.
    void dispatcher_line_start();
    // Saves (false) or restores (true) the state and the command text's
    // length around the More prompt.
    void dispatcher_save(bool restore);
    bool dispatcher_outside_rip_command() const { return m_state != DispatcherState::rip_command; }

    // The command text (cache record 0).
    void cmdbuf_reset() { m_cmdbuf.cmdbuf_reset(); }
    bool cmdbuf_append(uint8_t byte) { return m_cmdbuf.cmdbuf_append(byte); }
    void cmdbuf_refresh() { m_cmdbuf.cmdbuf_refresh(); }
    std::string_view command_text() { return m_cmdbuf.text(); }
    CommandText& command() { return m_cmdbuf; }

    DispatcherState state() const { return m_state; }
    uint8_t lead_char() const { return m_lead_char; }

    // Transitions the ANSI layer asks for when a sequence it executes turns
    // the bytes that follow into something else.
    // The next Ctrl-A or Ctrl-B is ordinary text.
    void set_ctrl_ab_bypass() { m_ctrl_ab_bypass = true; }
    // The bytes that follow are a RIP command (ESC "[" "|" with stripping).
    void begin_rip_command();
    // The bytes that follow are ANSI music notes (ESC "[" "M").
    void begin_music();
    // A sequence given as a string is done: the bytes that follow are text.
    void end_sequence();

    // Puts the machine in any state, even one outside the enum, so that the
    // guard against a corrupted state can be exercised.
    void force_state(DispatcherState state) { m_state = state; }

    bool rip_line() const { return m_rip_line; }
    bool escape_pending() const { return m_escape_pending; }
    bool after_rip_line() const { return m_after_rip_line; }
    uint8_t saved_colour() const { return m_saved_colour; }
    bool collecting_reference() const { return m_code_length >= 0; }

    // Diagnostics: the deepest nesting of entries and the most bytes waiting
    // to be given back since construction.
    int peak_entry_depth() const { return m_peak_entry_depth; }
    std::size_t peak_pending() const { return m_peak_pending; }

private:
    using Handler = void (Dispatcher::*)(uint8_t);
    struct StateHandler {
        DispatcherState state;
        Handler handler;
    };
    static const std::array<StateHandler, kDispatcherStateCount> kHandlers;
    static constexpr bool handlers_follow_the_enum();

    class Entry;

    void run(std::span<const uint8_t> bytes);
    void give_back(std::span<const uint8_t> bytes);
    void give_back(uint8_t byte) { give_back(std::span<const uint8_t>(&byte, 1)); }
    void give_back_text_then(uint8_t byte);
    void step(uint8_t byte);

    void on_text(uint8_t byte);
    void on_escape_parameters(uint8_t byte);
    void on_escape_introducer(uint8_t byte);
    void on_rip_command(uint8_t byte);
    void on_line_start(uint8_t byte);
    void on_rip_line(uint8_t byte);
    void on_ctrl_ab(uint8_t byte);
    void on_code_lead(uint8_t byte);
    void on_play_argument(uint8_t byte);
    void on_music(uint8_t byte);
    void on_colour_code(uint8_t byte);
    void on_tear_line(uint8_t byte);
    void on_ctrl_e(uint8_t byte);
    void on_impossible_state();

    void escape_start(uint8_t byte);
    void code_start(uint8_t byte);
    void put_text(uint8_t byte);
    void put(uint8_t byte);
    void empty() { m_cmdbuf.cmdbuf_reset(); }
    void execute_parameters();
    void execute_rip();
    void execute_ansi_string(std::string_view text);
    void play_music();
    void close_reference();

    template <typename Call> void with_command_copy(Call call);

    core::Settings& m_settings;
    core::DisplayState& m_display;
    core::RunState& m_run;
    storage::Cache& m_cache;
    CommandText m_cmdbuf;

    TextOutput m_null_text;
    AnsiExecutor m_null_ansi;
    RipInterpreter m_null_rip;
    MusicPlayer m_null_music;
    PauseHandler m_null_pauses;
    VariableEvaluator m_null_variables;
    GraphicsStarter m_null_graphics;
    FaultReporter m_null_faults;
    TextOutput* m_text = &m_null_text;
    AnsiExecutor* m_ansi = &m_null_ansi;
    RipInterpreter* m_rip = &m_null_rip;
    MusicPlayer* m_music = &m_null_music;
    PauseHandler* m_pauses = &m_null_pauses;
    VariableEvaluator* m_variables = &m_null_variables;
    GraphicsStarter* m_graphics = &m_null_graphics;
    FaultReporter* m_faults = &m_null_faults;

    DispatcherState m_state = DispatcherState::line_start;
    // What the state alone does not tell, each read by the rows of a few
    // states: the byte that opened the sequence, shown if it fails;
    uint8_t m_lead_char = kEsc;
    // where an escape sequence returns (the line start keeps a RIP line
    // findable behind colour codes);
    DispatcherState m_return_state = DispatcherState::text;
    // a command was seen on this RIP line (else a bare "!" may still be text);
    bool m_rip_line = false;
    // a backslash waits for the next byte of a RIP line or command;
    bool m_escape_pending = false;
    // a RIP line or music string just ended: its LF (or an ESC) is dropped;
    bool m_after_rip_line = false;
    // the next Ctrl-A or Ctrl-B is text;
    bool m_ctrl_ab_bypass = false;
    // the state and the byte a Ctrl-A or Ctrl-B interrupted.
    DispatcherState m_held_state = DispatcherState::text;
    uint8_t m_held_ctrl = 0;
    uint8_t m_saved_colour = 7;

    // The "@" filter.
    int8_t m_code_length = -1; // -1: idle
    uint8_t m_code_lead = '@';
    std::array<uint8_t, kMaxNameLength + 1> m_code_name {};
    int m_expansion_depth = 0;

    struct Saved {
        DispatcherState state = DispatcherState::text;
        uint16_t length = 0;
        uint16_t capacity = CommandText::kInitialCapacity;
        uint8_t first_byte = 0;
    };
    Saved m_saved;

    // Bytes waiting to be dispatched, the next one at the back.
    std::vector<uint8_t> m_pending;
    int m_entry_depth = 0;
    int m_peak_entry_depth = 0;
    std::size_t m_peak_pending = 0;
};

} // namespace tavo::terminal
