/*
 * Converts between calendar times and seconds since 1970-01-01 using integer era arithmetic, and
 * parses a fixed-layout ISO date. parse_iso_date checks the layout, digits and ranges before
 * passing the fields to seconds_from_civil. civil_from_seconds splits a count into a time of day
 * and a day number, inverts the day arithmetic of days_from_civil, and calls days_from_civil again
 * for the day of the year.
 */
#include "platform/calendar.h"

namespace tavo::platform {

namespace {

    constexpr int64_t kSecondsPerDay = 86400;

    // Days since 1970-01-01 of a date (the well-known era arithmetic).
    int64_t days_from_civil(int year, int month, int day)
    {
        // Years are counted from March, which puts February last so the leap day needs no special
        // case; January and February belong to the previous year.
        const int64_t y = year - (month <= 2 ? 1 : 0);
        // C++ division truncates toward zero, so negative years are shifted first to make it
        // floor.
        const int64_t era = (y >= 0 ? y : y - 399) / 400;
        const int64_t yoe = y - era * 400;
        const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }

    bool is_leap(int year)
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

    int days_in_month(int year, int month)
    {
        static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        // month must be 1 to 12; parse_iso_date checks that before calling.
        return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
    }

    std::optional<int> digits(std::string_view text, size_t at, size_t count)
    {
        int value = 0;
        // The caller keeps at + count inside text; parse_iso_date checks the size first.
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    }

} // namespace

int64_t seconds_from_civil(int year, int month, int day, int hour, int minute, int second)
{
    return days_from_civil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

LocalTime civil_from_seconds(int64_t seconds)
{
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Truncating division leaves a negative rest before 1970: -1 gives days 0 and rest -1,
    // corrected to days -1 and rest 86399, which is 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    LocalTime t;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    // days % 7 can be negative, and adding 11 keeps the sum positive: days 0 gives 4, and days -1
    // gives 3.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The March-based count puts January and February in the previous year, so they get one added
    // back.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.yday = static_cast<int>(days - days_from_civil(t.year, 1, 1));
    return t;
}

std::optional<int64_t> parse_iso_date(std::string_view text)
{
    // Checking the size first keeps every fixed index below in range.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    // Four digits cap the year at 9999, so only the lower bound needs checking.
    if (*year < 1900 || *month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month)
        || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return seconds_from_civil(*year, *month, *day, *hour, *minute, *second);
}

} // namespace tavo::platform
