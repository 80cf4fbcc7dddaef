// A packed set of zone files, read in place: the last source of zones when
// none of the zone directories has the one asked for, so that a static
// binary works where the system has no zone database.
//
//   a header, then `count` entries sorted by name (zone_archive_format.h)
//   the names ("Africa/Abidjan" ...), one after another in the entries'
//   order: each runs from its entry's name offset to the next entry's, the
//   last to the header's names_end
//   the zone files' bytes, each distinct file once however many names share it
//
// Offsets count from the start of the archive. An archive that is not of
// this shape holds nothing, and a damaged entry is no entry.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "timezone/lifetime_bound.h"

namespace varnel::tz {

// The longest name an archive's entries may have and a lookup may ask for;
// a database's zone names are a few dozen characters.
inline constexpr std::size_t max_archived_name_size = 255;

struct ZoneArchiveEntry {
  std::string_view name;
  std::span<const std::byte> bytes;
};

// How many entries the archive holds (not its size in bytes), and entry
// `index` of them, in the order of their names (nothing for a damaged entry):
// for listing an archive.
[[nodiscard]] std::size_t zone_archive_entry_count(std::span<const std::byte> archive);
[[nodiscard]] std::optional<ZoneArchiveEntry> zone_archive_entry(
    std::span<const std::byte> archive VARNEL_LIFETIME_BOUND, std::size_t index);

// The results would view a temporary that owns the archive: refused.
template <OwningTemporary Archive>
std::optional<ZoneArchiveEntry> zone_archive_entry(Archive&& archive, std::size_t index) = delete;

// The bytes of the zone file named `name` exactly, or nothing.
[[nodiscard]] std::optional<std::span<const std::byte>> find_in_zone_archive(
    std::span<const std::byte> archive VARNEL_LIFETIME_BOUND, std::string_view name);

template <OwningTemporary Archive>
std::optional<std::span<const std::byte>> find_in_zone_archive(Archive&& archive, std::string_view name) = delete;

}  // namespace varnel::tz
