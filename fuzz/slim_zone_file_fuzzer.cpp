// libFuzzer target: any bytes that load as a zone file, stored slim as the
// archive stores them (zonearchive/slim_zone_file.h). The slim file must
// load and answer as the input does, offset and daylight flag: at each of
// the input's transitions and a second either side, at instants from 1800
// to 2500 and at its rule's changes (test::comparison_instants), and at
// instants after its last transition, however far; otherwise the target
// aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "tests/support/zone_comparison.h"
#include "timezone/civil_time.h"
#include "timezone/zone_file.h"
#include "zonearchive/slim_zone_file.h"

namespace {

// Instants after the zone's last transition: a second, a day, a year and
// centuries on, and its rule's changes, a second either side, in the three
// years that follow it.
std::vector<std::int64_t> after_the_last(const varnel::tz::Zone& zone) {
  if (zone.transition_count() == 0) return {};
  const std::int64_t last = zone.transition_time(zone.transition_count() - 1);
  std::vector<std::int64_t> instants;
  for (const std::int64_t later : {std::int64_t{1}, varnel::tz::seconds_per_day, std::int64_t{31'556'952},
                                   std::int64_t{3'155'695'200}, std::int64_t{315'569'520'000}}) {
    if (last <= std::numeric_limits<std::int64_t>::max() - later) instants.push_back(last + later);
  }
  const auto rule = zone.footer_rule();
  constexpr std::int64_t last_year_with_changes = 1'000'000;  // PosixRule::changes_in_year's range, with room
  const std::int64_t year = varnel::tz::civil_from_seconds(last).date.year;
  if (rule && rule->has_daylight && year < last_year_with_changes) {
    for (std::int64_t y = year; y <= year + 3; ++y) {
      const auto changes = rule->changes_in_year(y);
      for (const std::int64_t change : {changes.daylight_start, changes.daylight_end}) {
        instants.insert(instants.end(), {change - 1, change, change + 1});
      }
    }
  }
  return instants;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  const auto zone = varnel::tz::parse_zone_file(bytes);
  if (!zone) return 0;
  const std::vector<std::byte> slim = varnel::zonearchive::slim_zone_file(bytes);
  const auto slim_zone = varnel::tz::parse_zone_file(slim);
  if (!slim_zone) std::abort();
  if (varnel::test::first_difference(*zone, *slim_zone)) std::abort();
  for (const std::int64_t t : after_the_last(*zone)) {
    if (zone->local_time_type_at(t) != slim_zone->local_time_type_at(t)) std::abort();
  }
  return 0;
}
