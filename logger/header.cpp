#include "logger/header.h"

#include <cstddef>

#include "logger/decimal.h"

namespace varnel::log {
namespace {

// The longest header: a sign and 19 digits of year, then "/MM/DD HH:MM:SS ".
constexpr std::size_t max_header_size = 40;

// Two digits of a value from 0 to 99.
char* put_two(char* out, int value) {
  *out++ = static_cast<char>('0' + value / 10);
  *out++ = static_cast<char>('0' + value % 10);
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
