// What a zone says of an instant: the offset from UTC in force, and whether
// it is daylight saving time.
#pragma once

#include <cstdint>

namespace varnel::tz {

struct LocalTimeType {
  std::int32_t utc_offset;  // seconds east of UTC
  bool is_daylight;

  friend constexpr bool operator==(const LocalTimeType&, const LocalTimeType&) = default;
};

}  // namespace varnel::tz
