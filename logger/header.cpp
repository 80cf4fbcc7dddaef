#include "logger/header.h"

#include <array>
#include <cstddef>

#include "logger/decimal.h"

namespace varnel::log {
namespace {

// The longest header: a sign and 19 digits of year, then "/MM/DD HH:MM:SS ".
constexpr std::size_t max_header_size = 40;

// "00" to "99", two characters each: a pair of digits is then two loads,
// not a division.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t value = 0; value < 100; ++value) {
    pairs[2 * value] = static_cast<char>('0' + value / 10);
    pairs[2 * value + 1] = static_cast<char>('0' + value % 10);
  }
  return pairs;
}();

// Two digits of a value from 0 to 99, which every caller's field is.
char* put_two(char* out, int value) {
  const char* pair = digit_pairs.data() + 2 * static_cast<std::size_t>(value);
  *out++ = pair[0];
  *out++ = pair[1];
  return out;
}

// The year, at least four digits: every year a clock of today gives has
// exactly four, so those skip the general conversion.
char* put_year(char* out, std::int64_t year) {
  if (year < 0 || year > 9999) return put_decimal(out, year, 4);
  const int value = static_cast<int>(year);
  return put_two(put_two(out, value / 100), value % 100);
}

}  // namespace

void append_header(LineBuffer& line, const tz::CivilTime& time, HeaderFields fields) {
  line.append_written(max_header_size, [&](char* out) {
    if (fields.local_date) {
      out = put_year(out, time.date.year);
      *out++ = '/';
      out = put_two(out, time.date.month);
      *out++ = '/';
      out = put_two(out, time.date.day);
      *out++ = ' ';
    }
    if (fields.local_time) {
      out = put_two(out, time.hour);
      *out++ = ':';
      out = put_two(out, time.minute);
      *out++ = ':';
      out = put_two(out, time.second);
      *out++ = ' ';
    }
    return out;
  });
}

}  // namespace varnel::log
