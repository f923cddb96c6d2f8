/*
 * Checks the date and time variables. Each table row parses an ISO timestamp with parse_iso_date,
 * breaks it into local fields with civil_from_seconds, and compares the text date_value gives for
 * one variable index. Two more tests cover the time-zone variable, which reads a TZ string rather
 * than the date, and which ISO strings parse at all.
 */
#include <gtest/gtest.h>

#include "storage/builtin_variables.h"
#include "storage/date_values.h"

namespace tavo::storage {
namespace {

    struct DateCase {
        const char* iso;
        int index;
        const char* value;
    };

    class DateValues : public ::testing::TestWithParam<DateCase> { };

    TEST_P(DateValues, ReadsTheCalendar)
    {
        const auto seconds = platform::parse_iso_date(GetParam().iso);
        // Stops the row before *seconds is used, so a timestamp that fails to parse shows up as a
        // failure rather than as a wrong value.
        ASSERT_TRUE(seconds);
        EXPECT_EQ(date_value(GetParam().index, platform::civil_from_seconds(*seconds), std::nullopt),
            GetParam().value);
    }

    // The rows fix the counting rules. Day of year starts at 000, so 2024-12-31 in a leap year
    // gives 365. The 12-hour field shows midnight as 12 and 13:07 as 01. Friday is weekday 5,
    // counting Sunday as 0. The day inside the full datetime is padded with a space to two
    // columns.
    INSTANTIATE_TEST_SUITE_P(Table, DateValues,
        ::testing::Values(DateCase { "2026-01-02T12:34:56", kDate, "01/02/26" },
            DateCase { "2026-01-02T12:34:56", kYear, "26" }, DateCase { "2000-01-01T00:00:00", kYear, "00" },
            DateCase { "2000-01-01T00:00:00", kDate, "01/01/00" },
            DateCase { "1994-07-04T09:05:01", kYear, "94" },
            DateCase { "2026-01-02T12:34:56", kFyear, "2026" },
            DateCase { "2000-01-01T00:00:00", kDoy, "000" }, DateCase { "2024-12-31T23:59:59", kDoy, "365" },
            DateCase { "2000-01-01T00:00:00", kHour, "12" }, DateCase { "2000-01-01T00:00:00", kAmpm, "AM" },
            DateCase { "2026-01-02T12:00:00", kAmpm, "PM" }, DateCase { "2026-01-02T13:07:00", kHour, "01" },
            DateCase { "2026-01-02T13:07:00", kMhour, "13" },
            DateCase { "1994-07-04T09:05:01", kTime, "09:05:01" },
            DateCase { "2026-01-02T12:34:56", kDatetime, "Fri Jan  2 12:34:56 2026" },
            DateCase { "2026-11-22T08:00:00", kDatetime, "Sun Nov 22 08:00:00 2026" },
            DateCase { "2026-01-02T12:34:56", kMonth, "January" },
            DateCase { "2026-01-02T12:34:56", kDow, "Friday" },
            DateCase { "2026-01-02T12:34:56", kAdow, "Fri" }, DateCase { "2026-01-02T12:34:56", kWday, "5" },
            // 2023 began on a Sunday, 2024 on a Monday, 2026 on a Thursday.
            DateCase { "2023-01-07T00:00:00", kWoy, "01" }, DateCase { "2023-01-08T00:00:00", kWoy, "02" },
            DateCase { "2023-01-08T00:00:00", kWoym, "02" }, DateCase { "2024-01-07T00:00:00", kWoy, "02" },
            DateCase { "2024-01-07T00:00:00", kWoym, "01" }, DateCase { "2026-01-04T00:00:00", kWoy, "02" },
            DateCase { "2026-01-04T00:00:00", kWoym, "01" }, DateCase { "2026-12-31T00:00:00", kWoy, "53" }));

    // Only the TZ string matters here, so the time fields are left at their defaults.
    TEST(DateValues, TimeZoneIsTheFirstThreeLettersOfTz)
    {
        const platform::LocalTime t;
        EXPECT_EQ(date_value(kTimezone, t, std::nullopt), "NONE");
        EXPECT_EQ(date_value(kTimezone, t, std::string("EST5EDT")), "EST");
        EXPECT_EQ(date_value(kTimezone, t, std::string("")), "");
    }

    TEST(Calendar, IsoDatesParseOnlyWhenTheyExist)
    {
        // The default date that the fake clock starts from is the same instant as the table's
        // 2026-01-02 12:34:56.
        EXPECT_EQ(platform::parse_iso_date("2026-01-02T12:34:56"), platform::kDefaultDateSeconds);
        // Rejected in turn: Feb 29 in a non-leap year, month 13, a space in place of T, hour 24, a
        // year before 1900, a one-digit month, and empty input.
        for (const char* bad : { "2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-02 12:34:56",
                 "2026-01-02T24:00:00", "1899-12-31T00:00:00", "2026-1-02T12:34:56", "" })
            EXPECT_FALSE(platform::parse_iso_date(bad)) << bad;
        EXPECT_TRUE(platform::parse_iso_date("2024-02-29T00:00:00"));
        const platform::LocalTime leap
            = platform::civil_from_seconds(*platform::parse_iso_date("2024-02-29T23:59:59"));
        EXPECT_EQ(leap.month * 100 + leap.day, 229);
        // 2024-02-29 fell on a Thursday, which is 4 when Sunday is 0; its zero-based yday is 31 +
        // 28 = 59.
        EXPECT_EQ(leap.weekday, 4);
        EXPECT_EQ(leap.yday, 59);
    }

} // namespace
} // namespace tavo::storage
