// Checking the bytes of a zone file and making a Zone of them.
//
// A zone file is a 44-byte header and a data block, for version 2 and 3
// followed by a second header, a block with 64-bit times and a footer:
//
//   "TZif" '2' <15 reserved> isut isstd leap time type char   (six be32 counts)
//   version 1 block: times (4 bytes) | type indices | types (6 bytes) |
//                    names | leap records | isstd | isut
//   "TZif" '2' ... the same six counts for the block that follows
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
#include <ranges>
#include <span>

#include "timezone/lifetime_bound.h"
#include "timezone/zone.h"

namespace varnel::tz {

// The largest zone file that loads: 10 MiB.
inline constexpr std::size_t max_zone_file_size = std::size_t{10} * 1024 * 1024;

// The zone the bytes describe, viewing them in place, or nothing when they are
// not a consistent zone file. A footer that is missing, empty or not a rule
// never stops a file from loading; the last transition then stays in force.
[[nodiscard]] std::optional<Zone> parse_zone_file(std::span<const std::byte> file VARNEL_LIFETIME_BOUND);

// The zone would view a temporary that owns its bytes (a vector, an array),
// gone by the end of the call: refused. A view (a span) may be temporary.
template <std::ranges::contiguous_range Bytes>
requires(!std::ranges::borrowed_range<Bytes>) std::optional<Zone> parse_zone_file(Bytes&& file)
= delete;

}  // namespace varnel::tz
