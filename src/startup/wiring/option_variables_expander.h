// Stands in for the text variables until they exist: the option variables
// "$TAVOOPT_A$" ... "$TAVOOPT_Z$" that start-up publishes, and
// "$TAVO_VERSION$", in RIP text parameters and as "@NAME@" stream codes.
// Any other "$...$" is left as it is; an "@NAME@" of an action variable
// leaves nothing, and any other "@NAME@" comes back as it was written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/rip_params.h"
#include "storage/cache.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::startup::wiring {

inline constexpr std::string_view kTavoVersion = "1.2";

class OptionVariablesExpander final : public graphics::RipTextExpander, public terminal::VariableEvaluator {
public:
    // The viewer's option variables, by upper-case name.
    void set_values(const std::map<std::string, std::string>* values) { m_values = values; }
    // Where stream-code values go: the result record.
    void set_cache(storage::Cache* cache) { m_cache = cache; }

    std::optional<std::string> expand_in_place(std::string_view text) override;
    void evaluate_variable(std::string_view name, int mode, uint8_t delimiter) override;

private:
    std::optional<std::string> value_of(std::string_view name) const;

    const std::map<std::string, std::string>* m_values = nullptr;
    storage::Cache* m_cache = nullptr;
};

} // namespace tavo::startup::wiring
