#include "startup/wiring/option_variables_expander.h"

#include <cctype>

namespace tavo::startup::wiring {

namespace {

    // Names are compared without regard to letter case.
    std::string upper(std::string_view text)
    {
        std::string out(text);
        for (char& ch : out)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return out;
    }

} // namespace

std::optional<std::string> OptionVariablesExpander::value_of(std::string_view name) const
{
    const std::string key = upper(name);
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

} // namespace tavo::startup::wiring
