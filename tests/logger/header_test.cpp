#include "logger/header.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>

#include "timezone/civil_time.h"

namespace varnel::log {
namespace {

std::string header_at(std::int64_t seconds, std::int32_t offset, HeaderFields fields = {}) {
  LineBuffer line;
  append_header(line, tz::civil_from_seconds(seconds, offset), fields);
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
  EXPECT_EQ(header_at(1772953200, 0, {true, false}), "2026/03/08 ");
  EXPECT_EQ(header_at(1772953200, 0, {false, true}), "07:00:00 ");
  EXPECT_EQ(header_at(1772953200, 0, {false, false}), "");
}

TEST(Header, EveryInstantAndOffsetIsWellFormed) {
  const std::regex shape(R"(-?\d{4,}/(0[1-9]|1[0-2])/(0[1-9]|[12]\d|3[01]) ([01]\d|2[0-3]):[0-5]\d:[0-5]\d )");
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  for (const std::int64_t seconds : {min, min + 1, max, max - 1, std::int64_t{-1}}) {
    for (const std::int32_t offset :
         {std::numeric_limits<std::int32_t>::min() + 1, -89999, 0, 93599, std::numeric_limits<std::int32_t>::max()}) {
      const std::string header = header_at(seconds, offset);
      EXPECT_TRUE(std::regex_match(header, shape)) << seconds << " " << offset << ": " << header;
    }
  }
  EXPECT_EQ(header_at(max, 0), "292277026596/12/04 15:30:07 ");
  EXPECT_EQ(header_at(min, 0), "-292277022657/01/27 08:29:52 ");
}

}  // namespace
}  // namespace varnel::log
