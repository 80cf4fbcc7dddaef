// A real zone file cut at every point and with random bytes changed: the
// reader never crashes or reads out of bounds (the sanitizer build checks
// that), and a file that still loads gives offsets the format allows.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "files/regular_file.h"
#include "tests/support/sample_instants.h"
#include "tests/support/sound_offsets.h"
#include "timezone/tzif_format.h"
#include "timezone/zone_file.h"

namespace varnel::tz {
namespace {

constexpr const char* sample_zone = "/usr/share/zoneinfo/America/New_York";

void expect_sound_offsets(const Zone& zone) {
  for (const std::int64_t t : test::sample_instants) {
    const std::int32_t offset = zone.utc_offset_at(t);
    EXPECT_TRUE(test::is_sound_offset(zone, offset)) << offset << " at " << t;
  }
}

std::vector<std::byte> sample_bytes() {
  const auto file = files::read_regular_file(sample_zone, max_zone_file_size);
  if (!file) return {};
  return {file->bytes().begin(), file->bytes().end()};
}

TEST(DamagedZoneFile, EveryTruncation) {
  const auto bytes = sample_bytes();
  if (bytes.empty()) GTEST_SKIP() << "no " << sample_zone;
  std::size_t loaded = 0;
  for (std::size_t size = 0; size <= bytes.size(); ++size) {
    // A copy of exactly `size` bytes, so reading past it is caught.
    const std::vector<std::byte> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    if (const auto zone = parse_zone_file(cut)) {
      ++loaded;
      expect_sound_offsets(*zone);
    }
  }
  // Only cuts inside the footer keep the file whole.
  EXPECT_GT(loaded, 0U);
  EXPECT_LT(loaded, 64U);
}

TEST(DamagedZoneFile, RandomByteChanges) {
  const auto bytes = sample_bytes();
  if (bytes.empty()) GTEST_SKIP() << "no " << sample_zone;
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<std::size_t> position(0, bytes.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  std::uniform_int_distribution<int> changes(1, 8);
  std::size_t loaded = 0;
  for (int round = 0; round < 20'000; ++round) {
    auto damaged = bytes;
    // Damage the header often: that is where sizes come from.
    for (int i = changes(random); i > 0; --i) {
      const std::size_t at = (i % 2 == 0) ? position(random) % (2 * tzif::header_size) : position(random);
      damaged[at] = static_cast<std::byte>(value(random));
    }
    if (const auto zone = parse_zone_file(damaged)) {
      ++loaded;
      expect_sound_offsets(*zone);
    }
  }
  EXPECT_GT(loaded, 0U);
}

}  // namespace
}  // namespace varnel::tz
