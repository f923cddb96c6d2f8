// Everything the byte dispatcher hands its bytes to. Each interface is a
// null base: every operation does nothing (or answers the neutral value), so
// a test double overrides only what it records, and the viewer wires in the
// real text window, ANSI layer, RIP interpreter, music, pauses and variables
// one by one as they exist.
//
// The dispatcher and the ANSI layer know each other (the ANSI layer changes
// the dispatcher's state), so the sinks are connected after both exist.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavo::terminal {

// The text window operations the dispatcher uses directly.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Every displayable byte; the window itself drops it while text is
    // suppressed or the window is disabled.
    virtual void textwin_put_char(uint8_t) { }
    virtual uint8_t textwin_get_attribute() { return 7; }
    virtual void textwin_set_attribute(uint8_t) { }
    // A tab stop at the cursor column.
    virtual void textwin_set_tab_stop() { }
    // -1: every eighth column; 0: clear the stop at the cursor; 3: clear all
    // but the first column.
    virtual void textwin_tab_stops(int) { }
    virtual void textwin_reverse_index() { }
    // Whole screen, enabled, cursor home.
    virtual void textwin_reset() { }
};

// Executes the escape sequence collected in the dispatcher's command text.
class AnsiExecutor {
public:
    virtual ~AnsiExecutor() = default;
    // True when the sequence was executed, false when it was rejected.
    virtual bool ansi_execute() { return false; }
    // Runs a sequence given as text ("s", "u", "c"); leaves the dispatcher
    // in the text state with an empty command text.
    virtual void ansi_execute_string(std::string_view) { }
};

// The RIP command interpreter.
class RipInterpreter {
public:
    virtual ~RipInterpreter() = default;
    // One complete command: the bytes after its "|". The text stays valid for
    // the whole call even when the interpreter uses the internal cache.
    virtual void rip_execute(std::string_view) { }
};

class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // Queues an ANSI music string (notes, lengths, tempo; any case).
    virtual void music_play(std::string_view) { }
    // Services the queue between bytes; 1 when there is nothing to play.
    virtual int music_poll() { return 1; }
    // Milliseconds until the queue needs its next service: -1 when nothing
    // is queued or sounding, 0 when it is due now.
    virtual int ms_until_due() { return -1; }
};

class PauseHandler {
public:
    virtual ~PauseHandler() = default;
    // The argument of an "@PLAY(" directive.
    virtual void play_directive(std::string_view) { }
    virtual void more_prompt() { }
};

class VariableEvaluator {
public:
    virtual ~VariableEvaluator() = default;
    // Leaves the value of the named variable in the result record (cache key
    // 184). name: upper case, without delimiters; mode 0 allows every name;
    // delimiter: the stream code's lead byte.
    virtual void evaluate_variable(std::string_view /*name*/, int /*mode*/, uint8_t /*delimiter*/) { }
};

// The graphics start that carries out a reset a clicked region asked for.
class GraphicsStarter {
public:
    virtual ~GraphicsStarter() = default;
    virtual void graphics_start() { }
};

// Internal faults: the alarm and the pause after the error message.
class FaultReporter {
public:
    virtual ~FaultReporter() = default;
    virtual void fault_alarm() { }
    virtual void wait_ms(int) { }
};

// The dispatcher's connections; a null member keeps the null base.
struct DispatcherSinks {
    TextOutput* text = nullptr;
    AnsiExecutor* ansi = nullptr;
    RipInterpreter* rip = nullptr;
    MusicPlayer* music = nullptr;
    PauseHandler* pauses = nullptr;
    VariableEvaluator* variables = nullptr;
    GraphicsStarter* graphics = nullptr;
    FaultReporter* faults = nullptr;
};

} // namespace tavo::terminal
