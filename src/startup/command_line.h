// The viewer's own command-line options ("/" or "+" prefix): letter options,
// the eight quick configurations and the switch rule, applied to the
// configuration record left to right.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "startup/config_record.h"

namespace tavo::startup {

inline constexpr int16_t kMaxBaudDivisor = 2304; // 50 baud

// What the options set besides the record.
struct OptionResults {
    int16_t config_state = 0;
    int16_t sleep_timeout = 0;
    int16_t leave_graphics = 0;
    int16_t end_wait = 0;
    int16_t baud_divisor = 0;
    int16_t resident_mode = 0; // 1 install, -1 unload
    bool help_requested = false;
    bool display_option_given = false;
    bool text_lines_requested = false; // /43 or /50
    std::vector<std::string> messages; // console messages, in order
};

// The switch rule for one record byte.
uint8_t switch_value(uint8_t current, std::string_view argument);

// The paging byte: 0xFF off, any other value on.
inline constexpr uint8_t kPagingOff = 0xFF;
// The switch rule applied to paging as on or off: an empty argument turns
// it on when off and off when on; on gives the byte 0, off 0xFF.
uint8_t paging_switch(uint8_t current, std::string_view argument);

// Applies one option; option_text is the argument without its prefix.
void apply_option(std::string_view option_text, ConfigRecord& record, OptionResults& results);

// The quick configuration a number or name selects (1..8), if any.
std::optional<int> quick_configuration(std::string_view option_text);
void apply_quick_configuration(int number, ConfigRecord& record);

} // namespace tavo::startup
