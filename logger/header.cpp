#include "logger/header.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace varnel::log {
namespace {

// `value` in decimal, zero-padded on the left to at least `width` digits,
// with a minus sign before the digits when negative.
void append_padded(LineBuffer& line, std::int64_t value, int width) {
  if (value < 0) line.push_back('-');
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::array<char, 20> digits{};
  auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
  const auto length = static_cast<int>(end - digits.data());
  for (int i = length; i < width; ++i) line.push_back('0');
  line.append({digits.data(), static_cast<std::size_t>(length)});
}

}  // namespace

void append_header(LineBuffer& line, const tz::CivilTime& time, HeaderFields fields) {
  if (fields.local_date) {
    append_padded(line, time.date.year, 4);
    line.push_back('/');
    append_padded(line, time.date.month, 2);
    line.push_back('/');
    append_padded(line, time.date.day, 2);
    line.push_back(' ');
  }
  if (fields.local_time) {
    append_padded(line, time.hour, 2);
    line.push_back(':');
    append_padded(line, time.minute, 2);
    line.push_back(':');
    append_padded(line, time.second, 2);
    line.push_back(' ');
  }
}

}  // namespace varnel::log
