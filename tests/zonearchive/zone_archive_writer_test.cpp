/*
 * Packs a small map of names to bytes and looks each name up again through the reader, so that
 * writer and reader are checked against each other, and the size against the layout.
 */
#include "zonearchive/zone_archive_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/bytes_of.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_archive_format.h"

namespace varnel::zonearchive {
namespace {

using test::bytes_of;
using tz::find_in_zone_archive;
namespace layout = tz::zone_archive_layout;

TEST(ZoneArchiveWriter, FindsExactNamesAndStoresSharedContentOnce) {
  const std::map<std::string, std::vector<std::byte>> files = {
      {"Europe/Paris", bytes_of("paris")}, {"Europe/Brussels", bytes_of("paris")}, {"UTC", bytes_of("u")}};
  const auto archive = pack_zone_archive(files);
  // The header, three entries, the names, then "paris" once and "u".
  EXPECT_EQ(archive.size(), layout::header_size + 3 * layout::entry_size + 15 + 12 + 3 + 5 + 1);
  for (const auto& [name, bytes] : files) {
    const auto found = find_in_zone_archive(archive, name);
    ASSERT_TRUE(found) << name;
    EXPECT_TRUE(std::equal(found->begin(), found->end(), bytes.begin(), bytes.end())) << name;
  }
  // Each of these would match under a looser comparison or a search that misses its bounds: the
  // empty name, prefixes, another case, a leading slash, and "Z", which sorts after "UTC".
  for (const std::string_view missing : {"", "Europe", "Europe/Pari", "europe/paris", "/Europe/Paris", "Z"}) {
    EXPECT_FALSE(find_in_zone_archive(archive, missing)) << missing;
  }
}

}  // namespace
}  // namespace varnel::zonearchive
