#include "terminal/dispatcher.h"

#include <algorithm>
#include <initializer_list>

namespace tavo::terminal {

namespace {

    constexpr uint8_t kCtrlA = 1;
    constexpr uint8_t kCtrlB = 2;
    constexpr uint8_t kCtrlE = 5;
    constexpr uint8_t kLf = 10;
    constexpr uint8_t kCr = 13;
    constexpr uint8_t kEsc = Dispatcher::kEsc;
    constexpr uint8_t kGrave = 0x60;
    constexpr uint8_t kInterpunct = 0xFA;
    constexpr std::string_view kPlayPattern = "@PLAY(";
    constexpr std::string_view kInternalError = "*** TAVO internal logic error! ***";
    constexpr int kInternalErrorWaitMs = 3000;

    // The transitions, state by state ("again": the byte is dispatched anew
    // in the next state; "given back": the collected bytes become text).
    //
    // any but 3, 6  Ctrl-A/B -> ctrl_ab, the state held (RIP on, not bypassed)
    // 0 text        LF -> line_start | ESC ` 0xFA -> escape_introducer (ANSI on)
    //               "@", "#" (anti-stripping) -> code_lead | else shown
    // 1 parameters  0x20-0x7E collected | final byte: executed -> return state
    //               (text or line_start) | control, 8-bit: given back -> text
    // 2 introducer  [ ] & -> escape_parameters | 7 8 Z D E H M c done -> text
    //               | else the lead shown -> text, again
    // 3 rip_command "|" executed, stays | CR executed -> text | "\" escaped
    //               rows | full: executed -> rip_line | RIP off: given back
    // 4 line_start  "!" -> rip_line | "-" -> tear_line | Ctrl-E -> ctrl_e
    //               | NUL dropped | else -> text, again, sequences return here
    // 5 rip_line    "|" -> rip_command | CR -> text | after a bare "!" any
    //               other byte: "!" and the byte -> text, again
    // 6 ctrl_ab     "|" -> rip_command | else the held state, Ctrl and byte again
    // 7 code_lead   "X" -> colour_code | "PLAY(" -> play_argument | "&" ->
    //               escape_introducer | else the lead shown -> text, again
    // 8 play        ")" or full: the directive runs -> text
    // 9 music       0x20-0x7F collected | ESC ` 0xFA [ played -> text, again
    //               | else played -> text (the terminator dropped)
    // 10 colour     two hex digits set the colour -> text | else given back
    // 11 tear_line  "---" and a blank hide text -> line_start | else given back
    // 12 ctrl_e     CR: More prompt -> text | else Ctrl-E shown -> text, again
    // The ANSI layer asks for: rip_command (ESC "[" "|"), music (ESC "[" "M"),
    // text (a sequence given as a string is done).

    // A state's table: one action per byte value. Rows are applied in order, so
    // a single byte may override a range given before it.
    template <typename Action> struct Row {
        int first;
        int last;
        Action action;
        constexpr Row(int byte, Action row_action)
            : first(byte)
            , last(byte)
            , action(row_action)
        {
        }
        constexpr Row(int first_byte, int last_byte, Action row_action)
            : first(first_byte)
            , last(last_byte)
            , action(row_action)
        {
        }
    };

    template <typename Action>
    constexpr std::array<Action, 256> byte_table(Action otherwise, std::initializer_list<Row<Action>> rows)
    {
        std::array<Action, 256> table {};
        table.fill(otherwise);
        for (const Row<Action>& row : rows) {
            for (int byte = row.first; byte <= row.last; ++byte) {
                table[static_cast<std::size_t>(byte)] = row.action;
            }
        }
        return table;
    }

    // State 0, text.
    enum class TextAction : uint8_t { text, line_feed, esc, escape_lead, hash, at };
    constexpr auto kTextTable = byte_table<TextAction>(TextAction::text,
        {
            { kLf, TextAction::line_feed },
            { kEsc, TextAction::esc },
            { kGrave, TextAction::escape_lead },
            { kInterpunct, TextAction::escape_lead },
            { '#', TextAction::hash },
            { '@', TextAction::at },
        });

    // State 2, after an escape introducer.
    enum class IntroducerAction : uint8_t {
        other,
        parameters,
        save_cursor,
        restore_cursor,
        identify,
        index,
        next_line,
        tab_set,
        reverse_index,
        reset,
    };
    constexpr auto kIntroducerTable = byte_table<IntroducerAction>(IntroducerAction::other,
        {
            { '[', IntroducerAction::parameters },
            { ']', IntroducerAction::parameters },
            { '&', IntroducerAction::parameters },
            { '7', IntroducerAction::save_cursor },
            { '8', IntroducerAction::restore_cursor },
            { 'Z', IntroducerAction::identify },
            { 'D', IntroducerAction::index },
            { 'E', IntroducerAction::next_line },
            { 'H', IntroducerAction::tab_set },
            { 'M', IntroducerAction::reverse_index },
            { 'c', IntroducerAction::reset },
        });

    // State 3, a RIP command. After a backslash the escaped rows apply: the
    // backslash protects the framing bytes, "&" ends a command and a CR
    // continues it on the next line.
    enum class RipCommandAction : uint8_t {
        collect,
        backslash,
        execute,
        end_line,
        continue_line,
        drop,
        interpunct,
        collect_escaped, // the decoder sees the backslash too
        collect_protected, // the backslash only guarded the framing
    };
    constexpr auto kRipCommandTable = byte_table<RipCommandAction>(RipCommandAction::collect,
        {
            { '\\', RipCommandAction::backslash },
            { '|', RipCommandAction::execute },
            { kCr, RipCommandAction::end_line },
            { kLf, RipCommandAction::drop },
            { kInterpunct, RipCommandAction::interpunct },
        });
    constexpr auto kRipEscapedTable = byte_table<RipCommandAction>(RipCommandAction::collect_escaped,
        {
            { '!', RipCommandAction::collect_protected },
            { '|', RipCommandAction::collect_protected },
            { '\\', RipCommandAction::collect_protected },
            { '&', RipCommandAction::execute },
            { kCr, RipCommandAction::continue_line },
        });

    // State 4, line start.
    enum class LineStartAction : uint8_t { other, nul, bang, dash, ctrl_e, space };
    constexpr auto kLineStartTable = byte_table<LineStartAction>(LineStartAction::other,
        {
            { 0, LineStartAction::nul },
            { '!', LineStartAction::bang },
            { '-', LineStartAction::dash },
            { kCtrlE, LineStartAction::ctrl_e },
            { ' ', LineStartAction::space },
        });

    // State 9, ANSI music text.
    enum class MusicAction : uint8_t { end, interrupt, carriage_return, note };
    constexpr auto kMusicTable = byte_table<MusicAction>(MusicAction::end,
        {
            { 0x20, 0x7F, MusicAction::note },
            { kEsc, MusicAction::interrupt },
            { kGrave, MusicAction::interrupt },
            { kInterpunct, MusicAction::interrupt },
            { '[', MusicAction::interrupt },
            { kCr, MusicAction::carriage_return },
        });

    // State 1, escape parameters: a final byte ends them, a control or
    // 8-bit byte breaks them off.
    enum class ParameterAction : uint8_t { broken, parameter, final };
    constexpr auto kParameterTable = byte_table<ParameterAction>(ParameterAction::broken,
        {
            { 0x20, 0x7E, ParameterAction::parameter },
            { 'A', 'Z', ParameterAction::final },
            { 'a', 'z', ParameterAction::final },
            { '!', ParameterAction::final },
            { '@', ParameterAction::final },
            { '|', ParameterAction::final },
            { '&', ParameterAction::final },
        });

    // State 6, after Ctrl-A or Ctrl-B.
    enum class CtrlAbAction : uint8_t { resume, command };
    constexpr auto kCtrlAbTable
        = byte_table<CtrlAbAction>(CtrlAbAction::resume, { { '|', CtrlAbAction::command } });

    // State 7, after an "@" or "#" lead: "@X" or a letter of "@PLAY(".
    enum class CodeLeadAction : uint8_t { other, ampersand, colour, play };
    constexpr auto kCodeLeadTable = byte_table<CodeLeadAction>(CodeLeadAction::other,
        {
            { '&', CodeLeadAction::ampersand },
            { 'X', CodeLeadAction::colour },
            { 'P', CodeLeadAction::play },
            { 'L', CodeLeadAction::play },
            { 'A', CodeLeadAction::play },
            { 'Y', CodeLeadAction::play },
            { '(', CodeLeadAction::play },
        });

    // State 8, the argument of "@PLAY(".
    enum class PlayAction : uint8_t { argument, close };
    constexpr auto kPlayTable = byte_table<PlayAction>(PlayAction::argument, { { ')', PlayAction::close } });

    // State 5, on a RIP line between commands, in four row sets: whether a
    // command has been seen on the line (else "!" began it and the line may
    // still be text), and whether a backslash is pending.
    enum class RipLineAction : uint8_t { skip, command, not_rip, end_line, continue_line, backslash, keep };
    constexpr auto kAfterBangTable
        = byte_table<RipLineAction>(RipLineAction::not_rip, { { '|', RipLineAction::command } });
    constexpr auto kAfterBangEscapedTable
        = byte_table<RipLineAction>(RipLineAction::not_rip, { { '&', RipLineAction::command } });
    constexpr auto kRipLineTable = byte_table<RipLineAction>(RipLineAction::skip,
        {
            { '|', RipLineAction::command },
            { kCr, RipLineAction::end_line },
            { '\\', RipLineAction::backslash },
            { kLf, RipLineAction::keep },
        });
    constexpr auto kRipLineEscapedTable = byte_table<RipLineAction>(RipLineAction::skip,
        {
            { '&', RipLineAction::command },
            { kCr, RipLineAction::continue_line },
            { '\\', RipLineAction::backslash },
            { kLf, RipLineAction::keep },
        });

    // State 10, the two digits of "@X". Colour codes take upper-case
    // hexadecimal digits only.
    enum class ColourAction : uint8_t { not_digit, digit };
    constexpr auto kColourTable = byte_table<ColourAction>(ColourAction::not_digit,
        {
            { '0', '9', ColourAction::digit },
            { 'A', 'F', ColourAction::digit },
        });

    // State 11, a tear line: three dashes, then a blank or a control byte.
    enum class TearAction : uint8_t { other, dash, blank };
    constexpr auto kTearTable = byte_table<TearAction>(TearAction::other,
        {
            { 0x00, 0x20, TearAction::blank },
            { '-', TearAction::dash },
        });

    // State 12, after Ctrl-E at a line start.
    enum class CtrlEAction : uint8_t { other, pause };
    constexpr auto kCtrlETable = byte_table<CtrlEAction>(CtrlEAction::other, { { kCr, CtrlEAction::pause } });

    // Colour codes take upper-case hexadecimal digits only.
    constexpr int hex_value(uint8_t byte)
    {
        if (byte >= '0' && byte <= '9') {
            return byte - '0';
        }
        if (byte >= 'A' && byte <= 'F') {
            return byte - 'A' + 10;
        }
        return -1;
    }

    // What a variable name may hold: "!" to "Z" and "_"; lower case ends it.
    constexpr bool is_name_byte(uint8_t byte)
    {
        return (byte >= 0x21 && byte <= 0x5A) || byte == '_';
    }

    std::span<const uint8_t> bytes_of(std::string_view text)
    {
        return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
    }

} // namespace

// One entry from outside the state machine's own loop: the command text may
// have moved since the last byte, and the nesting is counted.
class Dispatcher::Entry {
public:
    explicit Entry(Dispatcher& dispatcher)
        : m_dispatcher(dispatcher)
    {
        m_dispatcher.m_cmdbuf.mark_stale();
        ++m_dispatcher.m_entry_depth;
        m_dispatcher.m_peak_entry_depth
            = std::max(m_dispatcher.m_peak_entry_depth, m_dispatcher.m_entry_depth);
    }
    ~Entry() { --m_dispatcher.m_entry_depth; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    Dispatcher& m_dispatcher;
};

constexpr std::array<Dispatcher::StateHandler, kDispatcherStateCount> Dispatcher::kHandlers = { {
    { DispatcherState::text, &Dispatcher::on_text },
    { DispatcherState::escape_parameters, &Dispatcher::on_escape_parameters },
    { DispatcherState::escape_introducer, &Dispatcher::on_escape_introducer },
    { DispatcherState::rip_command, &Dispatcher::on_rip_command },
    { DispatcherState::line_start, &Dispatcher::on_line_start },
    { DispatcherState::rip_line, &Dispatcher::on_rip_line },
    { DispatcherState::ctrl_ab, &Dispatcher::on_ctrl_ab },
    { DispatcherState::code_lead, &Dispatcher::on_code_lead },
    { DispatcherState::play_argument, &Dispatcher::on_play_argument },
    { DispatcherState::music, &Dispatcher::on_music },
    { DispatcherState::colour_code, &Dispatcher::on_colour_code },
    { DispatcherState::tear_line, &Dispatcher::on_tear_line },
    { DispatcherState::ctrl_e, &Dispatcher::on_ctrl_e },
} };

// The handlers are looked up by the state's value.
constexpr bool Dispatcher::handlers_follow_the_enum()
{
    for (std::size_t i = 0; i < kHandlers.size(); ++i) {
        if (static_cast<std::size_t>(kHandlers[i].state) != i) {
            return false;
        }
    }
    return true;
}

Dispatcher::Dispatcher(
    core::Settings& settings, core::DisplayState& display, core::RunState& run, storage::Cache& cache)
    : m_settings(settings)
    , m_display(display)
    , m_run(run)
    , m_cache(cache)
    , m_cmdbuf(cache)
{
    // The most that can wait: one full command text given back, a few bytes
    // of the sequences around it.
    m_pending.reserve(2 * CommandText::kMaxCapacity);
}

void Dispatcher::connect(const DispatcherSinks& sinks)
{
    m_text = sinks.text ? sinks.text : &m_null_text;
    m_ansi = sinks.ansi ? sinks.ansi : &m_null_ansi;
    m_rip = sinks.rip ? sinks.rip : &m_null_rip;
    m_music = sinks.music ? sinks.music : &m_null_music;
    m_pauses = sinks.pauses ? sinks.pauses : &m_null_pauses;
    m_variables = sinks.variables ? sinks.variables : &m_null_variables;
    m_graphics = sinks.graphics ? sinks.graphics : &m_null_graphics;
    m_faults = sinks.faults ? sinks.faults : &m_null_faults;
}

// ---- The "@" filter ----

void Dispatcher::stream_feed_byte(uint8_t byte)
{
    if (!m_settings.message_handling) {
        dispatch_byte(byte);
        return;
    }
    if (m_code_length < 0) {
        const bool lead = byte == '@' || (byte == '#' && m_settings.anti_stripping);
        if (lead && m_expansion_depth < kMaxExpansionDepth) {
            m_code_length = 0;
            m_code_lead = byte;
            return;
        }
        dispatch_byte(byte);
        return;
    }
    if (byte == '@') {
        close_reference();
        return;
    }
    if (m_code_length == kMaxNameLength || !is_name_byte(byte)) {
        // Not a reference after all: the lead, the name so far and this byte.
        std::array<uint8_t, kMaxNameLength + 2> back {};
        std::size_t count = 0;
        back[count++] = m_code_lead;
        for (int i = 0; i < m_code_length; ++i) {
            back[count++] = m_code_name[static_cast<std::size_t>(i)];
        }
        back[count++] = byte;
        m_code_length = -1;
        run({ back.data(), count });
        return;
    }
    if (m_code_length == 0 && byte == 'X') {
        // A PCBoard colour code goes straight to the state machine.
        m_code_length = -1;
        const std::array<uint8_t, 2> code { m_code_lead, 'X' };
        run(code);
        return;
    }
    m_code_name[static_cast<std::size_t>(m_code_length)] = byte;
    ++m_code_length;
}

void Dispatcher::close_reference()
{
    const std::size_t length = static_cast<std::size_t>(m_code_length);
    const uint8_t lead = m_code_lead;
    m_code_length = -1;
    std::array<char, kMaxNameLength + 1> name {};
    std::copy_n(m_code_name.begin(), length, name.begin());

    if (length == 2 && hex_value(m_code_name[0]) >= 0 && hex_value(m_code_name[1]) >= 0) {
        // Wildcat @hh@ is the PCBoard @Xhh.
        const std::array<uint8_t, 4> code { lead, 'X', m_code_name[0], m_code_name[1] };
        run(code);
        return;
    }

    m_variables->evaluate_variable({ name.data(), length }, 0, lead);
    m_cmdbuf.cmdbuf_refresh();
    // The value is copied out first: playing it may evaluate other references,
    // which reuse the result record.
    std::array<uint8_t, kMaxExpansionLength> value {};
    std::size_t value_length = 0;
    if (storage::CacheView result = m_cache.cache_get(storage::kKeyResult)) {
        value_length = std::min<std::size_t>(result.size(), kMaxExpansionLength);
        std::copy_n(result.data(), value_length, value.begin());
    }
    if (value_length > 0) {
        ++m_expansion_depth;
        dispatch_byte(value[0]);
        for (std::size_t i = 1; i < value_length; ++i) {
            stream_feed_byte(value[i]);
        }
        --m_expansion_depth;
    }
    if (m_cache.is_open()) {
        m_cache.cache_delete(storage::kKeyResult);
    }
    m_cmdbuf.mark_stale();
}

// ---- The state machine's loop ----

void Dispatcher::dispatch_byte(uint8_t byte)
{
    run({ &byte, 1 });
}

void Dispatcher::dispatch_string(std::string_view text)
{
    run(bytes_of(text));
}

void Dispatcher::run(std::span<const uint8_t> bytes)
{
    Entry entry(*this);
    const std::size_t base = m_pending.size();
    give_back(bytes);
    while (m_pending.size() > base) {
        const uint8_t byte = m_pending.back();
        m_pending.pop_back();
        step(byte);
    }
}

void Dispatcher::give_back(std::span<const uint8_t> bytes)
{
    for (std::size_t i = bytes.size(); i-- > 0;) {
        m_pending.push_back(bytes[i]);
    }
    m_peak_pending = std::max(m_peak_pending, m_pending.size());
}

// The collected bytes go back to be dispatched again, then the byte that
// broke the sequence. The text is emptied before they run, so that a sequence
// they start collects from an empty text.
void Dispatcher::give_back_text_then(uint8_t byte)
{
    give_back(byte);
    give_back(bytes_of(m_cmdbuf.text()));
    empty();
}

void Dispatcher::step(uint8_t byte)
{
    m_music->music_poll();
    if (m_display.reset_requested) {
        m_graphics->graphics_start();
        m_cmdbuf.mark_stale();
    }
    if (byte == kCtrlA || byte == kCtrlB) {
        if (m_state != DispatcherState::rip_command && m_state != DispatcherState::ctrl_ab
            && m_settings.rip_enabled && !m_ctrl_ab_bypass) {
            m_held_state = m_state;
            m_held_ctrl = byte;
            m_state = DispatcherState::ctrl_ab;
            return;
        }
        m_ctrl_ab_bypass = false;
    }
    static_assert(handlers_follow_the_enum(), "one handler per state, in the enum's order");
    const auto index = static_cast<std::size_t>(static_cast<int16_t>(m_state));
    if (index >= kHandlers.size()) {
        on_impossible_state();
        return;
    }
    (this->*kHandlers[index].handler)(byte);
}

// ---- Shared actions ----

void Dispatcher::escape_start(uint8_t byte)
{
    m_lead_char = byte;
    m_after_rip_line = false;
    m_state = DispatcherState::escape_introducer;
}

void Dispatcher::code_start(uint8_t byte)
{
    m_state = DispatcherState::code_lead;
    m_lead_char = byte;
    empty();
}

void Dispatcher::put(uint8_t byte)
{
    m_text->textwin_put_char(byte);
    // A line feed may page, and the More prompt uses the cache.
    m_cmdbuf.mark_stale();
}

// The "anything else" row of the text state.
void Dispatcher::put_text(uint8_t byte)
{
    m_return_state = DispatcherState::text;
    m_after_rip_line = false;
    m_ctrl_ab_bypass = false;
    put(byte);
}

// Call-outs that may wait or use the internal cache get a copy of the command
// text that stays put while they run.
template <typename Call> void Dispatcher::with_command_copy(Call call)
{
    std::array<char, CommandText::kMaxCapacity> copy;
    const std::string_view text = m_cmdbuf.text();
    std::copy(text.begin(), text.end(), copy.begin());
    copy[text.size()] = 0;
    call(std::string_view(copy.data(), text.size()));
    m_cmdbuf.mark_stale();
}

void Dispatcher::execute_rip()
{
    with_command_copy([this](std::string_view command) { m_rip->rip_execute(command); });
    empty();
}

void Dispatcher::execute_ansi_string(std::string_view text)
{
    m_ansi->ansi_execute_string(text);
    m_cmdbuf.mark_stale();
    m_state = DispatcherState::text;
    empty();
}

void Dispatcher::play_music()
{
    with_command_copy([this](std::string_view notes) { m_music->music_play(notes); });
    empty();
}

void Dispatcher::begin_music()
{
    empty();
    m_state = DispatcherState::music;
}

void Dispatcher::end_sequence()
{
    empty();
    m_state = DispatcherState::text;
}

void Dispatcher::begin_rip_command()
{
    empty();
    m_state = DispatcherState::rip_command;
    m_rip_line = true;
    m_escape_pending = false;
}

// ---- The states ----

void Dispatcher::on_text(uint8_t byte)
{
    switch (kTextTable[byte]) {
    case TextAction::line_feed:
        if (!m_after_rip_line) {
            put(kLf);
        }
        m_state = DispatcherState::line_start;
        m_after_rip_line = false;
        m_return_state = DispatcherState::text;
        return;
    case TextAction::esc:
        if (!m_settings.ansi_enabled) {
            put_text(byte);
        } else if (m_after_rip_line) {
            m_after_rip_line = false; // dropped
        } else {
            escape_start(byte);
        }
        return;
    case TextAction::escape_lead:
        if (m_settings.ansi_enabled) {
            escape_start(byte);
        } else {
            put_text(byte);
        }
        return;
    case TextAction::hash:
        if (m_settings.anti_stripping) {
            code_start(byte);
        } else {
            put_text(byte);
        }
        return;
    case TextAction::at:
        code_start(byte);
        return;
    case TextAction::text:
        put_text(byte);
        return;
    }
}

void Dispatcher::on_escape_parameters(uint8_t byte)
{
    switch (kParameterTable[byte]) {
    case ParameterAction::broken:
        m_state = DispatcherState::text;
        if (m_lead_char != 0) {
            put(m_lead_char);
        }
        put('[');
        give_back_text_then(byte);
        return;
    case ParameterAction::parameter:
        if (m_cmdbuf.cmdbuf_append(byte)) {
            return;
        }
        break; // a text too long to take more: execute what there is
    case ParameterAction::final:
        m_cmdbuf.cmdbuf_append(byte);
        break;
    }
    execute_parameters();
}

void Dispatcher::execute_parameters()
{
    m_state = m_return_state;
    if (m_settings.message_handling || !m_settings.text_suppressed) {
        const bool executed = m_ansi->ansi_execute();
        m_cmdbuf.mark_stale();
        if (executed && m_settings.message_handling) {
            m_settings.text_suppressed = 0;
        }
    }
    empty();
}

void Dispatcher::on_escape_introducer(uint8_t byte)
{
    switch (kIntroducerTable[byte]) {
    case IntroducerAction::parameters:
        m_state = DispatcherState::escape_parameters;
        return;
    case IntroducerAction::save_cursor:
        execute_ansi_string("s");
        return;
    case IntroducerAction::restore_cursor:
        execute_ansi_string("u");
        return;
    case IntroducerAction::identify:
        execute_ansi_string("c");
        return;
    case IntroducerAction::index:
        put(kLf);
        break;
    case IntroducerAction::next_line:
        put(kLf);
        put(kCr);
        break;
    case IntroducerAction::tab_set:
        m_text->textwin_set_tab_stop();
        break;
    case IntroducerAction::reverse_index:
        m_text->textwin_reverse_index();
        m_cmdbuf.mark_stale();
        break;
    case IntroducerAction::reset:
        m_text->textwin_set_attribute(7);
        m_text->textwin_tab_stops(-1);
        break;
    case IntroducerAction::other:
        if (m_lead_char != 0) {
            put(m_lead_char);
        }
        m_state = DispatcherState::text;
        empty();
        give_back(byte);
        return;
    }
    m_state = DispatcherState::text;
    empty();
}

void Dispatcher::on_rip_command(uint8_t byte)
{
    if (!m_settings.rip_enabled) {
        // RIP was switched off under a command: what was collected is text.
        m_state = DispatcherState::text;
        m_rip_line = false;
        give_back_text_then(byte);
        return;
    }
    bool stored = true;
    switch ((m_escape_pending ? kRipEscapedTable : kRipCommandTable)[byte]) {
    case RipCommandAction::backslash:
        m_escape_pending = true;
        return;
    case RipCommandAction::execute:
        execute_rip(); // the next command follows on this line
        m_escape_pending = false;
        return;
    case RipCommandAction::end_line:
        execute_rip();
        m_rip_line = false;
        m_after_rip_line = true;
        m_state = DispatcherState::text;
        return;
    case RipCommandAction::continue_line:
        m_escape_pending = false; // a backslash continues the command on the next line
        return;
    case RipCommandAction::drop:
        return;
    case RipCommandAction::interpunct:
        if (m_settings.message_handling) {
            return;
        }
        stored = m_cmdbuf.cmdbuf_append(byte);
        break;
    case RipCommandAction::collect:
        stored = m_cmdbuf.cmdbuf_append(byte);
        break;
    case RipCommandAction::collect_escaped:
        m_escape_pending = false;
        stored = m_cmdbuf.cmdbuf_append('\\') && m_cmdbuf.cmdbuf_append(byte);
        break;
    case RipCommandAction::collect_protected:
        m_escape_pending = false;
        stored = m_cmdbuf.cmdbuf_append(byte);
        break;
    }
    if (!stored) {
        // Too long: run what was collected and skip the rest up to the next "|".
        execute_rip();
        m_state = DispatcherState::rip_line;
    }
}

void Dispatcher::on_line_start(uint8_t byte)
{
    switch (kLineStartTable[byte]) {
    case LineStartAction::nul:
        return;
    case LineStartAction::bang:
        if (m_settings.rip_enabled) {
            m_state = DispatcherState::rip_line;
            return;
        }
        break;
    case LineStartAction::dash:
        if (m_settings.message_handling) {
            m_state = DispatcherState::tear_line;
            empty();
            m_cmdbuf.cmdbuf_append('-');
            return;
        }
        break;
    case LineStartAction::ctrl_e:
        if (m_settings.ansi_enabled) {
            m_state = DispatcherState::ctrl_e;
            return;
        }
        break;
    case LineStartAction::space:
        if (m_settings.anti_stripping) {
            put(byte);
            return;
        }
        break;
    case LineStartAction::other:
        break;
    }
    // An escape sequence from here comes back to the line start, so colour
    // codes in front of "!|" do not hide a RIP line.
    m_return_state = DispatcherState::line_start;
    m_state = DispatcherState::text;
    empty();
    give_back(byte);
}

void Dispatcher::on_rip_line(uint8_t byte)
{
    static constexpr std::array<const std::array<RipLineAction, 256>*, 4> kRowSets {
        &kAfterBangTable,
        &kAfterBangEscapedTable,
        &kRipLineTable,
        &kRipLineEscapedTable,
    };
    const std::size_t row_set = (m_rip_line ? 2U : 0U) + (m_escape_pending ? 1U : 0U);
    switch ((*kRowSets[row_set])[byte]) {
    case RipLineAction::command:
        begin_rip_command();
        return;
    case RipLineAction::not_rip: {
        // "!" not followed by "|": an ordinary line after all.
        put(kLf);
        m_state = DispatcherState::text;
        empty();
        const std::array<uint8_t, 2> back { '!', byte };
        give_back(back);
        return;
    }
    case RipLineAction::end_line:
        m_rip_line = false;
        m_state = DispatcherState::text;
        empty();
        m_after_rip_line = true;
        return;
    case RipLineAction::continue_line:
    case RipLineAction::skip:
        m_escape_pending = false;
        return;
    case RipLineAction::backslash:
        m_escape_pending = true;
        return;
    case RipLineAction::keep:
        return;
    }
}

void Dispatcher::on_ctrl_ab(uint8_t byte)
{
    switch (kCtrlAbTable[byte]) {
    case CtrlAbAction::command:
        // A RIP command may start in the middle of a line this way.
        m_after_rip_line = false;
        m_state = DispatcherState::rip_command;
        empty();
        m_rip_line = true;
        return;
    case CtrlAbAction::resume:
        break;
    }
    m_state = m_held_state;
    m_ctrl_ab_bypass = true;
    const std::array<uint8_t, 2> back { m_held_ctrl, byte };
    give_back(back);
}

void Dispatcher::on_code_lead(uint8_t byte)
{
    const CodeLeadAction action = kCodeLeadTable[byte];
    if (action == CodeLeadAction::ampersand && m_settings.anti_stripping && m_settings.ansi_enabled
        && m_cmdbuf.empty()) {
        escape_start(byte); // #&[ and @&[ open a sequence like ESC "["
        return;
    }
    m_cmdbuf.cmdbuf_append(byte);
    const std::size_t matched = m_cmdbuf.length(); // the lead is character 0
    switch (action) {
    case CodeLeadAction::play:
        if (matched < kPlayPattern.size() && byte == static_cast<uint8_t>(kPlayPattern[matched])) {
            if (matched == kPlayPattern.size() - 1) {
                empty();
                m_state = DispatcherState::play_argument;
            }
            return;
        }
        break;
    case CodeLeadAction::colour:
        if (matched == 1) {
            m_state = DispatcherState::colour_code;
            empty();
            return;
        }
        break;
    case CodeLeadAction::ampersand:
    case CodeLeadAction::other:
        break;
    }
    m_state = DispatcherState::text;
    put(m_lead_char);
    give_back(byte);
    give_back(bytes_of(kPlayPattern.substr(1, std::min(matched, kPlayPattern.size()) - 1)));
    empty();
}

void Dispatcher::on_play_argument(uint8_t byte)
{
    switch (kPlayTable[byte]) {
    case PlayAction::argument:
        if (m_cmdbuf.cmdbuf_append(byte)) {
            return;
        }
        break; // a full text ends the argument
    case PlayAction::close:
        break;
    }
    if (m_settings.message_handling) {
        m_settings.text_suppressed = 0;
    }
    with_command_copy([this](std::string_view argument) { m_pauses->play_directive(argument); });
    empty();
    m_state = DispatcherState::text;
}

void Dispatcher::on_music(uint8_t byte)
{
    switch (kMusicTable[byte]) {
    case MusicAction::note:
        m_cmdbuf.cmdbuf_append(byte); // a full text drops further notes
        return;
    case MusicAction::interrupt:
        play_music();
        m_state = DispatcherState::text;
        give_back(byte);
        return;
    case MusicAction::carriage_return:
        play_music();
        m_state = DispatcherState::text;
        m_after_rip_line = true;
        return;
    case MusicAction::end:
        play_music(); // the terminator (usually Ctrl-N) is dropped
        m_state = DispatcherState::text;
        return;
    }
}

void Dispatcher::on_colour_code(uint8_t byte)
{
    if (kColourTable[byte] == ColourAction::not_digit) {
        std::array<uint8_t, 3> back {};
        std::size_t count = 0;
        back[count++] = 'X';
        if (!m_cmdbuf.empty()) {
            back[count++] = m_cmdbuf.first_byte();
        }
        back[count++] = byte;
        empty();
        m_state = DispatcherState::text;
        put(m_lead_char);
        give_back({ back.data(), count });
        return;
    }
    m_cmdbuf.cmdbuf_append(byte);
    if (m_cmdbuf.length() < 2) {
        return;
    }
    if (m_settings.message_handling) {
        m_settings.text_suppressed = 0;
    }
    m_state = DispatcherState::text;
    if (!m_settings.text_suppressed) {
        const std::string_view digits = m_cmdbuf.text();
        const int value
            = 16 * hex_value(static_cast<uint8_t>(digits[0])) + hex_value(static_cast<uint8_t>(digits[1]));
        if (value == 0xFF) {
            m_text->textwin_set_attribute(m_saved_colour);
        } else if (value == 0x00) {
            m_saved_colour = m_text->textwin_get_attribute();
        } else {
            m_text->textwin_set_attribute(static_cast<uint8_t>(value));
        }
    }
    empty();
}

void Dispatcher::on_tear_line(uint8_t byte)
{
    const TearAction wanted = m_cmdbuf.length() >= 3 ? TearAction::blank : TearAction::dash;
    const bool fits = kTearTable[byte] == wanted;
    if (!fits) {
        m_state = DispatcherState::text;
        give_back_text_then(byte);
        return;
    }
    m_cmdbuf.cmdbuf_append(byte);
    if (m_cmdbuf.length() >= 4) {
        // "--- " ends a message: the text after it is hidden until the next
        // colour code, escape sequence or pause turns it on again.
        m_settings.text_suppressed = 1;
        empty();
        m_state = DispatcherState::line_start;
    }
}

void Dispatcher::on_ctrl_e(uint8_t byte)
{
    switch (kCtrlETable[byte]) {
    case CtrlEAction::pause:
        if (m_settings.message_handling) {
            m_settings.text_suppressed = 0;
        }
        m_state = DispatcherState::text;
        empty();
        m_pauses->more_prompt();
        m_cmdbuf.mark_stale();
        return;
    case CtrlEAction::other:
        break;
    }
    m_state = DispatcherState::text;
    put(kCtrlE);
    give_back(byte);
}

void Dispatcher::on_impossible_state()
{
    m_faults->fault_alarm();
    m_settings.text_suppressed = 0;
    m_text->textwin_reset();
    m_state = DispatcherState::text;
    empty();
    dispatch_string(kInternalError);
    m_faults->wait_ms(kInternalErrorWaitMs);
    m_run.abort_requested = true;
}

// ---- Stream start and the More prompt ----

void Dispatcher::dispatcher_line_start()
{
    m_state = DispatcherState::line_start;
    m_saved_colour = 7;
    empty();
}

void Dispatcher::dispatcher_save(bool restore)
{
    if (!restore) {
        m_saved.state = m_state;
        m_saved.length = m_cmdbuf.length();
        m_saved.capacity = m_cmdbuf.capacity();
        m_saved.first_byte = m_cmdbuf.first_byte();
        return;
    }
    m_state = m_saved.state;
    m_cmdbuf.restore(m_saved.length, m_saved.capacity, m_saved.first_byte);
}

} // namespace tavo::terminal
