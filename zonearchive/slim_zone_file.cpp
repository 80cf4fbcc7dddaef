#include "zonearchive/slim_zone_file.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "timezone/civil_time.h"
#include "timezone/zone_file.h"

namespace varnel::tz {
namespace {

// The smallest valid version 1 header and block: no transitions, one type
// (UTC, standard time, its name at 0) and one byte of names (the name's
// terminating zero), the counts being isut isstd leap time type char.
std::vector<std::byte> smallest_first_block(std::byte version) {
  std::vector<std::byte> block;
  for (const char c : {'T', 'Z', 'i', 'f'}) block.push_back(static_cast<std::byte>(c));
  block.push_back(version);
  block.insert(block.end(), 15, std::byte{0});
  for (const std::uint32_t count : {0U, 0U, 0U, 0U, 1U, 1U}) {
    for (int shift = 24; shift >= 0; shift -= 8) block.push_back(static_cast<std::byte>(count >> shift));
  }
  block.insert(block.end(), 6 + 1, std::byte{0});  // the type record, then the name byte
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
  // The header: as it was but for the counts, isut isstd leap time type char.
  file.insert(file.end(), parts.header.begin(), parts.header.begin() + 20);
  for (const std::size_t count : {std::size_t{0}, std::size_t{0}, parts.leap_records.size() / (parts.time_size + 4),
                                  kept.transitions, types.size() / Zone::type_record_size, parts.names.size()}) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::byte>(count >> shift));
  }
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

// Where two zones' answers can change on (after, through]: `zone`'s
// transitions there and its footer rule's changes, an instant before each
// too. Nothing when the span covers too many years to list its rule's
// changes (a rule then never takes over from such a transition).
std::optional<std::vector<std::int64_t>> changes_between(const Zone& zone, std::int64_t after, std::int64_t through) {
  std::vector<std::int64_t> instants{after + 1, through - 1, through};
  for (std::size_t i = 0; i < zone.transition_count(); ++i) {
    const std::int64_t t = zone.transition_time(i);
    if (t > after && t <= through) instants.insert(instants.end(), {t - 1, t});
  }
  const auto& rule = zone.footer_rule();
  if (!rule || !rule->has_daylight) return instants;
  constexpr std::int64_t most_years = 1000;
  const std::int64_t first_year = civil_from_seconds(after).date.year - 1;
  const std::int64_t last_year = civil_from_seconds(through).date.year + 1;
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
  const auto parts = find_zone_file_parts(file);
  const auto zone = parse_zone_file(file);
  if (!parts || !zone || parts->version == std::byte{0} ||
      std::ranges::equal(parts->skipped, smallest_first_block(parts->version))) {
    return {file.begin(), file.end()};  // as it came
  }

  // Whether the zone of `candidate` answers as the file does on (after,
  // through], and before all transitions (the type a zone starts with).
  const auto answers_the_same = [&](const std::vector<std::byte>& candidate, std::int64_t after, std::int64_t through) {
    const auto slimmer = parse_zone_file(candidate);
    auto instants = changes_between(*zone, after, through);
    if (!slimmer || !instants) return false;
    instants->push_back(std::numeric_limits<std::int64_t>::min());
    if (const std::int64_t first = zone->transition_time(0); first > std::numeric_limits<std::int64_t>::min()) {
      instants->push_back(first - 1);
    }
    return std::ranges::all_of(
        *instants, [&](std::int64_t t) { return slimmer->local_time_type_at(t) == zone->local_time_type_at(t); });
  };

  // Drop the last transition while the zone without it answers as the file
  // does. Having answered the same with it, the zone can differ only from
  // the transition before it through its own instant.
  Kept kept{zone->transition_count(), std::vector<bool>(zone->type_count(), true)};
  while (kept.transitions > 1 &&
         answers_the_same(slim_file(*parts, {kept.transitions - 1, kept.types}),
                          zone->transition_time(kept.transitions - 2), zone->transition_time(kept.transitions - 1))) {
    --kept.transitions;
  }
  // Then the types no kept transition enters, but the first, which a zone
  // starts with when no transition enters it. Every transition keeps its
  // type, so only the type before the first transition can change, which
  // the check sees.
  std::vector<bool> entered(zone->type_count(), false);
  if (!entered.empty()) entered.front() = true;
  for (const std::byte index : parts->type_indices.first(kept.transitions))
    entered[std::to_integer<std::size_t>(index)] = true;
  const Kept fewer_types{kept.transitions, entered};
  if (kept.transitions > 0 && std::ranges::find(entered, false) != entered.end()) {
    const std::int64_t last = zone->transition_time(kept.transitions - 1);
    if (auto candidate = slim_file(*parts, fewer_types); answers_the_same(candidate, last, last)) return candidate;
  }
  return slim_file(*parts, kept);
}

}  // namespace varnel::tz
