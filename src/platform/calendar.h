// Local date and time as the text variables read them, and the conversion
// between a count of seconds and the calendar (proleptic Gregorian, no leap
// seconds).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo::platform {

struct LocalTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1; // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; // 0 Sunday
    int yday = 0; // day of the year, 0 for January 1st
};

// Seconds since 1970-01-01T00:00:00 of a calendar time; the fields beyond
// the second are ignored.
int64_t seconds_from_civil(int year, int month, int day, int hour, int minute, int second);
// The calendar time of such a count, with weekday and day of the year.
LocalTime civil_from_seconds(int64_t seconds);

// "YYYY-MM-DDTHH:MM:SS", years 1900 to 9999; nothing when the text is not
// such a date or names a day that does not exist.
std::optional<int64_t> parse_iso_date(std::string_view text);

// What headless runs and clocks without a calendar show unless told
// otherwise: 2026-01-02T12:34:56, a Friday.
inline constexpr int64_t kDefaultDateSeconds = 1767357296;

} // namespace tavo::platform
