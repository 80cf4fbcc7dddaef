#include "logger/header.h"

#include <array>

#include "logger/decimal.h"

namespace varnel::log {
namespace {

// The longest header: a sign and 19 digits of year, then "/MM/DD HH:MM:SS ".
using HeaderText = std::array<char, 40>;

// Two digits of a value from 0 to 99.
char* put_two(char* out, int value) {
  *out++ = static_cast<char>('0' + value / 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

}  // namespace

void append_header(LineBuffer& line, const tz::CivilTime& time, HeaderFields fields) {
  HeaderText text{};
  char* out = text.data();
  if (fields.local_date) {
    out = put_decimal(out, time.date.year, 4);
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
  line.append({text.data(), static_cast<std::size_t>(out - text.data())});
}

}  // namespace varnel::log
