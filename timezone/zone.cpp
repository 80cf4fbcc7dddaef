#include "timezone/zone.h"

#include "timezone/tzif_format.h"

namespace varnel::tz {
namespace {

// The latest of `times` at or before `instant`, the first being at or before
// it: time `low` is at or before the instant, time `high` (when below the
// count) after it.
template <std::size_t TimeSize>
std::size_t latest_at_or_before(std::span<const std::byte> times, std::int64_t instant) {
  std::size_t low = 0;
  std::size_t high = times.size() / TimeSize;
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (tzif::read_time_at<TimeSize>(times, middle) <= instant) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

std::int64_t Zone::transition_time(std::size_t index) const {
  return tzif::read_time(transition_times_.subspan(index * time_size_, time_size_));
}

LocalTimeType Zone::type(std::size_t index) const {
  const auto record = types_.subspan(index * type_record_size, type_record_size);
  return {static_cast<std::int32_t>(load<std::endian::big, std::uint32_t>(record.first<4>())),
          record[tzif::type_daylight_at] != std::byte{0}};
}

LocalTimeType Zone::local_time_type_at(std::int64_t instant) const {
  if (types_.empty()) return {0, false};
  const std::size_t count = transition_count();
  if (count == 0 || instant < transition_time(0)) return type(type_before_first_);
  if (instant > transition_time(count - 1)) {
    if (const auto type = footer_rule_.local_time_type_at(instant)) return *type;
  }
  const std::size_t latest = time_size_ == 8 ? latest_at_or_before<8>(transition_times_, instant)
                                             : latest_at_or_before<4>(transition_times_, instant);
  return type(std::to_integer<std::size_t>(type_indices_[latest]));
}

}  // namespace varnel::tz
