#include "timezone/civil_time.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace varnel::tz {
namespace {

TEST(CivilTime, DaysFromCivilAtKnownDates) {
  struct Case {
    std::int64_t year;
    int month, day;
    std::int64_t days;
  };
  // Day counts from the proleptic Gregorian calendar's ordinal numbering.
  const Case cases[] = {
      {1970, 1, 1, 0},        {1969, 12, 31, -1},    {2000, 2, 29, 11'016},     {2000, 3, 1, 11'017},
      {2000, 12, 31, 11'322}, {1900, 3, 1, -25'508}, {1600, 3, 1, -135'080},    {2400, 3, 1, 157'114},
      {2026, 7, 31, 20'665},  {1, 1, 1, -719'162},   {9999, 12, 31, 2'932'896}, {0, 3, 1, -719'468},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(days_from_civil(c.year, c.month, c.day), c.days) << c.year << '-' << c.month << '-' << c.day;
  }
}

// Day by day from 1 March -1001 to 1 March 3001: each day's date follows the
// one before by the lengths of the months (31-day months, 29 February in
// leap years only, none in 1900 or 2100 but one in 2000 and in 0), the two
// conversions invert each other, and the day's year and its first day agree
// with them.
TEST(CivilTime, EveryDayFollowsTheCalendarAndConvertsBothWays) {
  const std::int64_t first = days_from_civil(-1001, 3, 1);
  const std::int64_t last = days_from_civil(3001, 3, 1);
  CivilDate expected{-1001, 3, 1};
  for (std::int64_t days = first; days <= last; ++days) {
    const CivilDate date = civil_from_days(days);
    ASSERT_EQ(date.year, expected.year) << days;
    ASSERT_EQ(date.month, expected.month) << days;
    ASSERT_EQ(date.day, expected.day) << days;
    ASSERT_EQ(days_from_civil(date.year, date.month, date.day), days);
    const CivilYear year = civil_year_of_day(days);
    ASSERT_EQ(year.year, date.year) << days;
    ASSERT_EQ(year.first_day, days_from_civil(date.year, 1, 1)) << days;
    if (expected.day < days_in_month(expected.year, expected.month)) {
      ++expected.day;
    } else if (expected.month < 12) {
      expected = {expected.year, expected.month + 1, 1};
    } else {
      expected = {expected.year + 1, 1, 1};
    }
  }
}

// Without an offset, UTC: the instant's own second of its own day.
TEST(CivilTime, SecondsWithoutAnOffsetAreUtc) {
  struct Case {
    std::int64_t seconds;
    CivilTime expected;
  };
  const Case cases[] = {
      {951'782'399, {{2000, 2, 28}, 23, 59, 59}},
      {951'782'400, {{2000, 2, 29}, 0, 0, 0}},
      {-1, {{1969, 12, 31}, 23, 59, 59}},
      {0, {{1970, 1, 1}, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const CivilTime t = civil_from_seconds(c.seconds);
    EXPECT_EQ(t.date.year, c.expected.date.year) << c.seconds;
    EXPECT_EQ(t.date.month, c.expected.date.month) << c.seconds;
    EXPECT_EQ(t.date.day, c.expected.date.day) << c.seconds;
    EXPECT_EQ(t.hour * 3600 + t.minute * 60 + t.second,
              c.expected.hour * 3600 + c.expected.minute * 60 + c.expected.second)
        << c.seconds;
  }
}

TEST(CivilTime, MonthLengthsAndLeapYears) {
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(days_in_month(2023, month), lengths[month - 1]) << month;
    EXPECT_EQ(days_in_month(2024, month), month == 2 ? 29 : lengths[month - 1]) << month;
  }
  for (const auto& [year, leap] : {std::pair<std::int64_t, bool>{1900, false},
                                   {2000, true},
                                   {2100, false},
                                   {2024, true},
                                   {0, true},
                                   {-100, false},
                                   {-400, true},
                                   {-4, true},
                                   {-1, false}}) {
    EXPECT_EQ(is_leap_year(year), leap) << year;
    EXPECT_EQ(days_in_month(year, 2), leap ? 29 : 28) << year;
  }
}

}  // namespace
}  // namespace varnel::tz
