// Stands in for the text variables in RIP text parameters until they
// exist: the option variables "$TAVOOPT_A$" ... "$TAVOOPT_Z$" that start-up
// publishes, and "$TAVO_VERSION$". Any other "$...$" is left as it is.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/rip_params.h"

namespace tavo::startup::wiring {

inline constexpr std::string_view kTavoVersion = "1.2";

class OptionVariablesExpander final : public graphics::RipTextExpander {
public:
    // The viewer's option variables, by upper-case name.
    void set_values(const std::map<std::string, std::string>* values) { m_values = values; }

    std::optional<std::string> expand_in_place(std::string_view text) override;

private:
    std::optional<std::string> value_of(std::string_view name) const;

    const std::map<std::string, std::string>* m_values = nullptr;
};

} // namespace tavo::startup::wiring
