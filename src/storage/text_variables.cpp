/*
 * Expands variable references inside the cached text record and evaluates single variable names.
 * expand_text walks the record with a small state machine. It cuts out each "$NAME$", evaluates it
 * with evaluate_variable and splices the result record's text back in. A "((...))" pick list is
 * moved to its own record and handed to the choice dialog. evaluate_variable handles the special
 * forms first, then looks the name up: built-ins become values through value_of or actions through
 * run_action, and stored names come from VariableFiles. A ":digits" suffix is held in
 * m_format_spec until format_result or an action uses it.
 */
#include "storage/text_variables.h"

#include <algorithm>
#include <cstdio>

#include "storage/builtin_variables.h"
#include "storage/cache_text.h"
#include "storage/date_values.h"

namespace tavo::storage {

namespace {

    // Scanned names are cut to 80 characters; evaluate_variable then drops any name longer than
    // 75, so an 81-character name is cut to 80 and then ignored.
    constexpr std::size_t kMaxScannedName = 80;
    constexpr std::size_t kVerifyNameLength = 25;
    constexpr int kVerifyWidth = 60;
    // Timer counts per second, for the low half of a random draw.
    constexpr uint64_t kTimerHz = 1193182;

    // text is plain text, reference follows a "$", after_paren follows one "(", pick_list is
    // inside "((", and pick_list_closing follows one ")" inside it.
    enum class ScanState {
        text,
        reference,
        after_paren,
        pick_list,
        pick_list_closing,
    };

    // The extra characters let "<list", ">scene" and "NAME:12" scan as one name.
    bool is_name_char(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
            || c == '<' || c == '?' || c == '>' || c == '.' || c == ':';
    }

    bool is_digit(char c)
    {
        return c >= '0' && c <= '9';
    }

    std::string upper_name(std::string_view name)
    {
        std::string out(name.substr(0, kMaxScannedName));
        for (char& c : out) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return out;
    }

    const char* yes_no(bool yes)
    {
        return yes ? "YES" : "NO";
    }

    std::string number(int value)
    {
        return std::to_string(value);
    }

    // Zero-padded to at least four characters: 37 gives "0037", -5 gives "-005" and 12345 stays
    // "12345".
    std::string four_digits(int value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04d", value);
        return text;
    }

    // Three characters, bit 0 first: 5 (binary 101) gives "101" and 2 gives "010".
    std::string button_text(int buttons)
    {
        return { static_cast<char>('0' + (buttons & 1)), static_cast<char>('0' + (buttons >> 1 & 1)),
            static_cast<char>('0' + (buttons >> 2 & 1)) };
    }

} // namespace

TextVariables::TextVariables(Cache& cache, VariableFiles& stores, platform::Clock& clock,
    platform::Environment& environment, core::Settings& settings, core::DisplayState& display)
    : m_cache(cache)
    , m_stores(stores)
    , m_clock(clock)
    , m_environment(environment)
    , m_settings(settings)
    , m_display(display)
{
}

// Every call sets all five pointers, so passing null for a neighbour that was connected before
// falls back to the member that does nothing.
void TextVariables::connect(const VariableNeighbours& n)
{
    m_neighbours.screen_state = n.screen_state ? n.screen_state : &m_null_screen_state;
    m_neighbours.dialogs = n.dialogs ? n.dialogs : &m_null_dialogs;
    m_neighbours.screen = n.screen ? n.screen : &m_null_screen;
    m_neighbours.terminal = n.terminal ? n.terminal : &m_null_terminal;
    m_neighbours.sounds = n.sounds ? n.sounds : &m_null_sounds;
}

// ---- The scan ----

void TextVariables::expand_text(std::size_t from)
{
    std::string text = record_bytes(m_cache, kKeyExpandText);
    // The shortest reference, "$X$", needs three bytes.
    if (text.size() < 3)
        return;
    const bool references = (m_text_flags & (kFlagReferences | kFlagAllVariables)) != 0;
    const bool pick_lists = (m_text_flags & kFlagPickLists) != 0;
    // Mode 0 lets every name run and asks for unknown ones; it is used only when the all-variables
    // flag is set.
    const int mode = (m_text_flags & kFlagAllVariables) ? 0 : 1;
    ScanState state = ScanState::text;
    std::size_t start = 0;
    std::size_t i = from;
    while (i < text.size()) {
        const char c = text[i];
        switch (state) {
        case ScanState::text:
            if (c == '$' && references) {
                start = i;
                // The "$" is erased at once while i stays put, so text[start, i) is always the
                // name read so far.
                text.erase(i, 1);
                state = ScanState::reference;
            } else {
                if (c == '(' && pick_lists) {
                    start = i;
                    state = ScanState::after_paren;
                }
                ++i;
            }
            break;
        case ScanState::reference:
            if (is_name_char(c)) {
                ++i;
            } else if (c == '$' && i == start) {
                // "$$" stands for one "$".
                state = ScanState::text;
                // start == i means the erased "$" was followed by another "$". That one stays as a
                // literal and the scan resumes after it: "a$$b" becomes "a$b".
                i = start + 1;
            } else if (c == '$') {
                const std::string name = upper_name(std::string_view(text).substr(start, i - start));
                // Removes the name and its closing "$" from text.
                text.erase(start, i - start + 1);
                // Cleared first, so a name that sets no result splices in nothing and disappears
                // from the text.
                m_cache.cache_delete(kKeyResult);
                const bool was_pending = m_neighbours.dialogs->modal_pending();
                // The text as it resumes, without the reference: a dialog
                // the name opens parks the record with the page's work
                // records and gives it back when it is answered.
                if (!was_pending)
                    set_record_bytes(m_cache, kKeyExpandText, text);
                evaluate_variable(name, mode, 0);
                // The dialog gets start as its answer position, and the record saved just above
                // already lacks the reference.
                if (!was_pending && m_neighbours.dialogs->modal_pending()) {
                    m_neighbours.dialogs->set_answer_position(static_cast<uint16_t>(start));
                    return;
                }
                const std::string value = result_text();
                // When the value would push the text past 16384 bytes, the text without the
                // reference is saved, the value is dropped and the scan stops.
                if (text.size() + value.size() > kMaxExpandedText) {
                    set_record_bytes(m_cache, kKeyExpandText, text);
                    return;
                }
                text.insert(start, value);
                // Scanning resumes after the inserted value, so a "$" inside a value is never
                // expanded again.
                i = start + value.size();
                state = ScanState::text;
            } else {
                // A character that cannot be part of a name ends the reference without a closing
                // "$". The erased "$" goes back, and ++i lands on that character again so the text
                // state re-examines it, for example as a "(".
                text.insert(start, 1, '$');
                ++i;
                state = ScanState::text;
            }
            break;
        case ScanState::after_paren:
            if (c == '(') {
                state = ScanState::pick_list;
                ++i;
            } else {
                // i is not advanced, so the character after a single "(" is rescanned as text.
                state = ScanState::text;
            }
            break;
        case ScanState::pick_list:
            if (c == ')')
                state = ScanState::pick_list_closing;
            ++i;
            break;
        case ScanState::pick_list_closing:
            if (c == ')') {
                // The whole "((...))", parentheses included, is saved to the pick-list record
                // before it is cut from the text. The scan then stops, and the choice dialog gets
                // start as its answer position.
                set_record_bytes(m_cache, kKeyPickList, std::string_view(text).substr(start, i + 1 - start));
                text.erase(start, i + 1 - start);
                set_record_bytes(m_cache, kKeyExpandText, text);
                m_neighbours.dialogs->choice_dialog();
                m_neighbours.dialogs->set_answer_position(static_cast<uint16_t>(start));
                return;
            }
            // A lone ")" inside "((" abandons the pick list; the character after it is rescanned
            // as text.
            state = ScanState::text;
            break;
        }
    }
    if (state == ScanState::reference)
        text.insert(start, 1, '$');
    set_record_bytes(m_cache, kKeyExpandText, text);
}

std::optional<std::string> TextVariables::expand_copy(std::string_view text, uint16_t flags)
{
    if (!set_record_bytes(m_cache, kKeyExpandText, text))
        return std::nullopt;
    // The caller's flags are replaced only for this expansion and then restored.
    const uint16_t saved_flags = m_text_flags;
    m_text_flags = flags;
    expand_text();
    m_text_flags = saved_flags;
    // Whatever expand_text left in the record is returned, including when it stopped early at a
    // dialog or a pick list.
    std::string expanded = record_bytes(m_cache, kKeyExpandText);
    m_cache.cache_delete(kKeyExpandText);
    return expanded;
}

std::string TextVariables::result_text()
{
    return record_bytes(m_cache, kKeyResult);
}

// ---- One name ----

void TextVariables::evaluate_variable(std::string_view name, int mode, uint8_t delimiter)
{
    // An over-long name leaves the result record as it was.
    if (name.size() > kMaxEvaluatedName)
        return;
    if (name == "OFF") {
        m_neighbours.screen->set_deferred_query_state(-1);
        return;
    }
    if (!name.empty() && name.front() == '>') {
        // Only the part after the last "\", ":" or "/" is queued: ">C:\ART\CITY.RIP" queues
        // "CITY.RIP".
        std::string_view scene = name.substr(1);
        if (const std::size_t cut = scene.find_last_of("\\:/"); cut != std::string_view::npos)
            scene = scene.substr(cut + 1);
        m_neighbours.screen->scene_queue_add(scene);
        return;
    }
    if (!name.empty() && name.front() == '<') {
        // When the list gives no line, the reference is written back as it stands.
        if (const auto line = m_stores.list_pick(name, random_draw()))
            format_result(*line);
        else
            written_as_is(name, delimiter);
        return;
    }
    std::string_view bare = name;
    // Only a colon followed by a digit starts a format specification, which is capped at 10
    // characters: "NAME:12C" looks up "NAME" with specification "12C". A name like "A:B" is looked
    // up whole.
    if (const std::size_t colon = name.find(':');
        colon != std::string_view::npos && colon + 1 < name.size() && is_digit(name[colon + 1])) {
        bare = name.substr(0, colon);
        m_format_spec = std::string(name.substr(colon + 1, kMaxFormatSpec));
    }
    const int found = lookup_variable(bare, kSourceBoth, kLookupFetch, mode);
    // Values of 2 and above are built-ins. A value of 1 is a stored variable whose value
    // lookup_variable has already formatted into the result record. A value of 0 means the name is
    // unknown.
    if (found >= 2) {
        evaluate_builtin(found, bare, mode, delimiter);
        return;
    }
    if (found == 0) {
        if (mode != 0 || delimiter != 0)
            written_as_is(bare, delimiter);
        else
            ask_for_value(bare);
        return;
    }
    // A stored value in mode 0 with "$" delimiters is offered for verification only when the
    // stores report a verify marker.
    if (delimiter == 0 && mode == 0 && m_stores.verify_marker() != kMarkerNone)
        ask_to_verify(bare);
}

void TextVariables::evaluate_builtin(int found, std::string_view name, int mode, uint8_t delimiter)
{
    // The numbered and "ENV=" lookups (from kNumberedSave up) bypass the index table.
    if (found >= kNumberedSave) {
        run_numbered(found, name);
        return;
    }
    // Undoes the +2 that lookup_variable adds to built-in indexes.
    const int index = found - 2;
    // One clock reading per built-in, so every date value of that name comes from the same
    // instant.
    m_now = m_clock.local_time();
    if (index < kFirstActionIndex) {
        if (const auto value = value_of(index))
            format_result(*value);
        return;
    }
    run_action(index, name, mode, delimiter);
    // Actions such as POS and DELAY read the specification, so it is cleared only after they run.
    m_format_spec.clear();
}

int TextVariables::lookup_variable(std::string_view name, int sources, int operation, int mode)
{
    // A built-in name always wins, and the stores are never consulted for it.
    if (const int builtin = builtin_lookup(name, mode))
        return builtin;
    std::string value;
    const int found = m_stores.lookup(name, sources, operation, &value);
    // Only a fetch formats a stored value into the result record; other operations leave the
    // record as it was.
    if (found == 1 && operation == kLookupFetch)
        format_result(value);
    return found;
}

int TextVariables::variable_store(std::string_view name, std::string_view value, bool permanent)
{
    if (builtin_lookup(name, 0) != 0)
        return 0;
    return m_stores.store(name, value, permanent);
}

void TextVariables::variable_define(const VariableDefinition& d)
{
    if (d.store_if_known && lookup_variable(d.name, kSourceBoth, kLookupFetch, 0) != 0) {
        // A built-in name counts as known here, but variable_store refuses it, so nothing is
        // stored for it.
        variable_store(d.name, d.default_value, d.permanent);
        return;
    }
    // A temporary variable is stored as "\0NAME\0" and a permanent one as "NAME\0";
    // define_entry_complete tells them apart by the first byte.
    std::string record = d.permanent ? std::string() : std::string(1, '\0');
    record += d.name;
    record += '\0';
    set_record_bytes(m_cache, kKeyNoticeRest, record);
    EntryRequest request;
    request.name = d.name;
    request.prompt = d.question;
    request.default_value = d.default_value;
    request.width = d.width;
    request.cancellable = !d.entry_required;
    request.completion = EntryCompletion::define_entry;
    m_neighbours.dialogs->entry_dialog(request);
}

void TextVariables::define_entry_complete(std::string_view answer)
{
    const std::string record = record_bytes(m_cache, kKeyNoticeRest);
    if (record.empty())
        return;
    const bool permanent = record.front() != '\0';
    const std::string_view rest = std::string_view(record).substr(permanent ? 0 : 1);
    variable_store(rest.substr(0, rest.find('\0')), answer, permanent);
}

void TextVariables::written_as_is(std::string_view name, uint8_t delimiter)
{
    // Rebuilds the reference as "$NAME$" or, with a delimiter, as "dNAME@". A pending
    // specification goes back in and is used up: delimiter '@', name "X" and specification "5"
    // give "@X:5@".
    std::string text(1, delimiter != 0 ? static_cast<char>(delimiter) : '$');
    text.append(name);
    if (!m_format_spec.empty()) {
        text += ':';
        text += m_format_spec;
        m_format_spec.clear();
    }
    text += delimiter != 0 ? '@' : '$';
    set_result(text);
}

void TextVariables::ask_for_value(std::string_view name)
{
    // Until the dialog is answered, the reference expands to nothing.
    m_cache.cache_delete(kKeyResult);
    EntryRequest request;
    request.name = std::string(name);
    m_neighbours.dialogs->entry_dialog(request);
}

void TextVariables::ask_to_verify(std::string_view name)
{
    EntryRequest request;
    request.name = std::string(name);
    request.prompt = "Please verify the value of " + std::string(name.substr(0, kVerifyNameLength))
        + ".  <ESC> to cancel.";
    // The value offered is the stored value that lookup_variable left in the result record, cut to
    // 80 characters.
    request.default_value = result_text().substr(0, kMaxResultText);
    request.width = kVerifyWidth;
    request.hidden = m_stores.verify_marker() == kMarkerHidden;
    m_neighbours.dialogs->entry_dialog(request);
}

// ---- Values ----

std::optional<std::string> TextVariables::value_of(int index)
{
    if (index >= kDate && index <= kWoym)
        return date_value(index, m_now, m_environment.get("TZ"));
    const TextWindowFacts w
        = index >= kTwin && index <= kCursor ? m_neighbours.screen->text_window() : TextWindowFacts {};
    auto when_enabled = [&w](int value) { return number(w.enabled ? value : 0); };
    MouseReading mouse;
    if (index >= kX && index <= kM) {
        mouse = m_neighbours.screen->mouse_read();
        // In deferred query state 3, pixel positions become cell positions, e.g. x = 100 with
        // 8-pixel cells gives 12. The std::max(..., 1) keeps a zero cell size from dividing by
        // zero.
        if (m_neighbours.screen->deferred_query_state() == 3) {
            const TextWindowFacts cells = m_neighbours.screen->text_window();
            mouse.x /= std::max(cells.cell_width, 1);
            mouse.y /= std::max(cells.cell_height, 1);
        }
    }
    switch (index) {
    case kRipver:
        return "RIPSCRIP015450";
    case kX:
        return four_digits(mouse.x);
    case kY:
        return four_digits(mouse.y);
    case kXy:
        return four_digits(mouse.x) + ":" + four_digits(mouse.y);
    case kXym:
        return four_digits(mouse.x) + ":" + four_digits(mouse.y) + ":" + button_text(mouse.buttons);
    case kM:
        return button_text(mouse.buttons);
    case kMstat:
        return yes_no(m_settings.mouse_state != 0);
    case kTwin:
        return yes_no(w.enabled);
    case kTwfont:
        // Font size is shown counting from 1, and as 0 when the window is disabled.
        return number(w.enabled ? w.font_size + 1 : 0);
    case kTwh:
        return number(w.screen_rows);
    case kTww:
        return number(w.screen_cols);
    case kTwx0:
        return when_enabled(w.left);
    case kTwy0:
        return when_enabled(w.top);
    case kTwx1:
        return when_enabled(w.right);
    case kTwy1:
        return when_enabled(w.bottom);
    case kCurx:
        return number(w.cursor_column);
    case kCury:
        return number(w.cursor_row);
    case kCursor:
        return yes_no(!m_display.cursor_suppressed && w.enabled);
    case kStatbar:
        return "NO"; // nothing in this viewer shows a status bar
    case kTavoCompile:
        return build_stamp();
    case kTavoVersion:
        return kTavoVersionText;
    default:
        return std::nullopt;
    }
}

void TextVariables::format_result(std::string_view value)
{
    std::string text(value.substr(0, kMaxResultText));
    // The text is cut to the width and then padded: left-aligned by default, centred with "C" and
    // right-aligned with "R", with C checked first. "ABC" with "7C" gives "  ABC  " and with "7R"
    // gives "    ABC". A width of 0 or of 80 and above leaves the text unpadded but still uses up
    // the specification.
    if (!m_format_spec.empty() && is_digit(m_format_spec.front())) {
        const int width = format_number();
        if (width > 0 && width < static_cast<int>(kMaxResultText)) {
            const auto w = static_cast<std::size_t>(width);
            text.resize(std::min(text.size(), w));
            const std::size_t pad = w - text.size();
            std::size_t shift = 0;
            if (m_format_spec.find('C') != std::string::npos)
                shift = pad / 2;
            else if (m_format_spec.find('R') != std::string::npos)
                shift = pad;
            text = std::string(shift, ' ') + text + std::string(pad - shift, ' ');
        }
        m_format_spec.clear();
    }
    set_result(text);
}

int TextVariables::format_number() const
{
    // Reads the leading digits and stops at the first non-digit or once the value passes 1000, so
    // the result never exceeds 10009: "12C" gives 12 and "99999" gives 9999.
    int value = 0;
    for (const char c : m_format_spec) {
        if (!is_digit(c) || value > 1000)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

void TextVariables::set_result(std::string_view text)
{
    set_record_bytes(m_cache, kKeyResult, text);
}

// ---- Actions ----

void TextVariables::sound(SoundEffect effect)
{
    m_neighbours.sounds->sound_effect(effect);
}

void TextVariables::run_action(int index, std::string_view name, int mode, uint8_t delimiter)
{
    ScreenStateActions& saves = *m_neighbours.screen_state;
    VariableScreen& screen = *m_neighbours.screen;
    VariableTerminal& terminal = *m_neighbours.terminal;
    // Cleared first, so an action expands to nothing unless it sets a result itself.
    m_cache.cache_delete(kKeyResult);
    switch (index) {
    case kBeep:
        return sound(SoundEffect::beep);
    case kBlip:
        return sound(SoundEffect::blip);
    case kMusic:
        return sound(SoundEffect::music);
    case kAlarm:
        return sound(SoundEffect::alarm);
    case kPhaser:
        return sound(SoundEffect::phaser);
    case kRevphaser:
        return sound(SoundEffect::revphaser);
    case kReset:
        return set_result("$RESET$"); // the reference stays as written
    case kSaveall:
        // Each part runs through run_action in turn and clears the result again; RESTOREALL below
        // uses the mirror order RTW, RCB, RMF, RESTORE.
        for (const int part : { kStw, kScb, kSmf, kSave })
            run_action(part, builtin_name(part), mode, delimiter);
        return;
    case kRestoreall:
    case kRestall:
        for (const int part : { kRtw, kRcb, kRmf, kRestore })
            run_action(part, builtin_name(part), mode, delimiter);
        return;
    case kEgw:
        return screen.viewport_clear();
    case kSave:
        return saves.screen_save(0);
    case kRestore:
        return saves.screen_restore(0);
    case kSmf:
        return saves.regions_save('F');
    case kRmf:
        return saves.regions_restore('F');
    case kMkill:
        return screen.regions_kill();
    case kEtw:
        return screen.textwin_clear();
    case kDtw:
        return screen.textwin_disable();
    case kStw:
        return saves.textwin_state_save();
    case kRtw:
        return saves.textwin_state_restore();
    case kCon:
        m_display.cursor_suppressed = false;
        return;
    case kCoff:
        m_display.cursor_suppressed = true;
        return;
    case kScb:
        return saves.clipboard_save();
    case kRcb:
        return saves.clipboard_load();
    case kPcb:
        return saves.clipboard_paste_saved();
    case kPause:
    case kWait:
    case kMore:
        // The more prompt appears only outside a RIP command. Otherwise the name is written back,
        // or asked for in mode 0 with "$". Either way, a paging count of zero or more restarts at
        // 0, and a negative count is left as it is.
        if (terminal.outside_rip_command())
            terminal.more_prompt();
        else if (mode != 0 || delimiter != 0)
            written_as_is(name, delimiter);
        else
            ask_for_value(name);
        if (m_settings.paging_count >= 0)
            m_settings.paging_count = 0;
        return;
    case kPon:
        // PON and POFF only set the switch that CLS checks.
        m_page_before_clear = true;
        return;
    case kPoff:
        m_page_before_clear = false;
        return;
    case kCls:
        // CLS pages first only when lines have been counted, PON is in effect and no RIP command
        // is running.
        if (m_settings.paging_count > 0 && m_page_before_clear && terminal.outside_rip_command())
            terminal.more_prompt();
        return screen.textwin_clear();
    case kPos:
        if (!m_format_spec.empty() && is_digit(m_format_spec.front()))
            screen.textwin_pad_to_column(format_number());
        return;
    case kClreol:
        return screen.textwin_erase_to_eol();
    case kDelay:
        // Without a specification the pause is 0; "$DELAY:20$" pauses 20 tenths.
        return terminal.pause_tenths(format_number());
    default:
        return; // XxXxXx and the status-bar, VT102, hot-key and tab switches: no effect here
    }
}

void TextVariables::run_numbered(int found, std::string_view name)
{
    // The digit right after "SAVE", "RESTORE" or "APP".
    const std::size_t prefix = found == kNumberedSave ? 4 : found == kNumberedRestore ? 7 : 3;
    const char digit = name.size() > prefix ? name[prefix] : '0';
    switch (found) {
    case kNumberedSave:
        m_neighbours.screen_state->screen_save(digit);
        break;
    case kNumberedRestore:
        m_neighbours.screen_state->screen_restore(digit);
        break;
    case kNumberedApp:
        m_neighbours.screen->run_app(digit - '0' + 1);
        break;
    default:
        break; // "ENV=" names have no value and no action
    }
    m_cache.cache_delete(kKeyResult);
}

uint32_t TextVariables::random_draw()
{
    // The low 16 bits are the clock's microseconds converted to timer counts: 1,000,000 µs gives
    // 1193182 counts, whose low 16 bits are 13534. The high 16 bits are the low 16 bits of the
    // tick count. The top bit is cleared, so the draw is non-negative as a signed 32-bit value.
    const uint64_t counts = m_clock.microseconds() * kTimerHz / 1000000u;
    const uint32_t value = (m_clock.ticks() & 0xFFFFu) << 16 | static_cast<uint32_t>(counts & 0xFFFFu);
    return value & 0x7FFFFFFFu;
}

} // namespace tavo::storage
