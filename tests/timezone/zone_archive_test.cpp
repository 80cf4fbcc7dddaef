#include "timezone/zone_archive.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/zone_file_writer.h"
#include "timezone/zone_archive_writer.h"
#include "timezone/zone_selection.h"

namespace varnel::tz {
namespace {

std::vector<std::byte> as_bytes(std::string_view text) {
  const auto bytes = std::as_bytes(std::span(text));
  return {bytes.begin(), bytes.end()};
}

TEST(ZoneArchive, FindsExactNamesAndStoresSharedContentOnce) {
  const std::map<std::string, std::vector<std::byte>> files = {
      {"Europe/Paris", as_bytes("paris")}, {"Europe/Brussels", as_bytes("paris")}, {"UTC", as_bytes("u")}};
  const auto archive = pack_zone_archive(files);
  EXPECT_LT(archive.size(), 8 + 3 * 16 + 12 + 15 + 3 + 5 + 1 + 5);  // "paris" once
  for (const auto& [name, bytes] : files) {
    const auto found = find_in_zone_archive(archive, name);
    ASSERT_TRUE(found) << name;
    EXPECT_TRUE(std::equal(found->begin(), found->end(), bytes.begin(), bytes.end())) << name;
  }
  for (const std::string_view missing : {"", "Europe", "Europe/Pari", "europe/paris", "/Europe/Paris", "Z"}) {
    EXPECT_FALSE(find_in_zone_archive(archive, missing)) << missing;
  }
}

// An archive whose table of entries fills it to its last byte still answers:
// here the one entry's name is the magic and its data the whole archive.
TEST(ZoneArchive, ATableThatFillsTheArchive) {
  std::vector<std::byte> archive = as_bytes("VZA1");
  for (const std::uint32_t word : {1U, 0U, 4U, 0U, 24U}) {
    for (int shift = 0; shift < 32; shift += 8) archive.push_back(static_cast<std::byte>(word >> shift));
  }
  ASSERT_EQ(archive.size(), 24U);
  const auto found = find_in_zone_archive(archive, "VZA1");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data(), archive.data());
  EXPECT_EQ(found->size(), 24U);
}

TEST(ZoneArchive, DamagedArchivesHoldNothingAndNeverReadOutside) {
  const auto archive = pack_zone_archive({{"A", as_bytes("aaaa")}, {"B", as_bytes("bbbb")}});
  EXPECT_FALSE(find_in_zone_archive({}, "A"));
  for (std::size_t size = 0; size < archive.size(); ++size) {
    // Any cut: either nothing, or bytes that lie inside the cut.
    const std::vector<std::byte> cut(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(size));
    for (const char* name : {"A", "B"}) {
      if (const auto found = find_in_zone_archive(cut, name)) {
        EXPECT_LE(found->data() + found->size(), cut.data() + cut.size());
      }
    }
  }
  auto bad_magic = archive;
  bad_magic[0] = std::byte{'X'};
  EXPECT_FALSE(find_in_zone_archive(bad_magic, "A"));
  auto huge_count = archive;
  huge_count[7] = std::byte{0x7F};
  EXPECT_FALSE(find_in_zone_archive(huge_count, "A"));
}

TEST(ZoneArchive, IsTheLastSourceForNamesOnly) {
  const test::TempDir zones, etc;
  zones.write("In/Both", test::write_fixed_zone(100));
  auto broken = test::write_fixed_zone(0);
  broken[4] = std::byte{'9'};
  const auto archive = pack_zone_archive({{"In/Both", test::write_fixed_zone(200)},
                                          {"Only/Archive", test::write_fixed_zone(300)},
                                          {"Broken", broken},
                                          {"UTC", test::write_fixed_zone(400)},
                                          {"localtime", test::write_fixed_zone(500)},
                                          {"../Only/Archive", test::write_fixed_zone(600)}});
  const std::string dir = zones.dir();
  const std::string etc_dir = etc.dir();
  const std::string_view directories[] = {dir};
  const ZoneSearch search{directories, etc_dir, "localtime", archive, {}};
  const auto offset = [&](std::optional<std::string_view> tz) { return select_zone(tz, search).zone.utc_offset_at(0); };
  EXPECT_EQ(offset("In/Both"), 100);       // the directories come first
  EXPECT_EQ(offset("Only/Archive"), 300);  // then the archive
  EXPECT_EQ(offset("Broken"), 0);          // the same checks as a file
  EXPECT_EQ(offset("UTC"), 0);             // never for UTC, "" or TZ unset
  EXPECT_EQ(offset(""), 0);
  EXPECT_EQ(offset(std::nullopt), 0);
  EXPECT_EQ(offset("../Only/Archive"), 0);  // nor for a ".." component
  EXPECT_EQ(offset("Missing"), 0);
}

// An archive a caller supplies holds entries of any size; one beyond the
// 10 MiB bound of zone files does not load, like a file of that size.
TEST(ZoneArchive, EntriesBeyondTheTenMebibyteBoundDoNotLoad) {
  const auto archive = pack_zone_archive({{"Exact", test::write_fixed_zone_of_size(100, 10'485'760)},
                                          {"Over", test::write_fixed_zone_of_size(200, 10'485'761)}});
  ASSERT_EQ(find_in_zone_archive(archive, "Over")->size(), 10'485'761U);
  const test::TempDir etc;
  const std::string etc_dir = etc.dir();
  const ZoneSearch search{{}, etc_dir, "localtime", archive, {}};
  EXPECT_EQ(select_zone("Exact", search).zone.utc_offset_at(0), 100);
  EXPECT_EQ(select_zone("Over", search).zone.utc_offset_at(0), 0);
}

}  // namespace
}  // namespace varnel::tz
