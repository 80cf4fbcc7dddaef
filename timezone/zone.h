// A time zone: the offset from UTC in force at any instant.
//
// A Zone is a view over the bytes of a zone file that parse_zone_file has
// checked, read in place (big-endian) rather than copied out. The rule of
// its footer is parsed by the first lookup after the last transition
// (lazy_rule.h), and kept. A default-constructed Zone is UTC.
//
// A Zone never owns its bytes; whoever loads one keeps them alive at least
// as long as the zone:
//   - the process's local zone (localzone/) reads its file into a static
//     64 KiB buffer, which every zone of the database fits, or a larger file
//     onto the heap, and never frees either;
//   - a zone from the archive built into the program views the archive in
//     the binary's read-only data, which lasts as long as the process;
//   - select_zone (localzone/zone_selection.h) returns the bytes it read
//     beside the zone it loads, for the caller to keep.
//
//   transitions  ... 2025-11-02 06:00 UTC -> EST, 2026-03-08 07:00 UTC -> EDT
//   offset_at(2026-07-01 12:00 UTC) = -14400 (EDT, from the latest transition)
//   after the last transition, the file's rule string decides, when it parses
//   before the first transition, a type chosen from the file's types
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "timezone/lazy_rule.h"
#include "timezone/local_time_type.h"
#include "timezone/posix_rule.h"
#include "timezone/tzif_format.h"

namespace varnel::tz {

class Zone {
 public:
  constexpr Zone() = default;

  // The local time type in force at `instant` (seconds since the epoch),
  // and its offset: seconds east of UTC.
  [[nodiscard]] LocalTimeType local_time_type_at(std::int64_t instant) const;
  [[nodiscard]] std::int32_t utc_offset_at(std::int64_t instant) const {
    return local_time_type_at(instant).utc_offset;
  }

  [[nodiscard]] std::size_t transition_count() const { return type_indices_.size(); }
  [[nodiscard]] std::int64_t transition_time(std::size_t index) const;
  [[nodiscard]] std::size_t type_count() const { return types_.size() / type_record_size; }
  [[nodiscard]] LocalTimeType type(std::size_t index) const;

  // Bytes of a local time type in a zone file: offset, daylight flag, name index.
  static constexpr std::size_t type_record_size = tzif::type_record_size;
  // The rule after the last transition, from the footer; nothing when the
  // footer is missing, empty or not a rule.
  [[nodiscard]] std::optional<PosixRule> footer_rule() const { return footer_rule_.get(); }

 private:
  friend std::optional<Zone> parse_zone_file(std::span<const std::byte> file);

  template <std::size_t TimeSize>
  [[nodiscard]] LocalTimeType local_time_type_in(std::int64_t instant) const;

  std::span<const std::byte> transition_times_;  // big-endian, time_size_ bytes each
  std::span<const std::byte> type_indices_;      // one byte each
  std::span<const std::byte> types_;             // utc offset, daylight flag, name index
  LazyRule footer_rule_;
  std::uint8_t time_size_ = 8;
  std::uint32_t type_before_first_ = 0;
};

}  // namespace varnel::tz
