// What the benchmarks that run the whole viewer share: a console that says
// nothing, a timed headless run and the median of timings.
#pragma once

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/services.h"
#include "startup/viewer.h"

namespace tavo::bench {

class QuietConsole final : public platform::Console {
public:
    void out(std::string_view) override { }
    void err(std::string_view) override { }
};

// Processor milliseconds of one run of the viewer over args as
// `tavo --headless` makes it, quiet, with what configure adds to its options.
inline double timed_headless_run(const std::vector<std::string>& args,
    const std::function<void(platform::HeadlessFrontEnd&, startup::ViewerOptions&)>& configure)
{
    platform::HeadlessFrontEnd headless({}, "");
    const platform::PlatformServices& base = headless.services();
    QuietConsole console;
    platform::PlatformServices services { base.clock, base.keyboard, base.mouse, base.speaker,
        base.presentation, base.files, base.launcher, base.environment, console, base.process };
    startup::ViewerOptions options;
    options.headless = true;
    options.max_seconds_for_waits = true;
    configure(headless, options);
    const std::clock_t start = std::clock();
    {
        startup::Viewer viewer(services, options);
        viewer.program_main(args);
    }
    return 1000.0 * static_cast<double>(std::clock() - start) / static_cast<double>(CLOCKS_PER_SEC);
}

inline double median_of(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace tavo::bench
