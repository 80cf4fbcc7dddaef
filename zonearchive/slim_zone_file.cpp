#include "zonearchive/slim_zone_file.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "timezone/civil_time.h"
#include "timezone/zone_file.h"
#include "zonearchive/format_writing.h"

namespace varnel::zonearchive {
namespace {

using tz::Zone;
using tz::ZoneFileParts;

// The smallest valid version 1 header and block: no transitions, one type
// (UTC, standard time, its name at 0) and one byte of names (the name's
// terminating zero).
std::vector<std::byte> smallest_first_block(std::byte version) {
  std::vector<std::byte> block;
  append_tzif_header(block, version, {.types = 1, .name_bytes = 1});
  block.resize(block.size() + Zone::type_record_size + 1);  // the type record, then the name byte, zero
  return block;
}

// What a slim file keeps of the one it came from: its first `transitions`
// transitions, and of its types those `types` marks, in their order.
struct Kept {
  std::size_t transitions;
  std::vector<bool> types;
};

// The file with its smallest first block and what `kept` keeps of `parts`;
// without indicators, which local time never reads.
std::vector<std::byte> slim_file(const ZoneFileParts& parts, const Kept& kept) {
  std::vector<std::size_t> new_index(kept.types.size());
  std::vector<std::byte> types;
  for (std::size_t type = 0; type < kept.types.size(); ++type) {
    new_index[type] = types.size() / Zone::type_record_size;
    if (!kept.types[type]) continue;
    const auto record = parts.types.subspan(type * Zone::type_record_size, Zone::type_record_size);
    types.insert(types.end(), record.begin(), record.end());
  }
  std::vector<std::byte> file = smallest_first_block(parts.version);
  // Counts of parts of a zone file that loaded, which fit their 32 bits.
  const auto count = [](std::size_t n) { return static_cast<std::uint32_t>(n); };
  append_tzif_header(file, parts.version,
                     {.leap_seconds = count(parts.leap_records.size() / (parts.time_size + 4)),
                      .transitions = count(kept.transitions),
                      .types = count(types.size() / Zone::type_record_size),
                      .name_bytes = count(parts.names.size())});
  // Copied through an inserter: g++ 14 takes the same vector::insert of a span
  // for an overflow (-Wstringop-overflow), a false alarm.
  const auto append = [&](std::span<const std::byte> part) { std::ranges::copy(part, std::back_inserter(file)); };
  append(parts.times.first(kept.transitions * parts.time_size));
  for (const std::byte index : parts.type_indices.first(kept.transitions)) {
    file.push_back(static_cast<std::byte>(new_index[std::to_integer<std::size_t>(index)]));
  }
  append(types);
  append(parts.names);
  append(parts.leap_records);
  append(parts.after);
  return file;
}

// Where two zones' answers can change between transitions `from` and `to`
// of `zone`, on (its time `from`, its time `to`]: the transitions there and
// the footer rule's changes, an instant before each too, and the span's
// ends. Nothing when the span covers too many years to list its rule's
// changes (a rule then never takes over from such a transition).
std::optional<std::vector<std::int64_t>> changes_between(const Zone& zone, std::size_t from, std::size_t to) {
  const std::int64_t after = zone.transition_time(from);
  const std::int64_t through = zone.transition_time(to);
  std::vector<std::int64_t> instants{after + 1, through - 1, through};
  for (std::size_t i = from + 1; i <= to; ++i) {
    const std::int64_t t = zone.transition_time(i);
    instants.insert(instants.end(), {t - 1, t});
  }
  const auto rule = zone.footer_rule();
  if (!rule || !rule->has_daylight) return instants;
  constexpr std::int64_t most_years = 1000;
  const std::int64_t first_year = tz::civil_from_seconds(after).date.year - 1;
  const std::int64_t last_year = tz::civil_from_seconds(through).date.year + 1;
  if (last_year - first_year > most_years || first_year < -1'000'000 || last_year > 1'000'000) return std::nullopt;
  for (std::int64_t year = first_year; year <= last_year; ++year) {
    const auto changes = rule->changes_in_year(year);
    for (const std::int64_t change : {changes.daylight_start, changes.daylight_end}) {
      if (change > after && change <= through) instants.insert(instants.end(), {change - 1, change});
    }
  }
  return instants;
}

}  // namespace

std::vector<std::byte> slim_zone_file(std::span<const std::byte> file) {
  const auto parts = tz::find_zone_file_parts(file);
  const auto zone = tz::parse_zone_file(file);
  if (!parts || !zone || parts->version == std::byte{0} ||
      std::ranges::equal(parts->skipped, smallest_first_block(parts->version))) {
    return {file.begin(), file.end()};  // as it came
  }
  const auto type_index = [&](std::size_t transition) {
    return std::to_integer<std::size_t>(parts->type_indices[transition]);
  };

  // Whether the zone of `candidate` answers as the file does between
  // transitions `from` and `to` (changes_between), and before all
  // transitions (the type a zone starts with).
  const auto answers_the_same = [&](const std::vector<std::byte>& candidate, std::size_t from, std::size_t to) {
    const auto slimmer = tz::parse_zone_file(candidate);
    auto instants = changes_between(*zone, from, to);
    if (!slimmer || !instants) return false;
    instants->push_back(std::numeric_limits<std::int64_t>::min());
    if (const std::int64_t first = zone->transition_time(0); first > std::numeric_limits<std::int64_t>::min()) {
      instants->push_back(first - 1);
    }
    return std::ranges::all_of(
        *instants, [&](std::int64_t t) { return slimmer->local_time_type_at(t) == zone->local_time_type_at(t); });
  };
  // Whether the zone keeping the first `kept` transitions answers as the
  // file does between its last transition and the next, without making it:
  // after its last transition it answers by the footer's rule, or without
  // one by that transition's type; up to it, as the file does.
  const auto rule = zone->footer_rule();
  const auto answers_the_same_after = [&](std::size_t kept) {
    const auto instants = changes_between(*zone, kept - 1, kept);
    const std::int64_t last = zone->transition_time(kept - 1);
    return instants && std::ranges::all_of(*instants, [&](std::int64_t t) {
             const tz::LocalTimeType slimmer =
                 t <= last ? zone->local_time_type_at(t)
                           : (rule ? rule->local_time_type_at(t) : zone->type(type_index(kept - 1)));
             return slimmer == zone->local_time_type_at(t);
           });
  };

  // Drop the last transition while the zone without it answers as the file
  // does. Having answered the same with it, the zone can differ only from
  // the transition before it through its own instant, and before the first
  // transition: the type a zone starts with depends on whether a transition
  // enters the first type, so dropping the last that does is checked on a
  // file made without it. Each other drop costs the changes of one span.
  Kept kept{zone->transition_count(), std::vector<bool>(zone->type_count(), true)};
  std::size_t entering_the_first_type =
      static_cast<std::size_t>(std::ranges::count(parts->type_indices.first(kept.transitions), std::byte{0}));
  while (kept.transitions > 1) {
    const std::size_t fewer = kept.transitions - 1;
    const bool enters_the_first_type = type_index(fewer) == 0;
    const bool same = enters_the_first_type && entering_the_first_type == 1
                          ? answers_the_same(slim_file(*parts, {fewer, kept.types}), fewer - 1, fewer)
                          : answers_the_same_after(fewer);
    if (!same) break;
    if (enters_the_first_type) --entering_the_first_type;
    kept.transitions = fewer;
  }
  // Then the types no kept transition enters, but the first, which a zone
  // starts with when no transition enters it. Every transition keeps its
  // type, so only the type before the first transition can change, which
  // the check sees.
  std::vector<bool> entered(zone->type_count(), false);
  if (!entered.empty()) entered.front() = true;
  for (std::size_t i = 0; i < kept.transitions; ++i) entered[type_index(i)] = true;
  const Kept fewer_types{kept.transitions, entered};
  if (kept.transitions > 0 && std::ranges::find(entered, false) != entered.end()) {
    const std::size_t last = kept.transitions - 1;
    if (auto candidate = slim_file(*parts, fewer_types); answers_the_same(candidate, last, last)) return candidate;
  }
  return slim_file(*parts, kept);
}

}  // namespace varnel::zonearchive
