/*
 * Takes digits lowest first into the end of a local array, then copies them out in reading order.
 */
#include "logger/decimal.h"

#include <algorithm>
#include <array>

namespace varnel::log {

char* put_decimal_magnitude(char* out, bool negative, std::uint64_t magnitude, int width) {
  if (negative) *out++ = '-';
  std::array<char, 20> digits{};
  auto* first = digits.end();
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const auto length = static_cast<int>(digits.end() - first);
  // The sign is not counted in the width: -42 at width 4 gives "-0042".
  for (int padding = std::clamp(width, 0, 20) - length; padding > 0; --padding) *out++ = '0';
  return std::copy(first, digits.end(), out);
}

}  // namespace varnel::log
