#include "timezone/posix_rule.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "timezone/civil_time.h"

namespace varnel::tz {
namespace {

struct Probe {
  std::int64_t instant;
  std::int32_t offset;
};

struct RuleCase {
  const char* rule;
  std::vector<Probe> probes;
};

TEST(PosixRule, OffsetsAtKnownInstants) {
  const RuleCase cases[] = {
      {"UTC0", {{0, 0}, {1784073600, 0}}},
      {"<+0530>-5:30", {{1784073600, 19800}}},
      {"<-03>3", {{1784073600, -10800}}},
      {"XXX+12:30:15", {{0, -45015}}},
      {"XXX-24", {{0, 86400}}},
      // North: 2026 starts 8 March 07:00 UTC, ends 1 November 06:00 UTC.
      {"EST5EDT,M3.2.0,M11.1.0",
       {{1772953199, -18000}, {1772953200, -14400}, {1793512799, -14400}, {1793512800, -18000}}},
      // Daylight names without change dates take the customary ones.
      {"EST5EDT", {{1772953199, -18000}, {1772953200, -14400}, {1793512799, -14400}, {1793512800, -18000}}},
      // South: 2026 ends 5 April 03:00 local, starts 4 October 02:00 local.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3",
       {{1768435200, 39600},
        {1775318399, 39600},
        {1775318400, 36000},
        {1791043199, 36000},
        {1791043200, 39600},
        {1798759800, 39600}}},
      // A negative change time: the eve of the last Sunday of March at 23:00.
      {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
       {{1774745999, -7200}, {1774746000, -3600}, {1792889999, -3600}, {1792890000, -7200}}},
      // A change time beyond 24 hours: Thursday of the 4th week plus 26 hours.
      {"IST-2IDT,M3.4.4/26,M10.5.0", {{1774569599, 7200}, {1774569600, 10800}}},
      // Jn never counts 29 February: J60 is 1 March in every year.
      {"AAA0BBB,J60/0,J300/0", {{1709175600, 0}, {1709262000, 3600}, {1677553200, 0}, {1677639600, 3600}}},
      // n counts it: day 59 is 29 February in a leap year, 1 March otherwise.
      {"AAA0BBB,59/0,300/0", {{1709175600, 3600}, {1677553200, 0}, {1677639600, 3600}}},
      // Around 29 February in 1900, 2000 and 2100, only the second a leap year.
      // Jn never counts the leap day: J59 is 28 February and J60 1 March.
      {"AAA0BBB,J59/0,J300/0",
       {{-2203977601, 0}, {-2203977600, 3600}, {951695999, 0}, {951696000, 3600}, {4107455999, 0}, {4107456000, 3600}}},
      {"AAA0BBB,J60/0,J300/0",
       {{-2203891201, 0}, {-2203891200, 3600}, {951868799, 0}, {951868800, 3600}, {4107542399, 0}, {4107542400, 3600}}},
      // n counts it: day 58 is 28 February; 59 is 29 February in 2000, 1
      // March otherwise; 60 is 1 March in 2000, 2 March otherwise.
      {"AAA0BBB,58/0,300/0",
       {{-2203977601, 0}, {-2203977600, 3600}, {951695999, 0}, {951696000, 3600}, {4107455999, 0}, {4107456000, 3600}}},
      {"AAA0BBB,59/0,300/0",
       {{-2203891201, 0}, {-2203891200, 3600}, {951782399, 0}, {951782400, 3600}, {4107542399, 0}, {4107542400, 3600}}},
      {"AAA0BBB,60/0,300/0",
       {{-2203804801, 0}, {-2203804800, 3600}, {951868799, 0}, {951868800, 3600}, {4107628799, 0}, {4107628800, 3600}}},
      // The last Tuesday of February: the 27th in 1900, the 29th in 2000, the
      // 23rd in 2100.
      {"AAA0BBB,M2.5.2/0,M10.1.0/0",
       {{-2204064001, 0}, {-2204064000, 3600}, {951782399, 0}, {951782400, 3600}, {4107023999, 0}, {4107024000, 3600}}},
      // Daylight time all year, including across the turn of the year: a
      // period that ends where the next begins, or after.
      {"EST5EDT,0/0,J365/25",
       {{1768435200, -14400}, {1784073600, -14400}, {1798759800, -14400}, {1798761600, -14400}, {0, -14400}}},
      {"EST5EDT,0/0,J365/26",
       {{1768435200, -14400}, {1784073600, -14400}, {1798759800, -14400}, {1798765199, -14400}, {0, -14400}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto rule = parse_posix_rule(c.rule);
    ASSERT_TRUE(rule);
    for (const auto& probe : c.probes) {
      EXPECT_EQ(rule->utc_offset_at(probe.instant), probe.offset) << "at " << probe.instant;
    }
  }
}

// "Mm.5.d", the last weekday d of month m, in every month of 2023: once on
// the month's last day (a fifth week of 31 or 30 days,
// or of 28 in February) and once six days before it.
TEST(PosixRule, TheLastWeekdayOfEachMonth) {
  struct Case {
    int month;
    int weekday_of_last_day;
    std::int64_t last_day;  // 00:00 UTC
    int next_weekday;
    std::int64_t six_days_before;
  };
  const Case cases[] = {
      {1, 2, 1675123200, 3, 1674604800},   // Tuesday 31 January
      {2, 2, 1677542400, 3, 1677024000},   // Tuesday 28 February
      {3, 5, 1680220800, 6, 1679702400},   // Friday 31 March
      {4, 0, 1682812800, 1, 1682294400},   // Sunday 30 April
      {5, 3, 1685491200, 4, 1684972800},   // Wednesday 31 May
      {6, 5, 1688083200, 6, 1687564800},   // Friday 30 June
      {7, 1, 1690761600, 2, 1690243200},   // Monday 31 July
      {8, 4, 1693440000, 5, 1692921600},   // Thursday 31 August
      {9, 6, 1696032000, 0, 1695513600},   // Saturday 30 September
      {10, 2, 1698710400, 3, 1698192000},  // Tuesday 31 October
      {11, 4, 1701302400, 5, 1700784000},  // Thursday 30 November
      {12, 0, 1703980800, 1, 1703462400},  // Sunday 31 December
  };
  for (const auto& c : cases) {
    for (const auto& [weekday, start] :
         {std::pair{c.weekday_of_last_day, c.last_day}, {c.next_weekday, c.six_days_before}}) {
      const std::string text = "AAA0BBB,M" + std::to_string(c.month) + ".5." + std::to_string(weekday) + "/0,J365/23";
      SCOPED_TRACE(text);
      const auto rule = parse_posix_rule(text);
      ASSERT_TRUE(rule);
      EXPECT_EQ(rule->utc_offset_at(start - 1), 0);
      EXPECT_EQ(rule->utc_offset_at(start), 3600);
    }
  }
}

// A change of the next year can fall in this one: 1 January 2024 less 167
// hours is 25 December 2023, 01:00.
TEST(PosixRule, AChangeOfTheNextYearInThisOne) {
  const auto rule = parse_posix_rule("AAA0BBB,J1/-167,J180/0");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->utc_offset_at(1703465999), 0);
  EXPECT_EQ(rule->utc_offset_at(1703466000), 3600);
  EXPECT_EQ(rule->utc_offset_at(1703980800), 3600);  // 31 December 2023
}

// The day a change date names in `year`, found by walking the calendar with
// the C library's timegm and gmtime_r rather than by arithmetic: days since
// the epoch; nothing where the C library cannot walk that year (a 32-bit
// time_t ends in 1901 and 2038).
std::optional<std::int64_t> day_by_calendar(const ChangeRule& change, int year) {
  tm first{};
  first.tm_year = year - 1900;
  first.tm_mday = 1;
  const time_t first_time = timegm(&first);
  if (first_time == -1 || first.tm_year != year - 1900) return std::nullopt;
  const std::int64_t first_day = static_cast<std::int64_t>(first_time) / 86400;
  const auto date_of = [](std::int64_t day) -> std::optional<tm> {
    const auto t = static_cast<time_t>(day * 86400);
    tm date{};
    if (static_cast<std::int64_t>(t) != day * 86400 || gmtime_r(&t, &date) == nullptr) return std::nullopt;
    return date;
  };
  switch (change.kind) {
    case ChangeRule::Kind::zero_based_day:
      return first_day + change.day;
    case ChangeRule::Kind::julian_day: {
      // Day n of the year counting 1 January as 1 and never 29 February.
      int counted = 0;
      for (std::int64_t day = first_day; day < first_day + 366; ++day) {
        const auto date = date_of(day);
        if (!date) return std::nullopt;
        if (date->tm_mon == 1 && date->tm_mday == 29) continue;
        if (++counted == change.day) return day;
      }
      return std::nullopt;
    }
    case ChangeRule::Kind::month_week_day:
      break;
  }
  // The change.week-th day of the month that is weekday change.day, or the
  // last such day when the month has fewer.
  std::vector<std::int64_t> matching;
  for (std::int64_t day = first_day; day < first_day + 366; ++day) {
    const auto date = date_of(day);
    if (!date) return std::nullopt;
    if (date->tm_year == year - 1900 && date->tm_mon == change.month - 1 && date->tm_wday == change.day) {
      matching.push_back(day);
    }
  }
  if (matching.empty()) return std::nullopt;
  return matching[std::min<std::size_t>(change.week, matching.size()) - 1];
}

// Every kind of change date (each month, week and weekday; days of both
// counts), with change times that run past 24 hours and below 0, and
// offsets of either sign, written with an explicit '+' or '-': the instants
// of the year's changes are those the calendar gives, in years that are and
// are not leap years, 1900 and 2000 among them.
TEST(PosixRule, ChangeInstantsAsTheCalendarGivesThem) {
  std::vector<std::string> dates;
  for (int month = 1; month <= 12; ++month) {
    for (int week = 1; week <= 5; ++week) {
      for (int weekday = 0; weekday <= 6; ++weekday) {
        std::ostringstream date;
        date << 'M' << month << '.' << week << '.' << weekday;
        dates.push_back(date.str());
      }
    }
  }
  for (const char* day : {"J1", "J59", "J60", "J365", "0", "58", "59", "60", "365"}) dates.emplace_back(day);
  const std::pair<const char*, std::int32_t> times[] = {{"", 7200}, {"/-167", -601200}, {"/-1:30", -5400},
                                                        {"/0", 0},  {"/+25", 90000},    {"/167:59:59", 604799}};
  const std::pair<const char*, std::int32_t> offsets[] = {{"+5", -18000}, {"-5:30", 19800}, {"-24", 86400}};
  const int years[] = {1900, 1970, 2000, 2023, 2024, 2100};
  std::size_t compared = 0;
  for (const std::string& date : dates) {
    // The day of each year's change, asked of the C library once for the
    // date whatever time and offset come with it (the calendar's walk is
    // most of the test's time under an emulator).
    std::array<std::optional<std::int64_t>, std::size(years)> days{};
    for (const auto& [offset_text, standard] : offsets) {
      for (const auto& [time_text, time] : times) {
        std::string text = "STD";
        text.append(offset_text).append("DST,").append(date).append(time_text).append(",J300");
        const auto rule = parse_posix_rule(text);
        ASSERT_TRUE(rule) << text;
        ASSERT_EQ(rule->daylight_start.time, time) << text;
        for (std::size_t i = 0; i < std::size(years); ++i) {
          if (!days[i]) days[i] = day_by_calendar(rule->daylight_start, years[i]);
          ASSERT_TRUE(days[i]) << "the C library's calendar does not reach " << years[i] << " for " << text;
          const std::int64_t expected = *days[i] * 86400 + time - standard;
          ASSERT_EQ(rule->changes_in_year(years[i]).daylight_start, expected) << text << " in " << years[i];
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 3U * 6U * (12U * 5U * 7U + 9U) * 6U);
}

// Each year's daylight time runs from its start to its end, or to the next
// year's end where the end comes first in the year: found here by taking
// the daylight periods of the seven years around the instant, against the
// rule's own search, which compares the latest start and end at or before
// the instant. Rules whose changes fall a week outside their year, into the
// next, or whose daylight period runs past the next year's start or is
// longer than a year, try the bounds of that search.
TEST(PosixRule, DaylightTimeIsThatOfEachYearsPeriod) {
  std::vector<std::string> rules = {
      "EST5EDT,M3.2.0,M11.1.0",
      "AEST-10AEDT,M10.1.0,M4.1.0/3",
      "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
      "AAA0BBB,0/0,365/0",
      "AAA0BBB,365/0,0/0",
      "EST5EDT,0/0,J365/25",
      "EST5EDT,0/0,J365/26",
      "EST5EDT,J1/-167,J365/167",
      "AAA0BBB,J60/2,J60/3",  // an end at its own start: no daylight time
      // A change of a leap year that its date puts a day later than in other
      // years, just after the next year's other change (2000, and 2016,
      // which ends on a Saturday).
      "AAA0BBB,J365/36,J1/0",
      "AAA0BBB,M12.5.6/36,M1.1.0/0",
  };
  // Changes at the ends of the year, moved a week either way and by the
  // largest offsets, in either order.
  for (const char* offsets : {"AAA+24BBB-24", "AAA-24BBB+24", "AAA+24BBB+23", "AAA-24BBB-23"}) {
    for (const char* start : {"J1/-167", "J365/167", "M1.1.0/-167", "M12.5.6/167", "0/-167", "365/167"}) {
      for (const char* end : {"J1/-167", "J365/167", "M1.1.0/-167", "M12.5.6/167", "0/-167", "365/167"}) {
        rules.push_back(std::string(offsets).append(",").append(start).append(",").append(end));
      }
    }
  }
  for (const std::string& text : rules) {
    SCOPED_TRACE(text);
    const auto rule = parse_posix_rule(text);
    ASSERT_TRUE(rule);
    const auto by_periods = [&](std::int64_t instant) {
      const auto year = static_cast<std::int64_t>(civil_from_seconds(instant, 0).date.year);
      for (std::int64_t y = year - 3; y <= year + 3; ++y) {
        const std::int64_t start = rule->changes_in_year(y).daylight_start;
        const std::int64_t own_end = rule->changes_in_year(y).daylight_end;
        const std::int64_t end = own_end >= start ? own_end : rule->changes_in_year(y + 1).daylight_end;
        if (start <= instant && instant < end) return rule->daylight_offset;
      }
      return rule->standard_offset;
    };
    for (const int year : {1899, 1900, 1969, 1970, 2000, 2016, 2023, 2024, 2099, 2100}) {
      const auto changes = rule->changes_in_year(year);
      for (const std::int64_t at : {changes.daylight_start, changes.daylight_end, days_from_civil(year, 1, 1) * 86400,
                                    days_from_civil(year, 7, 1) * 86400}) {
        for (const std::int64_t instant : {at - 1, at, at + 1}) {
          EXPECT_EQ(rule->utc_offset_at(instant), by_periods(instant)) << "at " << instant;
        }
      }
    }
  }
}

TEST(PosixRule, AnswersAtTheEndsOfTime) {
  for (const char* text : {"EST5EDT,M3.2.0,M11.1.0", "AEST-10AEDT,M10.1.0,M4.1.0/3", "XXX-24YYY-24,J1/-167,J365/167"}) {
    SCOPED_TRACE(text);
    const auto rule = parse_posix_rule(text);
    ASSERT_TRUE(rule);
    for (const std::int64_t t : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
      const std::int32_t offset = rule->utc_offset_at(t);
      EXPECT_TRUE(offset == rule->standard_offset || offset == rule->daylight_offset);
    }
  }
}

// Each field at its limit parses, with the value it says. (One past it, or a
// character just outside a range, is in RejectsMalformedRules.)
TEST(PosixRule, FieldsAtTheirLimits) {
  struct Accepted {
    const char* rule;
    std::int32_t offset_at_0;  // 1970-01-01 00:00 UTC, in standard time for the rules with dates
  };
  const Accepted accepted[] = {
      {"AAA24", -86400},
      {"AAA-24", 86400},
      {"AAA+24:59:59", -89999},
      {"AAA-0:59", 3540},
      {"AAA0:00:59", -59},
      {"AZaz0", 0},      // letters at both ends of both ranges
      {"<Az09+->0", 0},  // and digits, '+' and '-' in brackets
      {"<+0930>-9:30", 34200},
      {"AAA0BBB24", 0},  // a daylight offset at its limit
      {"AAA0BBB,J1,J365", 0},
      {"AAA0BBB,0,365", 3600},  // day 365 of common 1969 is 1 January 1970: 1970 begins in daylight time
      {"AAA0BBB,M1.1.0,M12.5.6", 0},
      {"AAA0BBB,J1/167,J365/-167", 0},
      {"AAA0BBB,J1/167:59:59,J365/-167:59:59", 0},
      {"AAA+5BBB+4,M3.2.0/+2,M11.1.0", -18000},  // an explicit '+' on every offset and time
  };
  for (const auto& c : accepted) {
    const auto rule = parse_posix_rule(c.rule);
    ASSERT_TRUE(rule) << c.rule;
    EXPECT_EQ(rule->utc_offset_at(0), c.offset_at_0) << c.rule;
  }
}

// A rule cut short anywhere is no rule, except where the shorter text is a
// rule of its own.
TEST(PosixRule, RulesCutShort) {
  const std::string full = "EST5EDT,M3.2.0,M11.1.0/2";
  const std::vector<std::string> rules_of_their_own = {"EST5", "EST5EDT", "EST5EDT,M3.2.0,M11.1.0", full};
  for (std::size_t size = 0; size <= full.size(); ++size) {
    const std::string text = full.substr(0, size);
    const bool whole =
        std::find(rules_of_their_own.begin(), rules_of_their_own.end(), text) != rules_of_their_own.end();
    EXPECT_EQ(parse_posix_rule(text).has_value(), whole) << text;
  }
}

bool same_change(const ChangeRule& a, const ChangeRule& b) {
  return a.kind == b.kind && a.day == b.day && a.month == b.month && a.week == b.week && a.time == b.time;
}

bool same_rule(const std::optional<PosixRule>& a, const std::optional<PosixRule>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->standard_offset == b->standard_offset && a->daylight_offset == b->daylight_offset &&
         a->has_daylight == b->has_daylight && same_change(a->daylight_start, b->daylight_start) &&
         same_change(a->daylight_end, b->daylight_end);
}

std::vector<std::byte> bytes(const std::string& text) {
  std::vector<std::byte> out;
  for (const char c : text) out.push_back(static_cast<std::byte>(c));
  return out;
}

// A footer's rule is the text between its two newlines, read in place: the
// same rule as that text alone gives, and nothing for a footer of any other
// shape.
TEST(PosixRule, AFootersRuleIsTheTextBetweenItsNewlines) {
  for (const std::string text : {"EST5", "EST5EDT", "EST5EDT,M3.2.0,M11.1.0", "EST5EDT,M3.2.0,M11.1.0/2",
                                 "<+0330>-3:30", "CET-1CEST,M3.5.0,M10.5.0/3", "", "EST", "EST5EDT,M3.2.0",
                                 "EST5EDT,M3.2.0,M11.1.0,", "EST5 ", "EST5\r", "EST5EDT4x"}) {
    SCOPED_TRACE(text);
    const auto expected = parse_posix_rule(text);
    EXPECT_TRUE(same_rule(parse_footer_rule(bytes("\n" + text + "\n")), expected));
    // What follows the closing newline is not the rule's.
    EXPECT_TRUE(same_rule(parse_footer_rule(bytes("\n" + text + "\nEDT4")), expected));
    EXPECT_FALSE(parse_footer_rule(bytes("\n" + text)));           // never closed
    EXPECT_FALSE(parse_footer_rule(bytes(text + "\n")));           // never opened
    EXPECT_FALSE(parse_footer_rule(bytes("\r\n" + text + "\n")));  // opened by something else
  }
  EXPECT_FALSE(parse_footer_rule({}));
  EXPECT_FALSE(parse_footer_rule(bytes("\nEST\n5\n")));
}

TEST(PosixRule, RejectsMalformedRules) {
  for (const char* text : {
           // Missing parts and trailing text.
           "",
           "EST",                             // no offset
           "5",                               // no name
           "-5",                              // no name
           "EST5EDT,M3.2.0",                  // one change date
           "EST5EDT,M3.2.0,M11.1.0,",         // trailing text
           "EST5EDT4x",                       // text after the daylight offset
           "EST5EDT,M3.2.0,M11.1.0/2:00:0x",  // trailing garbage after a time
           // Names: at least three letters, only letters, or brackets round
           // letters, digits, '+' and '-'; one just outside each range.
           "ES5",
           "<ES>5",
           "AA@0",
           "AA[0",
           "AA`0",
           "AA{0",
           "<AA/>0",
           "<AA:>0",
           "<AA,>0",
           "<E_T>5",
           "<!AB>5",  // not allowed, first in brackets
           "<AAA_0",
           "<AAA0",  // a bracket that never closes
           "<EST5",
           "<AAA",
           "<5",
           "<+05",
           "AAA0<BBB",
           // Offsets: hours up to 24, minutes and seconds up to 59, three
           // parts at most, each with its number.
           "AAA25",
           "AAA-25",
           "AAA24:60",
           "AAA0:59:60",
           "AAA0BBB25",
           "EST5:5:5:5",
           "EST-",
           "EST:5",
           "EST5:",
           "EST5:0:",
           "EST5EDT-",
           "EST5EDT+,M3.2.0,M11.1.0",
           // One sign at most.
           "AAA+-5",
           "AAA-+5",
           "AAA++5",
           "AAA--5",
           "AAA0BBB+-1",
           "AAA0BBB,J1/+-2,J365",
           "AAA0BBB,J1/-+2,J365",
           // Dates: J1 to J365, 0 to 365, M1 to M12, weeks 1 to 5, weekdays 0 to 6.
           "AAA0BBB,J0,J365",
           "AAA0BBB,J1,J366",
           "AAA0BBB,0,366",
           "EST5EDT,M13.2.0,M11.1.0",
           "EST5EDT,M0.2.0,M11.1.0",
           "AAA0BBB,M1.6.0,M12.5.6",
           "EST5EDT,M3.0.0,M11.1.0",
           "AAA0BBB,M1.1.0,M12.5.7",
           // Change times: -167 to 167 hours, minutes and seconds up to 59.
           "AAA0BBB,J1/168,J365",
           "AAA0BBB,J1/-168,J365",
           "AAA0BBB,J1/167:60,J365",
           "AAA0BBB,J1/0:59:60,J365",
           // More digits than a field has.
           "EST0005",
           "EST5:005",
           "EST5:00:005",
           "EST5EDT,J0060,J300",
           "EST5EDT,0060,300",
           "EST5EDT,M003.2.0,M11.1.0",
           "EST5EDT,M3.02.0,M11.1.0",
           "EST5EDT,M3.2.00,M11.1.0",
           "EST5EDT,M3.2.0/0002,M11.1.0",
       }) {
    EXPECT_FALSE(parse_posix_rule(text)) << text;
  }
}

}  // namespace
}  // namespace varnel::tz
