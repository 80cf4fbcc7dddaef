#include "timezone/ascending_times.h"

#include <gtest/gtest.h>

#include <vector>

#include "zonearchive/format_writing.h"

namespace varnel::tz {
namespace {

std::vector<std::byte> big_endian(const std::vector<std::int64_t>& times, int size) {
  std::vector<std::byte> out;
  for (const std::int64_t time : times) zonearchive::append_tzif_time(out, time, static_cast<std::size_t>(size));
  return out;
}

TEST(AscendingTimes, FindsAnyOutOfOrderPairAtEveryPositionAndLength) {
  // Long runs take the four-at-a-time path; the break is put in the first
  // group, a middle one, the remainder and at the very end.
  for (const int size : {4, 8}) {
    for (const std::size_t count : {0UL, 1UL, 2UL, 5UL, 31UL, 32UL, 33UL, 64UL, 67UL, 1001UL}) {
      std::vector<std::int64_t> times;
      for (std::size_t i = 0; i < count; ++i) times.push_back(static_cast<std::int64_t>(i) * 3600 - 1'000'000);
      EXPECT_TRUE(strictly_ascending(big_endian(times, size), static_cast<std::size_t>(size))) << count;
      for (std::size_t broken = 1; broken < count; ++broken) {
        for (const std::int64_t delta : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-7200}}) {
          auto bad = times;
          bad[broken] = bad[broken - 1] + delta;
          ASSERT_FALSE(strictly_ascending(big_endian(bad, size), static_cast<std::size_t>(size)))
              << "size " << size << ", count " << count << ", broken at " << broken << " by " << delta;
        }
      }
    }
  }
  // Signs: negative before positive is ascending, across the 32-bit range too.
  const std::vector<std::int64_t> wide = {-(std::int64_t{1} << 59), -1, 0, 1, std::int64_t{1} << 40};
  EXPECT_TRUE(strictly_ascending(big_endian(wide, 8), 8));
}

}  // namespace
}  // namespace varnel::tz
