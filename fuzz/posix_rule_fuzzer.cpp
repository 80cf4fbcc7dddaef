// libFuzzer target: any text as a footer rule. A rule that parses has
// offsets within the format's bounds and answers at any instant with one of
// them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "timezone/posix_rule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto rule = varnel::tz::parse_posix_rule(text);
  if (!rule) return 0;
  // Offsets are at most 24:59:59 either way; a daylight offset left out is
  // one hour ahead of standard time, so up to 25:59:59.
  constexpr std::int32_t bound = 25 * 3600 + 59 * 60 + 59;
  for (const std::int32_t offset : {rule->standard_offset, rule->daylight_offset}) {
    if (offset < -bound || offset > bound) std::abort();
  }
  std::int64_t instants[] = {std::numeric_limits<std::int64_t>::min(), -1, 0, 1'797'948'309, 4'102'444'801,
                             std::numeric_limits<std::int64_t>::max(), 0};
  if (size >= 8) std::memcpy(&instants[6], data, 8);
  for (const std::int64_t instant : instants) {
    const std::int32_t offset = rule->utc_offset_at(instant);
    if (offset != rule->standard_offset && !(rule->has_daylight && offset == rule->daylight_offset)) std::abort();
  }
  return 0;
}
