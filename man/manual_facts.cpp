// The limits the manual page states, as the code holds them: each a text of
// this object, "varnel-fact NAME=VALUE", which the build reads from the
// compiled object to write the page (manual_page.cmake), as CMake's
// CheckTypeSize reads a size, so that the page cannot say other than the
// code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localzone/local_zone.h"
#include "timezone/tzif_format.h"
#include "timezone/zone_file.h"

namespace {

// "varnel-fact NAME=VALUE", VALUE in decimal, as characters.
template <std::size_t NameSize>
consteval std::array<char, NameSize + 34> fact(const char (&name)[NameSize], std::int64_t value) {
  std::array<char, NameSize + 34> text{};
  std::size_t size = 0;
  for (const char c : std::string_view("varnel-fact ")) text[size++] = c;
  for (const char c : std::string_view(name, NameSize - 1)) text[size++] = c;
  text[size++] = '=';
  if (value < 0) text[size++] = '-';
  std::array<char, 20> digits{};
  std::size_t count = 0;
  for (std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
       count == 0 || rest != 0; rest /= 10) {
    digits[count++] = static_cast<char>('0' + rest % 10);
  }
  while (count > 0) text[size++] = digits[--count];
  return text;
}

[[gnu::used]] constexpr auto max_zone_file_size = fact("max_zone_file_size", varnel::tz::max_zone_file_size);
[[gnu::used]] constexpr auto zone_file_buffer_size =
    fact("zone_file_buffer_size", varnel::localzone::zone_file_buffer_size);
[[gnu::used]] constexpr auto min_utc_offset = fact("min_utc_offset", varnel::tz::tzif::min_utc_offset);
[[gnu::used]] constexpr auto max_utc_offset = fact("max_utc_offset", varnel::tz::tzif::max_utc_offset);

}  // namespace
