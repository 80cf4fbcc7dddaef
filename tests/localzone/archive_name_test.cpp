#include "localzone/archive_name.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "timezone/zone_archive.h"

namespace varnel::localzone {
namespace {

using tz::max_archived_name_size;

TEST(ArchiveName, AsTheFileSystemResolvesTheJoinedPath) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Europe/Paris", "Europe/Paris"},
      {"/Europe/Paris", "Europe/Paris"},  // "<dir>//Europe/Paris"
      {"Europe//Paris", "Europe/Paris"},
      {"./Europe/Paris", "Europe/Paris"},
      {"Europe/./Paris", "Europe/Paris"},
      {"//.//Europe/.//./Paris", "Europe/Paris"},
      {"UTC", "UTC"},
      {".UTC", ".UTC"},                 // a name, not the directory
      {"Europe/Paris/", std::nullopt},  // a directory: no file
      {"Europe/Paris/.", std::nullopt},
      {"Europe/Paris//", std::nullopt},
      {"/", std::nullopt},
      {".", std::nullopt},
      {"./", std::nullopt},
  };
  for (const auto& [tz, expected] : cases) {
    std::array<char, max_archived_name_size> buffer{};
    const auto name = archive_name(tz, buffer);
    EXPECT_EQ(name ? std::optional<std::string>(*name) : std::nullopt, expected) << tz;
  }
}

// A name that resolves to more than the archive can hold is none of its
// names, however long the value it comes from.
TEST(ArchiveName, NoLongerThanTheArchiveHolds) {
  std::array<char, max_archived_name_size> buffer{};
  const std::string longest(max_archived_name_size, 'x');
  EXPECT_EQ(archive_name("./" + longest, buffer), longest);
  EXPECT_FALSE(archive_name(longest + "x", buffer));
  EXPECT_EQ(archive_name(std::string(200, 'x') + "/" + std::string(54, 'y'), buffer)->size(), max_archived_name_size);
  EXPECT_FALSE(archive_name(std::string(200, 'x') + "/" + std::string(55, 'y'), buffer));
  std::string many_steps;
  for (int i = 0; i < 1000; ++i) many_steps += "./";
  EXPECT_EQ(archive_name(many_steps + "Europe/Paris", buffer), "Europe/Paris");
}

}  // namespace
}  // namespace varnel::localzone
