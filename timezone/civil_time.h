// Civil (proleptic Gregorian) calendar arithmetic on a count of seconds or
// days since 1970-01-01, with astronomical year numbering: the year before 1
// is 0, the one before that -1.
//
//   civil_from_seconds(951782400) -> 2000-02-29 00:00:00
//   days_from_civil(1970, 1, 1)   -> 0
//
// Every std::int64_t input converts: day counts stay far below the range where
// the year or the intermediate products could overflow, and divisions round
// towards negative infinity so that instants before 1970 land on the right
// day and second.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnel::tz {

struct CivilDate {
  std::int64_t year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};

struct CivilTime {
  CivilDate date;
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59
};

inline constexpr std::int64_t seconds_per_day = 86'400;

// Quotient and remainder rounded towards negative infinity: the remainder has
// the divisor's sign. The divisor must be positive.
constexpr std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor < 0) ? quotient - 1 : quotient;
}

constexpr std::int64_t floor_mod(std::int64_t value, std::int64_t divisor) {
  const std::int64_t remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

// A remainder is zero whichever way the division rounds, so years before 1
// need no care here.
constexpr bool is_leap_year(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The length of each month, and the days before its first, in a common year.
inline constexpr std::array<int, 12> common_month_lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr std::array<int, 12> common_days_before_month = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr int days_in_month(std::int64_t year, int month) {
  return (month == 2 && is_leap_year(year)) ? 29 : common_month_lengths[static_cast<std::size_t>(month - 1)];
}

// Days since 1970-01-01 of a date. The year must lie within about ±2.5e13 so
// that the result fits; every year that civil_from_days produces does.
constexpr std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // Count years from 1 March so that the leap day is the last day of a year.
  const std::int64_t shifted_year = month <= 2 ? year - 1 : year;
  const std::int64_t era = floor_div(shifted_year, 400);
  const std::int64_t year_of_era = shifted_year - era * 400;
  const int shifted_month = month > 2 ? month - 3 : month + 9;
  const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146'097 + day_of_era - 719'468;
}

// A day counted in years that begin on 1 March, so that the leap day ends a
// year: the year that began on the last 1 March at or before the day, and
// the day's number in it (1 March is 0, the last day of February 365 or 366).
struct MarchYearDay {
  std::int64_t year;
  std::int64_t day;
};

constexpr MarchYearDay march_year_of_day(std::int64_t days) {
  // |days| <= 2^63 / 86400 when it comes from a count of seconds, so the
  // shift below cannot overflow.
  const std::int64_t shifted = days + 719'468;
  const std::int64_t era = floor_div(shifted, 146'097);
  const std::int64_t day_of_era = shifted - era * 146'097;
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  return {year_of_era + era * 400, day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100)};
}

constexpr CivilDate civil_from_days(std::int64_t days) {
  const auto [march_year, day_of_year] = march_year_of_day(days);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  return {march_year + (month <= 2 ? 1 : 0), month, day};
}

// The year that day `days` (since 1970-01-01) falls in, and that year's
// first day: what civil_from_days and days_from_civil(year, 1, 1) give,
// for less work.
struct CivilYear {
  std::int64_t year;
  std::int64_t first_day;
};

constexpr CivilYear civil_year_of_day(std::int64_t days) {
  const auto [march_year, day_of_year] = march_year_of_day(days);
  const std::int64_t first_of_march = days - day_of_year;
  // January and February (days 306 on) end the year from 1 March.
  if (day_of_year >= 306) return {march_year + 1, first_of_march + 306};
  return {march_year, first_of_march - 59 - (is_leap_year(march_year) ? 1 : 0)};
}

// The day (since 1970-01-01) of `seconds` since the epoch shifted by
// `utc_offset` seconds, without overflow for any instant and offset.
constexpr std::int64_t day_of_seconds(std::int64_t seconds, std::int32_t utc_offset = 0) {
  return floor_div(seconds, seconds_per_day) +
         floor_div(floor_mod(seconds, seconds_per_day) + utc_offset, seconds_per_day);
}

// Local civil time of `seconds` since the epoch shifted by `utc_offset`
// seconds. The shift is applied to the second of the day, never to the full
// count, so no instant and offset overflow.
constexpr CivilTime civil_from_seconds(std::int64_t seconds, std::int32_t utc_offset = 0) {
  const auto local_second =
      static_cast<int>(floor_mod(floor_mod(seconds, seconds_per_day) + utc_offset, seconds_per_day));
  return {civil_from_days(day_of_seconds(seconds, utc_offset)), local_second / 3600, local_second / 60 % 60,
          local_second % 60};
}

}  // namespace varnel::tz
