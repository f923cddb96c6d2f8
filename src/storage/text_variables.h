// Text variables: the scan of a text for "$NAME$" references (and "((...))"
// pick lists), the evaluation of one name (built-in values and actions,
// the "OFF", ">scene" and "<list" forms, user variables from the stores,
// undefined names) and the formatting of a value by a ":w", ":wC" or ":wR"
// suffix. Values are left in the result record (cache key 184); the text
// being expanded is cache record 186.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "platform/services.h"
#include "storage/cache.h"
#include "storage/variable_files.h"
#include "storage/variable_neighbours.h"

namespace tavo::storage {

// Text flags read here (the query processor sets the others).
inline constexpr uint16_t kFlagReferences = 0x002;
inline constexpr uint16_t kFlagAllVariables = 0x004;
inline constexpr uint16_t kFlagPickLists = 0x008;
// What RIP texts and button labels are expanded with.
inline constexpr uint16_t kFlagsRipText = 0x202;
// A level-1 query or a clicked host text.
inline constexpr uint16_t kFlagsHostText = 0x07E;

inline constexpr std::size_t kMaxFormatSpec = 10;
inline constexpr std::size_t kMaxResultText = 80;
inline constexpr std::size_t kMaxEvaluatedName = 75;
// An expansion stops growing the text beyond this many bytes.
inline constexpr std::size_t kMaxExpandedText = 16384;

inline constexpr char kTavoVersionText[] = "1.2";

// A text variable definition as the level-1 define command gives it: the
// name, the question the entry dialog asks and the value it offers.
inline constexpr int kDefaultFieldWidth = 60;
struct VariableDefinition {
    std::string name;
    std::string question;
    std::string default_value;
    int width = kDefaultFieldWidth;
    bool permanent = false; // flags bit 0: kept in the variable file
    bool entry_required = true; // unless flags bit 1
    bool store_if_known = false; // flags bit 2: a known name takes the default without asking
};

struct VariableNeighbours {
    ScreenStateActions* screen_state = nullptr;
    VariableDialogs* dialogs = nullptr;
    VariableScreen* screen = nullptr;
    VariableTerminal* terminal = nullptr;
    VariableSounds* sounds = nullptr;
};

class TextVariables {
public:
    TextVariables(Cache& cache, VariableFiles& stores, platform::Clock& clock,
        platform::Environment& environment, core::Settings& settings, core::DisplayState& display);
    TextVariables(const TextVariables&) = delete;
    TextVariables& operator=(const TextVariables&) = delete;

    // A null member keeps the neighbour that does nothing.
    void connect(const VariableNeighbours& neighbours);

    // The switch word of one processing run (see the query processor).
    uint16_t text_flags() const { return m_text_flags; }
    void set_text_flags(uint16_t flags) { m_text_flags = flags; }

    // Expands record 186 in place from byte from on. Stops where a dialog
    // opened (its answer position is handed to the dialogs) or a pick list
    // was handed on.
    void expand_text(std::size_t from = 0);
    // name: without delimiters; mode 0 allows every name and asks for
    // undefined ones, mode 1 only value variables and never asks;
    // delimiter: 0 for "$NAME$", else the stream code's lead ("@" or "#").
    void evaluate_variable(std::string_view name, int mode, uint8_t delimiter);
    // The value, formatted by the pending format specification, into the
    // result record.
    void format_result(std::string_view value);
    // Built-in index + 2, 102 to 105 for the numbered and "ENV=" names, 1
    // for a stored variable (a fetch leaves its value formatted in the
    // result record), 0 for none. See VariableFiles for sources and
    // operations.
    int lookup_variable(std::string_view name, int sources, int operation, int mode);
    // 1 stored, 0 refused (built-in names, too long, see VariableFiles).
    int variable_store(std::string_view name, std::string_view value, bool permanent);

    // The define command: a name already known (flags bit 2) takes the
    // default at once; otherwise its name goes to record 177 (after a 0
    // byte for a temporary variable) and the entry dialog asks.
    void variable_define(const VariableDefinition& definition);
    // The define dialog's answer, stored under the name in record 177.
    void define_entry_complete(std::string_view answer);

    // The expansion of a RIP text or button label (flags 0x202) through
    // record 186; nothing when the cache cannot hold it.
    std::optional<std::string> expand_copy(std::string_view text, uint16_t flags = kFlagsRipText);
    // The result record's text (empty when none).
    std::string result_text();

    const std::string& format_spec() const { return m_format_spec; }
    bool page_before_clear() const { return m_page_before_clear; }
    VariableFiles& stores() { return m_stores; }

private:
    void evaluate_builtin(int found, std::string_view name, int mode, uint8_t delimiter);
    std::optional<std::string> value_of(int index);
    void run_action(int index, std::string_view name, int mode, uint8_t delimiter);
    void run_numbered(int found, std::string_view name);
    void sound(SoundEffect effect);
    void written_as_is(std::string_view name, uint8_t delimiter);
    void ask_for_value(std::string_view name);
    void ask_to_verify(std::string_view name);
    int format_number() const;
    void set_result(std::string_view text);
    uint32_t random_draw();

    Cache& m_cache;
    VariableFiles& m_stores;
    platform::Clock& m_clock;
    platform::Environment& m_environment;
    core::Settings& m_settings;
    core::DisplayState& m_display;

    ScreenStateActions m_null_screen_state;
    VariableDialogs m_null_dialogs;
    VariableScreen m_null_screen;
    VariableTerminal m_null_terminal;
    VariableSounds m_null_sounds;
    VariableNeighbours m_neighbours { &m_null_screen_state, &m_null_dialogs, &m_null_screen, &m_null_terminal,
        &m_null_sounds };

    uint16_t m_text_flags = 0;
    std::string m_format_spec;
    bool m_page_before_clear = false;
    platform::LocalTime m_now;
};

// The build stamp TAVO_COMPILE shows.
std::string build_stamp();

} // namespace tavo::storage
