#include "timezone/zone_archive.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "tests/support/bytes_of.h"
#include "timezone/zone_archive_format.h"
#include "zonearchive/format_writing.h"
#include "zonearchive/zone_archive_writer.h"

namespace varnel::tz {
namespace {

using test::bytes_of;
using zonearchive::pack_zone_archive;

// An archive whose table of entries fills it to its last byte still answers:
// here the one entry's name is the magic and its data the whole archive.
TEST(ZoneArchive, ATableThatFillsTheArchive) {
  std::vector<std::byte> archive = bytes_of(zone_archive_layout::magic);
  // The count, names_end, then the entry: its name, its data's offset and size.
  for (const std::uint32_t word : {1U, 4U, 0U, 0U, 24U}) zonearchive::append<std::endian::little>(archive, word);
  ASSERT_EQ(archive.size(), 24U);
  const auto found = find_in_zone_archive(archive, zone_archive_layout::magic);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data(), archive.data());
  EXPECT_EQ(found->size(), 24U);
}

TEST(ZoneArchive, DamagedArchivesHoldNothingAndNeverReadOutside) {
  const auto archive = pack_zone_archive({{"A", bytes_of("aaaa")}, {"B", bytes_of("bbbb")}});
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
  huge_count[zone_archive_layout::count_at + 3] = std::byte{0x7F};  // the count's high byte
  EXPECT_FALSE(find_in_zone_archive(huge_count, "A"));
}

}  // namespace
}  // namespace varnel::tz
