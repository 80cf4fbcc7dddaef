// Every zone of the system's zone database, against the C library's own
// conversion of the same file, at the instants that compare two zones
// (zone_comparison.h): each listed transition and a second either side,
// instants spread from 1800 to 2500, and each change of the file's rule
// string after its last transition, with a second either side.
#include <gtest/gtest.h>
#include <time.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "tests/support/scoped_tz.h"
#include "tests/support/zone_comparison.h"
#include "timezone/tzif_format.h"
#include "timezone/zone_file.h"

namespace varnel::tz {
namespace {

constexpr const char* zone_database = "/usr/share/zoneinfo";

std::vector<std::filesystem::path> system_zone_files() {
  std::vector<std::filesystem::path> paths;
  const std::filesystem::path root(zone_database);
  for (auto it = std::filesystem::recursive_directory_iterator(root); it != decltype(it){}; ++it) {
    const auto relative = it->path().lexically_relative(root).string();
    if (it->is_directory() && (relative == "posix" || relative == "right")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->is_symlink()) continue;
    const auto bytes = files::read_regular_file(it->path().c_str(), max_zone_file_size);
    if (bytes && bytes->bytes().size() >= tzif::magic.size() &&
        std::memcmp(bytes->bytes().data(), tzif::magic.data(), tzif::magic.size()) == 0) {
      paths.push_back(it->path());
    }
  }
  return paths;
}

// Nothing where the C library cannot convert the instant: its year field
// does not reach the far past some files start with, and a 32-bit time_t
// (where the build could not ask for a 64-bit one) ends in 2038.
std::optional<std::int32_t> c_library_offset(std::int64_t instant) {
  const auto t = static_cast<time_t>(instant);
  tm local{};
  if (static_cast<std::int64_t>(t) != instant || localtime_r(&t, &local) == nullptr) return std::nullopt;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

TEST(SystemZonesOracle, OffsetsMatchTheCLibrary) {
  if (!std::filesystem::is_directory(zone_database)) GTEST_SKIP() << "no zone database on this machine";
  const auto zone_files = system_zone_files();
  if (zone_files.empty()) GTEST_SKIP() << "no zone files under " << zone_database;

  std::size_t compared = 0;
  std::size_t mismatched_zones = 0;
  for (const auto& path : zone_files) {
    const auto bytes = files::read_regular_file(path.c_str(), max_zone_file_size);
    ASSERT_TRUE(bytes);
    const auto zone = parse_zone_file(bytes->bytes());
    ASSERT_TRUE(zone) << path << " does not load";
    const test::ScopedTz tz(path.string());

    std::size_t mismatches = 0;
    for (const std::int64_t t : test::comparison_instants(*zone)) {
      const auto expected = c_library_offset(t);
      if (!expected) continue;
      const std::int32_t actual = zone->utc_offset_at(t);
      ++compared;
      if (actual != *expected && ++mismatches <= 3) {
        ADD_FAILURE() << path.string() << " at " << t << ": " << actual << ", C library " << *expected;
      }
    }
    if (mismatches > 0) ++mismatched_zones;
  }
  RecordProperty("zones", static_cast<int>(zone_files.size()));
  RecordProperty("instants", static_cast<int>(compared));
  std::printf("compared %zu zones at %zu instants; %zu zones differ\n", zone_files.size(), compared, mismatched_zones);
  EXPECT_EQ(mismatched_zones, 0U);
}

}  // namespace
}  // namespace varnel::tz
