#include "startup/wiring/option_variables_expander.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_names.h"

namespace tavo::startup::wiring {

namespace {

    // The action variables: they leave no text behind. What they do (sounds,
    // screen and region saves, clearing, pauses) comes with the text
    // variables; until then they are only silent.
    constexpr std::string_view kActionNames[] = { "BEEP", "BLIP", "MUSIC", "ALARM", "PHASER", "REVPHASER",
        "SAVEALL", "RESTOREALL", "EGW", "SAVE", "XXXXXX", "RESTORE", "RESTALL", "SMF", "RMF", "MKILL", "ETW",
        "DTW", "STW", "RTW", "CON", "COFF", "SCB", "RCB", "PCB", "SBARON", "SBAROFF", "VT102ON", "VT102OFF",
        "DWAYON", "DWAYOFF", "HKEYON", "HKEYOFF", "TABON", "TABOFF", "PAUSE", "WAIT", "PON", "POFF", "CLS",
        "MORE", "POS", "CLREOL", "DELAY" };

    bool is_action(const std::string& key)
    {
        return std::find(std::begin(kActionNames), std::end(kActionNames), key) != std::end(kActionNames);
    }

} // namespace

std::optional<std::string> OptionVariablesExpander::value_of(std::string_view name) const
{
    const std::string key = platform::dos_upper(name);
    if (key == "TAVO_VERSION")
        return std::string(kTavoVersion);
    if (m_values) {
        const auto it = m_values->find(key);
        if (it != m_values->end())
            return it->second;
    }
    return std::nullopt;
}

std::optional<std::string> OptionVariablesExpander::expand_in_place(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('$', at);
        const size_t close = open == std::string_view::npos ? open : text.find('$', open + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        if (const auto value = value_of(text.substr(open + 1, close - open - 1))) {
            out += *value;
            at = close + 1;
        } else {
            // Not a name we know: the "$" stays text and the next one may
            // open a name.
            out += '$';
            at = open + 1;
        }
    }
    return out;
}

void OptionVariablesExpander::evaluate_variable(std::string_view name, int /*mode*/, uint8_t delimiter)
{
    if (!m_cache || !m_cache->is_open())
        return;
    // A name we do not know comes back as it was written, lead and closing
    // "@" included, so that "@FIRST@" stays on the screen as text; an
    // action variable leaves nothing.
    std::string text;
    const std::string key = platform::dos_upper(name);
    if (const auto value = value_of(name)) {
        text = *value;
    } else if (key == "RESET") {
        text = "$RESET$"; // its value is its own reference
    } else if (!is_action(key)) {
        const char lead = delimiter != 0 ? static_cast<char>(delimiter) : '$';
        text.reserve(name.size() + 2);
        text += lead;
        text += name;
        text += delimiter != 0 ? '@' : '$';
    }
    m_cache->cache_delete(storage::kKeyResult);
    if (text.empty())
        return;
    // The result record holds the value without a terminator.
    const auto size = static_cast<uint16_t>(std::min<size_t>(text.size(), 80));
    if (storage::CacheView record = m_cache->cache_get(storage::kKeyResult, nullptr, size))
        std::memcpy(record.data(), text.data(), std::min<size_t>(size, record.size()));
}

} // namespace tavo::startup::wiring
