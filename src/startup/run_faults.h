// What went wrong in a run, for its exit status. The exit code is otherwise
// the low byte of the last key, which the keyboard gives as 0 to 127 (254
// after a sleep timeout), so a failure must not look like a key: these
// statuses lie above every key code, below 254 and above 128 + any signal
// number a shell reports for a program a signal ended.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tavo::startup {

enum class RunFault : uint8_t {
    none = 0,
    time_limit = 200, // a file was cut short by --max-seconds
    not_found = 201, // an argument found no file
    unreadable = 202, // a found file could not be opened
    // a picture (--png), the recording (--wav) or an animation (--gif) could
    // not be written, or an animation stopped at its size bound
    not_written = 203,
};

// The worst fault of a run: the highest status decides.
class RunFaults {
public:
    void note(RunFault fault) { m_worst = std::max(m_worst, fault); }
    RunFault worst() const { return m_worst; }
    // The status to exit with, given the last key's exit code.
    int exit_code(int key_code) const
    {
        return m_worst == RunFault::none ? key_code : static_cast<int>(m_worst);
    }

private:
    RunFault m_worst = RunFault::none;
};

} // namespace tavo::startup
