#include "timezone/zone_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "timezone/ascending_times.h"
#include "timezone/byte_order.h"
#include "timezone/tzif_format.h"

namespace varnel::tz {
namespace {

constexpr std::size_t type_record_size = Zone::type_record_size;

// The size of the data block that `counts` describe. Counts are at most
// 2^32 - 1, so with 64-bit sizes nothing overflows.
std::uint64_t block_size(const tzif::Counts& counts, std::uint64_t time_size) {
  return std::uint64_t{counts.transitions} * (time_size + 1) + std::uint64_t{counts.types} * type_record_size +
         std::uint64_t{counts.name_bytes} + std::uint64_t{counts.leap_seconds} * (time_size + 4) +
         counts.standard_indicators + counts.ut_indicators;
}

using Header = std::span<const std::byte, tzif::header_size>;

bool has_magic(Header header) { return std::memcmp(header.data(), tzif::magic.data(), tzif::magic.size()) == 0; }

// The type used before the first transition: the first type when no
// transition uses it; else, when the first transition enters daylight time,
// the nearest standard type listed before that one; else the first standard
// type, or the first type when all are daylight types.
std::uint32_t type_before_first(std::span<const std::byte> indices, std::span<const std::byte> types,
                                bool first_type_used) {
  const auto is_daylight = [&](std::size_t type) {
    return types[type * type_record_size + tzif::type_daylight_at] != std::byte{0};
  };
  if (!first_type_used) return 0;
  const auto entered = std::to_integer<std::size_t>(indices[0]);
  if (is_daylight(entered)) {
    for (std::size_t type = entered; type-- > 0;) {
      if (!is_daylight(type)) return static_cast<std::uint32_t>(type);
    }
  }
  const std::size_t type_count = types.size() / type_record_size;
  for (std::size_t type = 0; type < type_count; ++type) {
    if (!is_daylight(type)) return static_cast<std::uint32_t>(type);
  }
  return 0;
}

// The parts of `file` into `parts`, or false when its header and sizes are
// not consistent.
bool find_parts(std::span<const std::byte> file, ZoneFileParts& parts) {
  if (file.size() < tzif::header_size) return false;
  Header header = file.first<tzif::header_size>();
  if (!has_magic(header)) return false;
  parts.version = header[tzif::version_at];
  // RFC 8536 section 3.1: the versions this reader knows.
  if (parts.version != std::byte{0} && parts.version != std::byte{'2'} && parts.version != std::byte{'3'}) {
    return false;
  }

  parts.time_size = 4;
  std::span<const std::byte> rest = file.subspan(tzif::header_size);
  if (parts.version != std::byte{0}) {
    // Compared in 64 bits, where the sizes cannot wrap, and narrowed only
    // once found to fit what remains.
    const std::uint64_t skipped_size = block_size(tzif::read_counts(header), 4);
    if (rest.size() < skipped_size + tzif::header_size) return false;
    const auto skipped = static_cast<std::size_t>(skipped_size);
    parts.skipped = file.first(tzif::header_size + skipped);
    header = rest.subspan(skipped).first<tzif::header_size>();
    if (!has_magic(header)) return false;
    rest = rest.subspan(skipped + tzif::header_size);
    parts.time_size = 8;
  }
  parts.header = header;

  const tzif::Counts counts = tzif::read_counts(header);
  // Section 3.1: typecnt is not zero, and isstdcnt and isutcnt are zero or
  // typecnt; the block the counts size lies within the file.
  if (counts.types == 0 || rest.size() < block_size(counts, parts.time_size)) return false;
  if ((counts.standard_indicators != 0 && counts.standard_indicators != counts.types) ||
      (counts.ut_indicators != 0 && counts.ut_indicators != counts.types)) {
    return false;
  }

  // The block's whole size was checked against what remains, in 64 bits, so
  // each part lies inside, its size fits a std::size_t, and it is taken
  // without a check of its own.
  const std::byte* next = rest.data();
  const auto take = [&next](std::uint64_t size) {
    const std::span<const std::byte> part(next, static_cast<std::size_t>(size));
    next += part.size();
    return part;
  };
  parts.times = take(std::uint64_t{counts.transitions} * parts.time_size);
  parts.type_indices = take(counts.transitions);
  parts.types = take(std::uint64_t{counts.types} * type_record_size);
  parts.names = take(counts.name_bytes);
  parts.leap_records = take(std::uint64_t{counts.leap_seconds} * (parts.time_size + 4));
  parts.standard_indicators = take(counts.standard_indicators);
  parts.ut_indicators = take(counts.ut_indicators);
  parts.after = {next, static_cast<std::size_t>(rest.data() + rest.size() - next)};
  return true;
}

}  // namespace

std::optional<ZoneFileParts> find_zone_file_parts(std::span<const std::byte> file) {
  // Found in place in the result, which the caller holds, rather than
  // copied there: the parts are a dozen spans.
  std::optional<ZoneFileParts> parts(std::in_place);
  if (!find_parts(file, *parts)) parts.reset();
  return parts;
}

std::optional<Zone> parse_zone_file(std::span<const std::byte> file) {
  // Built in place in the result, which the caller holds, rather than
  // copied there.
  std::optional<Zone> result(std::in_place);
  const auto check_and_fill = [&file](Zone& zone) {
    const auto parts = find_zone_file_parts(file);
    if (!parts) return false;
    const std::span<const std::byte> times = parts->times;
    const std::span<const std::byte> indices = parts->type_indices;
    const std::span<const std::byte> types = parts->types;
    const std::size_t type_count = types.size() / type_record_size;
    // Section 3.2: each type's utoff in the range the format gives, and its
    // desigidx within the names.
    for (std::size_t type = 0; type < type_count; ++type) {
      const auto record = types.subspan(type * type_record_size, type_record_size);
      const auto offset = static_cast<std::int32_t>(load<std::endian::big, std::uint32_t>(record.first<4>()));
      if (offset < tzif::min_utc_offset || offset > tzif::max_utc_offset ||
          std::to_integer<std::size_t>(record[tzif::type_name_at]) >= parts->names.size()) {
        return false;
      }
    }

    // Section 3.2: transition times ascending, each index below typecnt.
    if (!strictly_ascending(times, parts->time_size)) return false;
    // Branch-free minimum and maximum, which the compiler vectorises.
    std::uint8_t smallest_index = std::numeric_limits<std::uint8_t>::max();
    std::uint8_t largest_index = 0;
    for (const std::byte index : indices) {
      smallest_index = std::min(smallest_index, std::to_integer<std::uint8_t>(index));
      largest_index = std::max(largest_index, std::to_integer<std::uint8_t>(index));
    }
    if (largest_index >= type_count) return false;
    const bool first_type_used = !indices.empty() && smallest_index == 0;

    zone.transition_times_ = times;
    zone.type_indices_ = indices;
    zone.types_ = types;
    zone.time_size_ = static_cast<std::uint8_t>(parts->time_size);
    zone.type_before_first_ = indices.empty() ? 0 : type_before_first(indices, types, first_type_used);
    if (parts->version != std::byte{0}) zone.footer_rule_ = LazyRule(parts->after);
    return true;
  };
  if (!check_and_fill(*result)) result.reset();
  return result;
}

}  // namespace varnel::tz
