#include "timezone/ascending_times.h"

#include <cstdint>

#include "timezone/big_endian.h"

namespace varnel::tz {
namespace {

// Every time is read, without an early exit: the loop then compiles to a few
// instructions a time, and a zone file that loads is read whole anyway.
template <std::size_t TimeSize>
bool ascending(std::span<const std::byte> times) {
  const std::size_t count = times.size() / TimeSize;
  if (count < 2) return true;
  bool out_of_order = false;
  std::int64_t previous = read_be_time_at<TimeSize>(times, 0);
  std::size_t i = 1;
  // Four at a time: the comparisons of a group do not wait on each other.
  for (; i + 4 <= count; i += 4) {
    const std::int64_t a = read_be_time_at<TimeSize>(times, i);
    const std::int64_t b = read_be_time_at<TimeSize>(times, i + 1);
    const std::int64_t c = read_be_time_at<TimeSize>(times, i + 2);
    const std::int64_t d = read_be_time_at<TimeSize>(times, i + 3);
    out_of_order |= (a <= previous) | (b <= a) | (c <= b) | (d <= c);
    previous = d;
  }
  for (; i < count; ++i) {
    const std::int64_t time = read_be_time_at<TimeSize>(times, i);
    out_of_order |= time <= previous;
    previous = time;
  }
  return !out_of_order;
}

}  // namespace

bool strictly_ascending(std::span<const std::byte> times, std::size_t time_size) {
  return time_size == 4 ? ascending<4>(times) : ascending<8>(times);
}

}  // namespace varnel::tz
