// A packed set of zone files, read in place: the last source of zones when
// none of the zone directories has the one asked for, so that a static
// binary works where the system has no zone database.
//
//   "VZA1"  u32 count                         (little-endian throughout)
//   count entries, sorted by name:  u32 name_offset  u32 name_size
//                                   u32 data_offset  u32 data_size
//   names ("Africa/Abidjan" ...) and the zone files' bytes, each distinct
//   file once however many names share it
//
// Offsets count from the start of the archive. An archive that is not of
// this shape holds nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>

#include "timezone/lifetime_bound.h"

namespace varnel::tz {

// The bytes of the zone file named `name` exactly, or nothing.
[[nodiscard]] std::optional<std::span<const std::byte>> find_in_zone_archive(
    std::span<const std::byte> archive VARNEL_LIFETIME_BOUND, std::string_view name);

// The result would view a temporary that owns the archive: refused.
template <std::ranges::contiguous_range Archive>
requires(!std::ranges::borrowed_range<Archive>) std::optional<std::span<const std::byte>> find_in_zone_archive(
    Archive&& archive, std::string_view name)
= delete;

}  // namespace varnel::tz
