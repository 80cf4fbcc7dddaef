/*
 * Checks the date and time text put at the start of a log line, from seconds since 1970 and a UTC
 * offset. A helper runs the conversion to civil time and the formatting together, so a failure
 * here can come from either step. Tables pin exact text at calendar edges, and a sweep over
 * extreme instants and offsets checks just the shape. The tests share no state, and neither the
 * clock nor the local zone is read.
 */
#include "logger/header.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>

#include "timezone/civil_time.h"

namespace varnel::log {
namespace {

// Omitting `fields` leaves the choice to HeaderFields' defaults, which the tables expect to be
// both date and time.
std::string header_at(std::int64_t seconds, std::int32_t offset, HeaderFields fields = {}) {
  LineBuffer line;
  append_header(line, tz::civil_from_seconds(seconds, offset), fields);
  // The text is copied out first, because the view refers to storage that clear() gives up.
  std::string text(line.view());
  line.clear();
  return text;
}

TEST(Header, FormatsLocalDateAndTime) {
  struct Case {
    std::int64_t seconds;
    std::int32_t offset;
    const char* expected;
  };
  // Instants before 1970 need division that rounds down: -1 is day -1 at second 86399, hence
  // 23:59:59 the day before, where rounding toward zero would leave day 0 and a negative second.
  // Years are padded to four digits, with a minus sign outside the padding, and grow past four
  // when needed.
  const Case cases[] = {
      {0, 0, "1970/01/01 00:00:00 "},
      {-1, 0, "1969/12/31 23:59:59 "},
      {951782400, 0, "2000/02/29 00:00:00 "},   // leap day of a year divisible by 400
      {1709251199, 0, "2024/02/29 23:59:59 "},  // last second of a leap day
      {4107542400, 0, "2100/03/01 00:00:00 "},  // 2100 has no leap day
      {1772953200, -14400, "2026/03/08 03:00:00 "},
      {1798761599, 3600, "2027/01/01 00:59:59 "},  // the offset carries into the next year
      {0, -1, "1969/12/31 23:59:59 "},
      {253402300800, 0, "10000/01/01 00:00:00 "},  // a five-digit year
      {-62135596800, 0, "0001/01/01 00:00:00 "},
      {-62167219200, 0, "0000/01/01 00:00:00 "},  // year 0, the year before 1
      {-62167219201, 0, "-0001/12/31 23:59:59 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(header_at(c.seconds, c.offset), c.expected) << c.seconds << " " << c.offset;
  }
  // The instant of the -14400 case above, now at offset 0, so the hour is 07 rather than 03. Each
  // field brings its own trailing space, so with both off nothing is left.
  EXPECT_EQ(header_at(1772953200, 0, {true, false}), "2026/03/08 ");
  EXPECT_EQ(header_at(1772953200, 0, {false, true}), "07:00:00 ");
  EXPECT_EQ(header_at(1772953200, 0, {false, false}), "");
}

// The last second of every month of a common and a leap year, and of
// February in century years (a leap year only every fourth century), with
// the second after it.
TEST(Header, MonthsEndOnTheirLastDay) {
  struct Case {
    std::int64_t last_second;
    const char* at;
    const char* after;
  };
  const Case cases[] = {
      {1675209599, "2023/01/31 23:59:59 ", "2023/02/01 00:00:00 "},
      {1677628799, "2023/02/28 23:59:59 ", "2023/03/01 00:00:00 "},
      {1680307199, "2023/03/31 23:59:59 ", "2023/04/01 00:00:00 "},
      {1682899199, "2023/04/30 23:59:59 ", "2023/05/01 00:00:00 "},
      {1685577599, "2023/05/31 23:59:59 ", "2023/06/01 00:00:00 "},
      {1688169599, "2023/06/30 23:59:59 ", "2023/07/01 00:00:00 "},
      {1690847999, "2023/07/31 23:59:59 ", "2023/08/01 00:00:00 "},
      {1693526399, "2023/08/31 23:59:59 ", "2023/09/01 00:00:00 "},
      {1696118399, "2023/09/30 23:59:59 ", "2023/10/01 00:00:00 "},
      {1698796799, "2023/10/31 23:59:59 ", "2023/11/01 00:00:00 "},
      {1701388799, "2023/11/30 23:59:59 ", "2023/12/01 00:00:00 "},
      {1704067199, "2023/12/31 23:59:59 ", "2024/01/01 00:00:00 "},
      {1706745599, "2024/01/31 23:59:59 ", "2024/02/01 00:00:00 "},
      {1709251199, "2024/02/29 23:59:59 ", "2024/03/01 00:00:00 "},
      {1711929599, "2024/03/31 23:59:59 ", "2024/04/01 00:00:00 "},
      {1714521599, "2024/04/30 23:59:59 ", "2024/05/01 00:00:00 "},
      {1717199999, "2024/05/31 23:59:59 ", "2024/06/01 00:00:00 "},
      {1719791999, "2024/06/30 23:59:59 ", "2024/07/01 00:00:00 "},
      {1722470399, "2024/07/31 23:59:59 ", "2024/08/01 00:00:00 "},
      {1725148799, "2024/08/31 23:59:59 ", "2024/09/01 00:00:00 "},
      {1727740799, "2024/09/30 23:59:59 ", "2024/10/01 00:00:00 "},
      {1730419199, "2024/10/31 23:59:59 ", "2024/11/01 00:00:00 "},
      {1733011199, "2024/11/30 23:59:59 ", "2024/12/01 00:00:00 "},
      {1735689599, "2024/12/31 23:59:59 ", "2025/01/01 00:00:00 "},
      {-2203891201, "1900/02/28 23:59:59 ", "1900/03/01 00:00:00 "},
      {951782399, "2000/02/28 23:59:59 ", "2000/02/29 00:00:00 "},
      {4107542399, "2100/02/28 23:59:59 ", "2100/03/01 00:00:00 "},
      {13574563199, "2400/02/28 23:59:59 ", "2400/02/29 00:00:00 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(header_at(c.last_second, 0), c.at) << c.last_second;
    // One second later must change day, month and, after December, year together; after 28
    // February in 2000 and 2400 it must reach the 29th instead.
    EXPECT_EQ(header_at(c.last_second + 1, 0), c.after) << c.last_second + 1;
  }
}

TEST(Header, EveryInstantAndOffsetIsWellFormed) {
  // The whole header must match, trailing space included. Fields are checked for range alone:
  // 02/31 would pass, so exact dates rest on the tables.
  const std::regex shape(R"(-?\d{4,}/(0[1-9]|1[0-2])/(0[1-9]|[12]\d|3[01]) ([01]\d|2[0-3]):[0-5]\d:[0-5]\d )");
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  // At either end of the range, an offset pointing outward takes the sum past 64 bits: max + 93599
  // does not fit in std::int64_t, yet the header must still be well formed.
  for (const std::int64_t seconds : {min, min + 1, max, max - 1, std::int64_t{-1}}) {
    for (const std::int32_t offset :
         {std::numeric_limits<std::int32_t>::min() + 1, -89999, 0, 93599, std::numeric_limits<std::int32_t>::max()}) {
      const std::string header = header_at(seconds, offset);
      EXPECT_TRUE(std::regex_match(header, shape)) << seconds << " " << offset << ": " << header;
    }
  }
  // With no offset the extremes have exact answers. Their years run to twelve digits, far more
  // than 32 bits hold.
  EXPECT_EQ(header_at(max, 0), "292277026596/12/04 15:30:07 ");
  EXPECT_EQ(header_at(min, 0), "-292277022657/01/27 08:29:52 ");
}

}  // namespace
}  // namespace varnel::log
