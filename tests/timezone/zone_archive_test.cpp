#include "timezone/zone_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "tests/support/bytes_of.h"
#include "timezone/byte_order.h"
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

// One field an entry reads set past what it may be, for each field: the
// entry is none, for the search as for the listing, and no entry is ever
// answered with bytes other than its own. Where a damaged name stops the
// search on its way, a name it would have found is not found either.
TEST(ZoneArchive, AnEntryWithAFieldThatCannotBeReadIsNone) {
  namespace layout = zone_archive_layout;
  const std::map<std::string, std::vector<std::byte>> files = {
      {"Alpha", bytes_of("aaaa")}, {"Bravo", bytes_of("bbbbbb")}, {"Charlie", bytes_of("cc")}};
  const auto archive = pack_zone_archive(files);
  const std::uint32_t size = static_cast<std::uint32_t>(archive.size());
  const auto field_at = [](std::size_t entry, std::size_t field) {
    return layout::header_size + entry * layout::entry_size + field;
  };
  const auto read_field = [&](std::size_t at) {
    return load<std::endian::little, std::uint32_t>(std::span(archive).subspan(at).first<4>());
  };
  struct Case {
    const char* what;
    std::size_t at;  // the u32 set
    std::uint32_t value;
    std::vector<std::string> damaged;  // the entries that become none
    // An entry whose name, running to the damaged one's, takes in more:
    // still an entry, of another name.
    std::string renamed{};
  };
  const std::uint32_t bravo_name = read_field(field_at(1, layout::name_offset_at));
  const std::uint32_t charlie_name = read_field(field_at(2, layout::name_offset_at));
  const std::uint32_t bravo_data = read_field(field_at(1, layout::data_offset_at));
  const Case cases[] = {
      {"a zone file that starts past the end", field_at(1, layout::data_offset_at), size + 1, {"Bravo"}},
      {"a zone file that runs past the end", field_at(1, layout::data_size_at), size - bravo_data + 1, {"Bravo"}},
      {"a zone file of the largest size", field_at(1, layout::data_size_at), UINT32_MAX, {"Bravo"}},
      // A name runs from its offset to the next entry's: one past that, or
      // past the end, leaves no name for it, nor for the entry before it.
      {"a name that starts after the next one",
       field_at(1, layout::name_offset_at),
       charlie_name + 1,
       {"Bravo"},
       "Alpha"},
      {"a name that starts past the end", field_at(1, layout::name_offset_at), size + 1, {"Alpha", "Bravo"}},
      // The last name ends at the header's names_end.
      {"names that end before the last starts", layout::names_end_at, charlie_name - 1, {"Charlie"}},
      {"names that end past the archive", layout::names_end_at, size + 1, {"Charlie"}},
      {"a first name that starts after the second", field_at(0, layout::name_offset_at), bravo_name + 1, {"Alpha"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto damaged = archive;
    store<std::endian::little>(std::span(damaged).subspan(c.at).first<4>(), c.value);
    ASSERT_EQ(zone_archive_entry_count(damaged), files.size());
    std::size_t index = 0;
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      const bool is_damaged = std::ranges::find(c.damaged, name) != c.damaged.end();
      const auto entry = zone_archive_entry(damaged, index++);
      EXPECT_EQ(entry.has_value(), !is_damaged);
      if (name == c.renamed) {
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->name.starts_with(name) && entry->name.size() > name.size()) << entry->name;
        EXPECT_FALSE(find_in_zone_archive(damaged, name));
        continue;
      }
      if (entry) {
        EXPECT_EQ(entry->name, name);
        EXPECT_TRUE(std::ranges::equal(entry->bytes, bytes));
      }
      const auto found = find_in_zone_archive(damaged, name);
      if (is_damaged) {
        EXPECT_FALSE(found);
      } else if (found) {
        EXPECT_TRUE(std::ranges::equal(*found, bytes));
      }
    }
  }
}

}  // namespace
}  // namespace varnel::tz
