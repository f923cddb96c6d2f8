// What the benchmarks that run the whole viewer share: a console that says
// nothing and the median of timings.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace tavo::bench {

class QuietConsole final : public platform::Console {
public:
    void out(std::string_view) override { }
    void err(std::string_view) override { }
};

inline double median_of(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace tavo::bench
