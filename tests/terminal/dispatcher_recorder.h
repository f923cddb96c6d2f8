// A dispatcher on a real internal cache whose sinks write one log line of
// everything it did: text runs in quotes, every other call by name. The
// sinks behave like the parts they stand in for where the dispatcher's
// behaviour depends on it: the text window drops text while it is
// suppressed, ESC "[" "M" starts a music string, variables are looked up in
// a table and written to the result record.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "storage/cache_rig.h"
#include "terminal/dispatcher.h"

namespace tavo::terminal::testing {

// Bytes as C-like text: \r \n \e, \xNN for other control and high bytes.
inline std::string escaped(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == 27) {
            out += "\\e";
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '"') {
            out += "\\\"";
        } else if (byte < 0x20 || byte >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

class Recorder final : public TextOutput,
                       public AnsiExecutor,
                       public RipInterpreter,
                       public MusicPlayer,
                       public PauseHandler,
                       public VariableEvaluator,
                       public GraphicsStarter,
                       public FaultReporter {
public:
    Recorder(
        Dispatcher& dispatcher, storage::Cache& cache, core::Settings& settings, core::DisplayState& display)
        : m_dispatcher(dispatcher)
        , m_cache(cache)
        , m_settings(settings)
        , m_display(display)
    {
    }

    DispatcherSinks sinks() { return { this, this, this, this, this, this, this, this }; }

    const std::string& log() const { return m_log; }
    void clear() { m_log.clear(); }

    std::map<std::string, std::string> variables;
    uint8_t attribute = 7;
    bool ansi_result = true;
    int music_polls = 0;
    // Runs inside more_prompt, standing in for the text-mode prompt.
    std::function<void()> on_more;

    void textwin_put_char(uint8_t byte) override
    {
        if (m_settings.text_suppressed) {
            return;
        }
        if (!m_in_text) {
            separate();
            m_log += '"';
            m_in_text = true;
        } else {
            m_log.pop_back(); // reopen the quoted run
        }
        m_log += escaped(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        m_log += '"';
    }
    uint8_t textwin_get_attribute() override { return attribute; }
    void textwin_set_attribute(uint8_t value) override
    {
        attribute = value;
        char hex[16];
        std::snprintf(hex, sizeof hex, "attr(%02X)", value);
        call(hex);
    }
    void textwin_set_tab_stop() override { call("tab_set"); }
    void textwin_tab_stops(int op) override { call("tab_stops(" + std::to_string(op) + ")"); }
    void textwin_reverse_index() override { call("reverse_index"); }
    void textwin_reset() override { call("window_reset"); }

    bool ansi_execute() override
    {
        const std::string text(m_dispatcher.command_text());
        call("ansi(" + escaped(text) + ")");
        // As the ANSI layer does: "M" without a number starts a music string.
        if (text == "M") {
            m_dispatcher.begin_music();
        }
        return ansi_result;
    }
    void ansi_execute_string(std::string_view text) override { call("ansi_string(" + escaped(text) + ")"); }
    void rip_execute(std::string_view command) override { call("rip(" + escaped(command) + ")"); }
    void music_play(std::string_view notes) override { call("music(" + escaped(notes) + ")"); }
    int music_poll() override
    {
        ++music_polls;
        return 1;
    }
    void play_directive(std::string_view argument) override { call("play(" + escaped(argument) + ")"); }
    void more_prompt() override
    {
        call("more");
        if (on_more) {
            on_more();
        }
    }
    void evaluate_variable(std::string_view name, int mode, uint8_t delimiter) override
    {
        call("var(" + std::string(name) + "," + std::to_string(mode) + "," + static_cast<char>(delimiter)
            + ")");
        // An undefined name comes back as written.
        const auto found = variables.find(std::string(name));
        const std::string value = found != variables.end()
            ? found->second
            : std::string(1, static_cast<char>(delimiter)) + std::string(name) + static_cast<char>(delimiter);
        m_cache.cache_delete(storage::kKeyResult);
        if (!value.empty()) {
            const storage::CacheView view
                = m_cache.cache_get(storage::kKeyResult, nullptr, static_cast<uint16_t>(value.size()));
            std::memcpy(view.data(), value.data(), value.size());
        }
    }
    void graphics_start() override
    {
        m_display.reset_requested = false;
        call("graphics_start");
    }
    void fault_alarm() override { call("alarm"); }
    void wait_ms(int duration_ms) override { call("wait(" + std::to_string(duration_ms) + ")"); }

private:
    void separate()
    {
        if (!m_log.empty()) {
            m_log += ' ';
        }
    }
    void call(const std::string& entry)
    {
        separate();
        m_log += entry;
        m_in_text = false;
    }

    Dispatcher& m_dispatcher;
    storage::Cache& m_cache;
    core::Settings& m_settings;
    core::DisplayState& m_display;
    std::string m_log;
    bool m_in_text = false;
};

struct Options {
    int16_t message_handling = 0;
    int16_t anti_stripping = 0;
    int16_t rip_enabled = 1;
    int16_t ansi_enabled = 1;
};

// A dispatcher at the start of a stream, on an open cache.
struct DispatcherRig {
    storage::testing::CacheRig cache_rig;
    core::Settings& settings = cache_rig.settings;
    core::DisplayState display;
    core::RunState run;
    Dispatcher dispatcher { settings, display, run, cache_rig.cache };
    Recorder recorder { dispatcher, cache_rig.cache, settings, display };

    explicit DispatcherRig(const Options& options = {})
    {
        settings.message_handling = options.message_handling;
        settings.anti_stripping = options.anti_stripping;
        settings.rip_enabled = options.rip_enabled;
        settings.ansi_enabled = options.ansi_enabled;
        dispatcher.connect(recorder.sinks());
        dispatcher.dispatcher_line_start();
    }

    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            dispatcher.stream_feed_byte(static_cast<uint8_t>(c));
        }
    }

    std::string run_stream(std::string_view bytes)
    {
        feed(bytes);
        return recorder.log();
    }

    // What other parts do between two stream bytes: fill the cache until the
    // command text has been pushed out to the spill file, then let go again.
    void disturb_cache()
    {
        cache_rig.write(7, storage::testing::Bytes(3000, 0x77));
        cache_rig.write(6, storage::testing::Bytes(3000, 0x66));
        cache_rig.write(5, storage::testing::Bytes(1000, 0x55));
        cache_rig.cache.cache_delete(7);
        cache_rig.cache.cache_delete(6);
        cache_rig.cache.cache_delete(5);
    }
};

} // namespace tavo::terminal::testing
