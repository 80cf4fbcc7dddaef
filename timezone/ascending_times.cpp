#include "timezone/ascending_times.h"

#include <array>
#include <cstdint>

#include "timezone/tzif_format.h"

namespace varnel::tz {
namespace {

// Every time is read, without an early exit: the loop then compiles to a few
// instructions a time, and a zone file that loads is read whole anyway.
template <std::size_t TimeSize>
bool ascending(std::span<const std::byte> times) {
  const std::size_t count = times.size() / TimeSize;
  if (count < 2) return true;
  bool out_of_order = false;
  std::int64_t previous = tzif::read_time_at<TimeSize>(times, 0);
  std::size_t i = 1;
  // Eight at a time: the comparisons of a group do not wait on each other,
  // and the loop's own count and test come once a group.
  constexpr std::size_t group = 8;
  for (; i + group <= count; i += group) {
    std::array<std::int64_t, group> t{};
    for (std::size_t j = 0; j < group; ++j) t[j] = tzif::read_time_at<TimeSize>(times, i + j);
    bool group_out_of_order = t[0] <= previous;
    for (std::size_t j = 1; j < group; ++j) group_out_of_order |= t[j] <= t[j - 1];
    out_of_order |= group_out_of_order;
    previous = t[group - 1];
  }
  for (; i < count; ++i) {
    const std::int64_t time = tzif::read_time_at<TimeSize>(times, i);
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
