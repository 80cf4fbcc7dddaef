// Checking the bytes of a zone file (TZif, RFC 8536) and making a Zone of
// them.
//
// A zone file is a header (tzif_format.h) and a data block, for version 2
// and 3 followed by a second header, a block with 64-bit times and a footer:
//
//   header: "TZif" '2', the six counts of the block that follows
//   version 1 block: times (4 bytes) | type indices | types (6 bytes) |
//                    names | leap records | isstd | isut
//   header: the same, for the block that follows
//   version 2 block: the same, with 8-byte times and leap times
//   "\nEST5EDT,M3.2.0,M11.1.0\n"   footer: the rule after the last transition
//
// Version 1 files (version byte 0) have only the first block. Of later
// versions the first block is skipped by its own counts and only the second
// is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "timezone/lifetime_bound.h"
#include "timezone/zone.h"

namespace varnel::tz {

// The largest zone file that loads: 10 MiB.
inline constexpr std::size_t max_zone_file_size = std::size_t{10} * 1024 * 1024;

// Where the parts of a zone file lie, once its header and sizes are found
// consistent (its contents are parse_zone_file's to check): for tools that
// rewrite zone files, and for parse_zone_file itself.
struct ZoneFileParts {
  std::byte version{};                      // 0 (version 1), '2' or '3'
  std::span<const std::byte> skipped;       // versions 2 and 3: the version 1 header and block
  std::span<const std::byte> header;        // the header of the block read
  std::span<const std::byte> times;         // big-endian, time_size bytes each
  std::span<const std::byte> type_indices;  // one byte each
  std::span<const std::byte> types;         // Zone::type_record_size bytes each
  // Not read for local time: the types' names, leap-second records (a time
  // and a correction each), and standard/wall and UT/local indicators (none,
  // or one byte a type), which serve only to turn a rule without change
  // dates into transitions.
  std::span<const std::byte> names;
  std::span<const std::byte> leap_records;
  std::span<const std::byte> standard_indicators;
  std::span<const std::byte> ut_indicators;
  std::span<const std::byte> after;  // what follows the block: versions 2 and 3, the footer
  std::size_t time_size = 0;         // 4 for version 1, else 8
};

[[nodiscard]] std::optional<ZoneFileParts> find_zone_file_parts(std::span<const std::byte> file VARNEL_LIFETIME_BOUND);

// The zone the bytes describe, viewing them in place, or nothing when they are
// not a consistent zone file. A footer that is missing, empty or not a rule
// never stops a file from loading; the last transition then stays in force.
[[nodiscard]] std::optional<Zone> parse_zone_file(std::span<const std::byte> file VARNEL_LIFETIME_BOUND);

// The result would view a temporary that owns its bytes (a vector, an
// array), gone by the end of the call: refused. A view (a span) may be
// temporary.
template <OwningTemporary Bytes>
std::optional<ZoneFileParts> find_zone_file_parts(Bytes&& file) = delete;
template <OwningTemporary Bytes>
std::optional<Zone> parse_zone_file(Bytes&& file) = delete;

}  // namespace varnel::tz
