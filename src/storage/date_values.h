// The date and time family of the value variables (DATE to WOYM), as texts
// from one reading of the local time. Two-digit years are the last two
// digits of the year, so that 2026 reads "26" and 2000 "00".
#pragma once

#include <optional>
#include <string>

#include "platform/calendar.h"

namespace tavo::storage {

// index: a built-in index from kDate to kWoym; tz: the environment's TZ,
// nothing when it is not set. Empty for any other index.
std::string date_value(int index, const platform::LocalTime& time, const std::optional<std::string>& tz);

} // namespace tavo::storage
