// libFuzzer target: any bytes as a zone file. A file that loads must answer
// a lookup at any instant, with an offset the format allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

#include "tests/support/sample_instants.h"
#include "tests/support/sound_offsets.h"
#include "timezone/zone_file.h"

namespace {

void check(const varnel::tz::Zone& zone, std::int64_t instant) {
  if (!varnel::test::is_sound_offset(zone, zone.utc_offset_at(instant))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  const auto zone = varnel::tz::parse_zone_file(bytes);
  if (!zone) return 0;
  for (const std::int64_t instant : varnel::test::sample_instants) check(*zone, instant);
  // An instant the input chooses: its last 8 bytes.
  if (size >= 8) {
    std::int64_t chosen = 0;
    std::memcpy(&chosen, data + size - 8, 8);
    check(*zone, chosen);
  }
  for (std::size_t i = 0; i < zone->transition_count(); i += 1 + zone->transition_count() / 8) {
    const std::int64_t t = zone->transition_time(i);
    check(*zone, t);
    if (t != std::numeric_limits<std::int64_t>::min()) check(*zone, t - 1);
  }
  return 0;
}
