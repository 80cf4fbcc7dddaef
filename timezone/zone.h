// A time zone: the offset from UTC in force at any instant.
//
// A Zone is a view over the bytes of a zone file that parse_zone_file has
// checked, read in place (big-endian) rather than copied out, so the bytes
// must outlive it. A default-constructed Zone is UTC.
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
#include <string_view>

#include "timezone/posix_rule.h"

namespace varnel::tz {

struct LocalTimeType {
  std::int32_t utc_offset;  // seconds east of UTC
  bool is_daylight;
};

class Zone {
 public:
  constexpr Zone() = default;

  // Seconds east of UTC in force at `instant` (seconds since the epoch).
  [[nodiscard]] std::int32_t utc_offset_at(std::int64_t instant) const;

  [[nodiscard]] std::size_t transition_count() const { return type_indices_.size(); }
  [[nodiscard]] std::int64_t transition_time(std::size_t index) const;
  [[nodiscard]] std::size_t type_count() const { return types_.size() / type_record_size; }
  [[nodiscard]] LocalTimeType type(std::size_t index) const;

  // Bytes of a local time type in a zone file: offset, daylight flag, name index.
  static constexpr std::size_t type_record_size = 6;
  // The rule after the last transition, when the footer holds one. It is
  // parsed when asked for, so a file is loaded without it.
  [[nodiscard]] std::optional<PosixRule> footer_rule() const { return parse_posix_rule(footer_); }

 private:
  friend std::optional<Zone> parse_zone_file(std::span<const std::byte> file);

  std::span<const std::byte> transition_times_;  // big-endian, time_size_ bytes each
  std::span<const std::byte> type_indices_;      // one byte each
  std::span<const std::byte> types_;             // utc offset, daylight flag, name index
  std::string_view footer_;                      // the footer's text, without its newlines
  std::uint8_t time_size_ = 8;
  std::uint32_t type_before_first_ = 0;
};

}  // namespace varnel::tz
