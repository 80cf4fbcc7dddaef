// The archive built into the program against the zone database it was
// packed from: every zone it holds, stored slim, gives the same offset and
// daylight flag as its source file at each of that file's transitions and a
// second either side, at instants from 1800 to 2500, and at each change of
// the file's rule after its last transition, up to 2500. A name the
// database describes as a link but has no file of (Debian 13 installs those
// apart) is compared with the file of the zone it links to.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "embeddedzones/embedded_zone_archive.h"
#include "files/regular_file.h"
#include "tests/support/database_links.h"
#include "tests/support/zone_comparison.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_file.h"

namespace varnel::tz {
namespace {

using embeddedzones::embedded_zone_archive;

// The file a name of the database is read from: its own, or where it has
// none, that of the zone it links to.
std::filesystem::path source_file(const std::filesystem::path& database,
                                  const std::map<std::string, std::string>& links, std::string name) {
  for (int hop = 0; hop < 8 && !std::filesystem::exists(database / name); ++hop) {
    const auto link = links.find(name);
    if (link == links.end()) break;
    name = link->second;
  }
  return database / name;
}

TEST(ArchivedZones, AnswerAsTheFilesTheyWerePackedFrom) {
  const std::filesystem::path database = VARNEL_ZONE_DATABASE;
  const auto archive = embedded_zone_archive();
  const std::size_t count = zone_archive_entry_count(archive);
  if (count == 0) GTEST_SKIP() << "the build holds no zone archive";
  const auto links = test::database_links(database);
  std::size_t differing = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const auto entry = zone_archive_entry(archive, index);
    ASSERT_TRUE(entry) << index;
    SCOPED_TRACE(std::string(entry->name));
    const auto archived = parse_zone_file(entry->bytes);
    ASSERT_TRUE(archived);
    const auto file =
        files::read_regular_file(source_file(database, links, std::string(entry->name)).c_str(), max_zone_file_size);
    ASSERT_TRUE(file) << "no source file in " << database;
    const auto source = parse_zone_file(file->bytes());
    ASSERT_TRUE(source);
    EXPECT_LE(archived->transition_count(), source->transition_count());
    if (const auto instant = test::first_difference(*source, *archived)) {
      ++differing;
      const auto expected = source->local_time_type_at(*instant);
      const auto actual = archived->local_time_type_at(*instant);
      ADD_FAILURE() << "at " << *instant << ": " << actual.utc_offset << (actual.is_daylight ? " daylight" : "")
                    << ", its file " << expected.utc_offset << (expected.is_daylight ? " daylight" : "");
    }
  }
  std::printf("compared %zu archived zones with their files under %s; %zu differ\n", count, database.c_str(),
              differing);
}

}  // namespace
}  // namespace varnel::tz
