#include "localzone/local_zone.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/sample_instants.h"
#include "tests/support/scoped_tz.h"

namespace varnel::localzone {
namespace {

using tz::Zone;

using test::sample_instant;

// Threads that ask for the local zone at once all get the one zone, chosen
// once (the thread sanitizer build checks the hand-over).
TEST(LocalZone, ChosenOnceForAllThreads) {
  constexpr int threads = 8;
  std::vector<const Zone*> seen(threads);
  std::vector<std::int32_t> offsets(threads);
  std::vector<std::thread> askers;
  for (int i = 0; i < threads; ++i) {
    askers.emplace_back([&, i] {
      seen[static_cast<std::size_t>(i)] = &local_zone();
      offsets[static_cast<std::size_t>(i)] = local_zone().utc_offset_at(sample_instant);
    });
  }
  for (auto& asker : askers) asker.join();
  for (int i = 1; i < threads; ++i) {
    EXPECT_EQ(seen[static_cast<std::size_t>(i)], seen[0]);
    EXPECT_EQ(offsets[static_cast<std::size_t>(i)], offsets[0]);
  }
}

// The zone is chosen at the first use and kept: a later change of TZ does
// not move it.
TEST(LocalZone, KeptAfterTheFirstUse) {
  const std::int32_t offset = local_zone().utc_offset_at(sample_instant);
  const test::ScopedTz other(offset == 32400 ? "UTC" : "Asia/Tokyo");
  EXPECT_EQ(local_zone().utc_offset_at(sample_instant), offset);
}

}  // namespace
}  // namespace varnel::localzone
