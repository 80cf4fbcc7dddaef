#include "logger/header.h"

#include <array>
#include <cstdint>

namespace varnel::log {
namespace {

// The longest header: a sign and 19 digits of year, then "/MM/DD HH:MM:SS ".
using HeaderText = std::array<char, 40>;

// `value` in decimal at `out`, zero-padded on the left to at least `width`
// digits, with a minus sign before the digits when negative; returns the end.
char* put_padded(char* out, std::int64_t value, int width) {
  if (value < 0) *out++ = '-';
  std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::array<char, 20> digits{};
  auto* first = digits.end();
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  for (auto length = static_cast<int>(digits.end() - first); length < width; ++length) *out++ = '0';
  for (; first != digits.end(); ++first) *out++ = *first;
  return out;
}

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
    out = put_padded(out, time.date.year, 4);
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
