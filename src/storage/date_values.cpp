/*
 * Formats the value variables for date and time from a broken-down local time. date_value switches
 * on the built-in index and builds each string with snprintf or from the month and weekday name
 * tables. Any other index gives an empty string.
 */
#include "storage/date_values.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "storage/builtin_variables.h"

namespace tavo::storage {

namespace {

    constexpr std::array<std::string_view, 12> kMonths = { "January", "February", "March", "April", "May",
        "June", "July", "August", "September", "October", "November", "December" };
    constexpr std::array<std::string_view, 7> kWeekdays
        = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };

    template <typename... Args> std::string printed(const char* format, Args... args)
    {
        char text[64];
        std::snprintf(text, sizeof text, format, args...);
        return text;
    }

    std::string_view month_name(const platform::LocalTime& t)
    {
        // A month outside 1 to 12 falls back to January instead of indexing past the table.
        return kMonths[static_cast<std::size_t>(t.month >= 1 && t.month <= 12 ? t.month - 1 : 0)];
    }

    std::string_view weekday_name(const platform::LocalTime& t)
    {
        return kWeekdays[static_cast<std::size_t>(t.weekday >= 0 && t.weekday <= 6 ? t.weekday : 0)];
    }

    // Weekday of January 1st of this year.
    int new_year_weekday(const platform::LocalTime& t)
    {
        // The outer +7 and %7 keep the result in 0 to 6 even when the remainder of a negative
        // difference is negative: weekday 2, yday 10 gives -8 % 7 = -1, then 6.
        return ((t.weekday - t.yday) % 7 + 7) % 7;
    }

    int week_of_year(const platform::LocalTime& t, bool monday_first)
    {
        int w = new_year_weekday(t);
        if (monday_first)
            w = w > 0 ? w - 1 : 0;
        // Worked: yday 10 with w 6 gives 16 / 7 + 1 = week 3.
        return (t.yday + w) / 7 + 1;
    }

} // namespace

std::string date_value(int index, const platform::LocalTime& t, const std::optional<std::string>& tz)
{
    // The two-digit year stays in 0 to 99 even for negative years; 2024 gives 24.
    const int year2 = ((t.year % 100) + 100) % 100;
    switch (index) {
    case kDate:
        return printed("%02d/%02d/%02d", t.month, t.day, year2);
    case kMonth:
        return std::string(month_name(t));
    case kMonthnum:
        return printed("%02d", t.month);
    case kDay:
        return printed("%02d", t.day);
    case kDoy:
        return printed("%03d", t.yday);
    case kYear:
        return printed("%02d", year2);
    case kFyear:
        return printed("%d", t.year);
    case kTime:
        return printed("%02d:%02d:%02d", t.hour, t.minute, t.second);
    case kHour:
        // On the 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 01.
        return printed("%02d", t.hour % 12 == 0 ? 12 : t.hour % 12);
    case kMhour:
        return printed("%02d", t.hour);
    case kMin:
        return printed("%02d", t.minute);
    case kSec:
        return printed("%02d", t.second);
    case kAmpm:
        return t.hour >= 12 ? "PM" : "AM";
    case kDatetime:
        // %.3s keeps three letters of each name, and %2d pads the day with a space.
        return printed("%.3s %.3s %2d %02d:%02d:%02d %d", weekday_name(t).data(), month_name(t).data(), t.day,
            t.hour, t.minute, t.second, t.year);
    case kTimezone:
        // The time zone is cut to its first three characters, or NONE when absent.
        return tz ? tz->substr(0, 3) : "NONE";
    case kDow:
        return std::string(weekday_name(t));
    case kAdow:
        return std::string(weekday_name(t).substr(0, 3));
    case kWday:
        return printed("%d", t.weekday);
    case kWoy:
        return printed("%02d", week_of_year(t, false));
    case kWoym:
        return printed("%02d", week_of_year(t, true));
    default:
        return {};
    }
}

} // namespace tavo::storage
