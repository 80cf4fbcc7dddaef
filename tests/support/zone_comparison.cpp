/*
 * Gathers instants from the expected zone, then looks both zones up at each until they disagree.
 * Swapping the two zones can change the outcome, as only the expected one supplies instants.
 */
#include "tests/support/zone_comparison.h"

#include <limits>

#include "timezone/civil_time.h"

namespace varnel::test {

std::vector<std::int64_t> comparison_instants(const tz::Zone& zone) {
  constexpr std::int64_t year_1800 = -5'364'662'400;
  constexpr std::int64_t year_2500 = 16'725'225'600;
  std::vector<std::int64_t> instants{std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
  for (std::size_t i = 0; i < zone.transition_count(); ++i) {
    const std::int64_t t = zone.transition_time(i);
    // The two guards keep t - 1 and t + 1 from overflowing at the ends of the range.
    if (t > std::numeric_limits<std::int64_t>::min()) instants.push_back(t - 1);
    instants.push_back(t);
    if (t < std::numeric_limits<std::int64_t>::max()) instants.push_back(t + 1);
  }
  for (std::int64_t t = year_1800; t <= year_2500; t += 31 * tz::seconds_per_day + 3607) instants.push_back(t);
  const auto rule = zone.footer_rule();
  if (rule && rule->has_daylight) {
    const std::int64_t last = zone.transition_count() == 0 ? 0 : zone.transition_time(zone.transition_count() - 1);
    // Clamping to 1800 keeps a far earlier last transition from making this loop run over a vast
    // span of years.
    for (std::int64_t year = tz::civil_from_seconds(std::max(last, year_1800)).date.year; year <= 2500; ++year) {
      const auto changes = rule->changes_in_year(year);
      for (const std::int64_t change : {changes.daylight_start, changes.daylight_end}) {
        instants.insert(instants.end(), {change - 1, change, change + 1});
      }
    }
  }
  // Neither sorted nor free of duplicates: first_difference reports the first mismatch in this
  // order, not the earliest.
  return instants;
}

std::optional<std::int64_t> first_difference(const tz::Zone& expected, const tz::Zone& actual) {
  for (const std::int64_t t : comparison_instants(expected)) {
    if (expected.local_time_type_at(t) != actual.local_time_type_at(t)) return t;
  }
  return std::nullopt;
}

}  // namespace varnel::test
