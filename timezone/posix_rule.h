// The rule string at the end of a version 2 or 3 zone file, which gives the
// offset from UTC for instants after the file's last listed transition.
//
//   "EST5EDT,M3.2.0,M11.1.0"
//    EST                standard name (or <-03> in angle brackets)
//       5               standard offset, hours west of UTC: UTC-5
//        EDT            daylight name; no offset follows, so one hour ahead
//           ,M3.2.0     daylight time starts on the 2nd Sunday of March ...
//                  ,M11.1.0  ... and ends on the 1st Sunday of November,
//                            both at the default 02:00 local time
//
// Offsets are [+|-]hh[:mm[:ss]] with hours up to 24; a change date is Jn (day
// 1 to 365, 29 February never counted), n (day 0 to 365, 29 February counted
// in leap years) or Mm.w.d (day d of week w of month m, week 5 being the
// last), optionally followed by /time, whose hours may run from -167 to 167.
// Each year, daylight time runs from the start the rule gives to its end, or
// where the end comes first in the year, to the next year's end; a change
// time may carry either change into the year before or after. A daylight
// period that reaches the next year's start, such as 1 January at 00:00 to
// 31 December at 24:00 plus the daylight shift (RFC 8536 section 3.3.1) or
// any later hour, is daylight time all year.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "timezone/local_time_type.h"

namespace varnel::tz {

// When, within a year, a change between standard and daylight time happens.
struct ChangeRule {
  enum class Kind : std::uint8_t { julian_day, zero_based_day, month_week_day };
  Kind kind = Kind::month_week_day;
  std::uint16_t day = 0;   // Jn: 1 to 365; n: 0 to 365; Mm.w.d: weekday 0 (Sunday) to 6
  std::uint8_t month = 0;  // Mm.w.d only: 1 to 12
  std::uint8_t week = 0;   // Mm.w.d only: 1 to 5
  std::int32_t time = 0;   // seconds after local midnight, -167 to 167 hours
};

struct PosixRule {
  std::int32_t standard_offset = 0;  // seconds east of UTC
  std::int32_t daylight_offset = 0;  // seconds east of UTC
  bool has_daylight = false;
  ChangeRule daylight_start;  // in standard time
  ChangeRule daylight_end;    // in daylight time

  // The local time type in force at `instant`, any std::int64_t, and its
  // offset: seconds east of UTC.
  [[nodiscard]] LocalTimeType local_time_type_at(std::int64_t instant) const;
  [[nodiscard]] std::int32_t utc_offset_at(std::int64_t instant) const {
    return local_time_type_at(instant).utc_offset;
  }

  // When daylight time starts and ends in `year` (from -10^9 to 10^9, so
  // that the instants fit), in seconds since the epoch; for a rule with
  // daylight time. Either may fall outside the year itself.
  struct YearChanges {
    std::int64_t daylight_start;
    std::int64_t daylight_end;
  };
  [[nodiscard]] YearChanges changes_in_year(std::int64_t year) const;
};

// The rule, or nothing when `text` is not a complete, well-formed rule.
[[nodiscard]] std::optional<PosixRule> parse_posix_rule(std::string_view text);

// The rule of a zone file's footer (RFC 8536 section 3.3), the bytes after
// its last data block: a newline, the rule, and a newline; nothing when they
// are not of that shape or what lies between the newlines is not a rule, as
// parse_posix_rule decides. Read in place, up to the closing newline.
[[nodiscard]] std::optional<PosixRule> parse_footer_rule(std::span<const std::byte> footer);

}  // namespace varnel::tz
