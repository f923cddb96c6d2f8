// An environment for tests: the variables a test sets in a map, nothing else.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/services.h"

namespace tavo::testing {

class MapEnvironment final : public platform::Environment {
public:
    std::map<std::string, std::string> values;
    std::optional<std::string> get(const std::string& name) override
    {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
};

} // namespace tavo::testing
