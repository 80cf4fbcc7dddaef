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

// The local time type a record gives.
LocalTimeType type_of(std::span<const std::byte, tzif::type_record_size> record) {
  return {static_cast<std::int32_t>(load<std::endian::big, std::uint32_t>(record.first<4>())),
          record[tzif::type_daylight_at] != std::byte{0}};
}

// Type `index`'s record, for an index that parse_zone_file found below the
// type count, as it does every index the file holds: read without a check.
LocalTimeType type_record(std::span<const std::byte> types, std::size_t index) {
  return type_of(std::span<const std::byte, tzif::type_record_size>(types.data() + index * tzif::type_record_size,
                                                                    tzif::type_record_size));
}

}  // namespace

std::int64_t Zone::transition_time(std::size_t index) const {
  return tzif::read_time(transition_times_.subspan(index * time_size_, time_size_));
}

LocalTimeType Zone::type(std::size_t index) const {
  return type_of(types_.subspan(index * type_record_size).first<type_record_size>());
}

LocalTimeType Zone::local_time_type_at(std::int64_t instant) const {
  if (types_.empty()) return {0, false};
  return time_size_ == 8 ? local_time_type_in<8>(instant) : local_time_type_in<4>(instant);
}

template <std::size_t TimeSize>
LocalTimeType Zone::local_time_type_in(std::int64_t instant) const {
  const std::size_t count = transition_count();
  if (count == 0 || instant < tzif::read_time_at<TimeSize>(transition_times_, 0)) {
    return type_record(types_, type_before_first_);
  }
  if (instant > tzif::read_time_at<TimeSize>(transition_times_, count - 1)) {
    if (const auto type = footer_rule_.local_time_type_at(instant)) return *type;
  }
  const std::size_t latest = latest_at_or_before<TimeSize>(transition_times_, instant);
  return type_record(types_, std::to_integer<std::size_t>(type_indices_[latest]));
}

}  // namespace varnel::tz
