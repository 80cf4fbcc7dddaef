// libFuzzer target: any bytes as a zone file. A file that loads must answer
// a lookup at any instant, with an offset the format allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

#include "timezone/zone_file.h"

namespace {

bool is_allowed(const varnel::tz::Zone& zone, std::int32_t offset) {
  if (offset == std::numeric_limits<std::int32_t>::min()) return false;
  for (std::size_t type = 0; type < zone.type_count(); ++type) {
    if (zone.type(type).utc_offset == offset) return true;
  }
  // Otherwise it comes from the footer's rule: within 25:59:59.
  return offset >= -93'599 && offset <= 93'599;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  const auto zone = varnel::tz::parse_zone_file(bytes);
  if (!zone) return 0;
  std::int64_t instants[] = {std::numeric_limits<std::int64_t>::min(), -1, 0, 1, 1'797'948'309, 4'102'444'801,
                             std::numeric_limits<std::int64_t>::max(), 0};
  if (size >= 8) std::memcpy(&instants[7], data + size - 8, 8);
  for (std::size_t i = 0; i < zone->transition_count(); i += 1 + zone->transition_count() / 8) {
    const std::int64_t t = zone->transition_time(i);
    const std::int64_t before = t == std::numeric_limits<std::int64_t>::min() ? t : t - 1;
    for (const std::int64_t probe : {t, before}) {
      if (!is_allowed(*zone, zone->utc_offset_at(probe))) std::abort();
    }
  }
  for (const std::int64_t instant : instants) {
    if (!is_allowed(*zone, zone->utc_offset_at(instant))) std::abort();
  }
  return 0;
}
