// The build-time packer, run as the build runs it: what goes into the
// archive, what its summary says, and when it refuses to pack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "tests/support/bytes_of.h"
#include "tests/support/child_process.h"
#include "tests/support/database_links.h"
#include "tests/support/pipe.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zone_file_writer.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_archive_format.h"
#include "timezone/zone_file.h"
#include "zonearchive/slim_zone_file.h"

namespace varnel::zonearchive {
namespace {

using test::TempDir;
using tz::find_in_zone_archive;
using tz::max_zone_file_size;
using tz::parse_zone_file;

struct Packed {
  int exit_status = -1;
  std::optional<std::vector<std::byte>> archive;  // when written
  std::string summary;
  std::string errors;  // what it wrote to standard error
};

// Runs the packer into a fresh directory; `root` is its third argument when
// given.
Packed pack(const std::optional<std::filesystem::path>& root) {
  const TempDir out;
  const std::string archive = (out.path() / "archive.bin").string();
  const std::string summary = (out.path() / "summary.txt").string();
  std::vector<std::string> args{archive, summary};
  if (root) args.push_back(root->string());
  test::Pipe errors;
  const auto result =
      test::run_child(test::target_command(VARNEL_PACKER, args), {}, [&] { dup2(errors.write_end(), 2); });
  errors.close_write_end();
  Packed packed;
  packed.errors = errors.read_all();
  packed.exit_status = result.exited ? result.exit_status : -1;
  if (const auto bytes = files::read_regular_file(archive.c_str(), max_zone_file_size)) {
    packed.archive.emplace(bytes->bytes().begin(), bytes->bytes().end());
  }
  if (const auto text = files::read_regular_file(summary.c_str(), 4096)) {
    packed.summary = test::text_of(text->bytes());
  }
  return packed;
}

TEST(PackZoneArchive, PacksTheDatabasesZoneFilesByTheirNamesAndItsVersion) {
  const TempDir database, elsewhere;
  const auto paris = test::write_fixed_zone(3600);
  const auto utc = test::write_fixed_zone(0);
  database.write("Europe/Paris", paris);
  database.write("UTC", utc);
  database.write("posix/Europe/Paris", paris);
  database.write("right/UTC", utc);
  database.write("zone.tab", "FR\t+4852+00220\tEurope/Paris\n");
  database.write("tzdata.zi", "# some other comment\n# version 2099z\nZ Europe/Paris 0:9:21 - LMT 1891\n");
  std::filesystem::create_symlink("Paris", database.path() / "Europe/Brussels");
  std::filesystem::create_symlink(elsewhere.write("host_zone", test::write_fixed_zone(-18000)),
                                  database.path() / "host_setting");
  database.write("localtime", test::write_fixed_zone(-18000));

  const auto packed = pack(database.path());
  EXPECT_EQ(packed.exit_status, 0);
  ASSERT_TRUE(packed.archive);
  // Brussels is Paris: three names, two zones.
  EXPECT_EQ(packed.summary, "version=2099z\nnames=3\nzones=2\nbytes=" + std::to_string(packed.archive->size()) + "\n");
  // Each stored slim.
  for (const auto& [name, bytes] : {std::pair{"Europe/Paris", paris}, {"Europe/Brussels", paris}, {"UTC", utc}}) {
    const auto found = find_in_zone_archive(*packed.archive, name);
    ASSERT_TRUE(found) << name;
    const auto slim = slim_zone_file(bytes);
    EXPECT_TRUE(std::ranges::equal(*found, slim)) << name;
    EXPECT_LT(slim.size(), bytes.size()) << name;
  }
  // Other conventions' copies, files that are no zone files, a link out of
  // the database and localtime (the build host's own setting) stay out.
  for (const char* name : {"posix/Europe/Paris", "right/UTC", "zone.tab", "tzdata.zi", "host_setting", "localtime"}) {
    EXPECT_FALSE(find_in_zone_archive(*packed.archive, name)) << name;
  }
}

// The names of an archive's entries, in order.
std::vector<std::string> names_in(std::span<const std::byte> archive) {
  std::vector<std::string> names;
  for (std::size_t index = 0; index < tz::zone_archive_entry_count(archive); ++index) {
    if (const auto entry = tz::zone_archive_entry(archive, index)) names.emplace_back(entry->name);
  }
  return names;
}

// The links tzdata.zi defines are packed with their targets' zones where
// the database has no file of their name (Debian 13 installs them apart, in
// tzdata-legacy); a file of the name, where there is one, is packed as it
// stands.
TEST(PackZoneArchive, PacksTheLinksTheDatabaseDescribesWithoutTheirFiles) {
  const TempDir database;
  const auto london = test::write_fixed_zone(0);
  const auto belfast = test::write_fixed_zone(3600);
  database.write("Europe/London", london);
  database.write("Europe/Belfast", belfast);
  database.write("tzdata.zi",
                 "# version 2099z\n"
                 // A zone whose periods end with an UNTIL continues on the
                 // next lines, whose first fields are no keywords.
                 "Z Europe/London -0:1:15 - LMT 1847 D\n"
                 "\n"
                 "0 GB %s 1968 O 27\n"
                 "1 - BST 1971 O 31 2u\n"
                 "0 GB %s\n"
                 "L GB GB-Eire\n"  // a link to a link defined after it
                 "L Europe/London GB\n"
                 "L Europe/London Europe/Belfast\n"
                 "Link Europe/London Europe/Jersey # the database's own name for a link, and a comment\n"
                 // Every initial part of the keyword, in either case, and
                 // a name in quotes, as zic(8) reads them.
                 "  Li\tEurope/London \"Europe/Guernsey\"\n"
                 "lInK Europe/London Europe/Isle_of_Man\n"
                 "R GB 1972 1980 - Mar Su>=16 2s 1 BST\n"
                 "rULE GB 1981 1995 - Mar lastSu 1u 1 BST\n");

  const auto packed = pack(database.path());
  EXPECT_EQ(packed.exit_status, 0) << packed.errors;
  ASSERT_TRUE(packed.archive);
  EXPECT_EQ(names_in(*packed.archive),
            (std::vector<std::string>{"Europe/Belfast", "Europe/Guernsey", "Europe/Isle_of_Man", "Europe/Jersey",
                                      "Europe/London", "GB", "GB-Eire"}));
  EXPECT_TRUE(packed.summary.starts_with("version=2099z\nnames=7\nzones=2\n")) << packed.summary;
  for (const auto& [name, bytes] : {std::pair{"GB", london},
                                    {"GB-Eire", london},
                                    {"Europe/Jersey", london},
                                    {"Europe/Guernsey", london},
                                    {"Europe/Belfast", belfast}}) {
    const auto found = find_in_zone_archive(*packed.archive, name);
    ASSERT_TRUE(found) << name;
    EXPECT_TRUE(std::ranges::equal(*found, slim_zone_file(bytes))) << name;
  }
}

// A link the archive cannot hold as the lookup answers it fails the packing,
// which names its line and says why, and writes nothing: each kind alone,
// then all at once, each named.
TEST(PackZoneArchive, RefusesEveryLinkItCannotPackFaithfully) {
  const TempDir database;
  database.write("Europe/London", test::write_fixed_zone(0));
  database.write("zone.tab", "GB\t+513030-0000731\tEurope/London\n");
  const std::string long_name(tz::max_archived_name_size + 1, 'x');
  constexpr const char* not_read = "is no line of a zone database, nor a link, Link TARGET NAME";
  const std::pair<std::string, std::string> cases[] = {
      {"L Europe/London", not_read},
      {"L Europe/London Three Words", not_read},
      {"Lx Europe/London Foo", not_read},     // no keyword's initial part
      {"Links Europe/London Foo", not_read},  // longer than the keyword
      {"Europe/London Foo", not_read},        // no keyword, and no zone line before
      {"Z Europe/London 0", not_read},        // a zone line too short
      {"R GB 1972 1980 - Mar Su>=16 2s 1", not_read},
      {"L Europe/London zone.tab", "a file of the database that is no zone"},
      {"L Europe/Nowhere Atlantis", "its target is no zone of the database"},
      {"L Europe/London ../Escaped", "no plain path below the database"},
      {"L Europe/London /Absolute", "no plain path below the database"},
      {"L Europe/London Europe//Twice", "no plain path below the database"},
      {"L Europe/London Europe/./Here", "no plain path below the database"},
      {"L Europe/London Europe/London/Below", "below a zone's"},
      {"L Europe/London right/Europe/London", "no name under posix/ or right/"},
      {"L Europe/London posix/Bar", "no name under posix/ or right/"},
      {"L Europe/London localtime", "localtime is the host's setting"},
      {"L Europe/London Europe", "a directory of the database"},
      {"L Europe/London " + long_name, "longer than the 255 characters a lookup takes"},
  };
  std::string all = "# version 2099z\n";
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line);
    database.write("tzdata.zi", "# version 2099z\n" + line + "\n");
    const auto packed = pack(database.path());
    EXPECT_EQ(packed.exit_status, 1);
    EXPECT_FALSE(packed.archive);
    EXPECT_NE(packed.errors.find("tzdata.zi:2: "), std::string::npos) << packed.errors;
    EXPECT_NE(packed.errors.find(reason), std::string::npos) << packed.errors;
    all += line + "\n";
  }
  database.write("tzdata.zi", all);
  const auto packed = pack(database.path());
  EXPECT_EQ(packed.exit_status, 1);
  for (std::size_t line = 2; line < std::size(cases) + 2; ++line) {
    EXPECT_NE(packed.errors.find("tzdata.zi:" + std::to_string(line) + ": "), std::string::npos) << line;
  }
}

// A name that two links give would be answered by one of them and the other
// lost: both lines are refused, each naming the other, also where a chain
// leads to one of them. A zone file of the name is packed as it stands.
TEST(PackZoneArchive, RefusesANameThatTwoLinksGive) {
  const TempDir database;
  database.write("Europe/Paris", test::write_fixed_zone(3600));
  database.write("Asia/Tokyo", test::write_fixed_zone(32400));
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"L Europe/Paris X\nL Asia/Tokyo X\n",
       {"tzdata.zi:2: L Europe/Paris X: its name is given again on line 3",
        "tzdata.zi:3: L Asia/Tokyo X: its name is given again on line 2"}},
      {"L Europe/Paris A\nL A X\nL Asia/Tokyo X\n",
       {"tzdata.zi:3: L A X: its name is given again on line 4",
        "tzdata.zi:4: L Asia/Tokyo X: its name is given again on line 3"}},
  };
  for (const auto& [lines, errors] : cases) {
    SCOPED_TRACE(lines);
    database.write("tzdata.zi", "# version 2099z\n" + lines);
    const auto packed = pack(database.path());
    EXPECT_EQ(packed.exit_status, 1);
    EXPECT_FALSE(packed.archive);
    for (const auto& error : errors) EXPECT_NE(packed.errors.find(error), std::string::npos) << packed.errors;
  }
  database.write("tzdata.zi", "# version 2099z\nL Europe/Paris Asia/Tokyo\nL Europe/Paris Asia/Tokyo\n");
  const auto packed = pack(database.path());
  EXPECT_EQ(packed.exit_status, 0) << packed.errors;
  ASSERT_TRUE(packed.archive);
  EXPECT_TRUE(std::ranges::equal(*find_in_zone_archive(*packed.archive, "Asia/Tokyo"),
                                 slim_zone_file(test::write_fixed_zone(32400))));
}

// The system's database packs the same names, each with the same zone,
// with every file of a link that tzdata.zi defines taken away.
TEST(PackZoneArchive, TheSystemsDatabaseWithoutItsLinkFilesPacksTheSameNames) {
  const std::filesystem::path system = VARNEL_ZONE_DATABASE;
  if (!std::filesystem::exists(system / "tzdata.zi")) GTEST_SKIP() << "no " << (system / "tzdata.zi") << " to read";
  const auto links = test::database_links(system);
  const TempDir copy;
  std::filesystem::copy(system, copy.path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  std::size_t removed = 0;
  for (const auto& [name, target] : links) {
    if (std::filesystem::remove(copy.path() / name)) ++removed;
  }
  ASSERT_GT(removed, 0U) << "the copy lost no link";

  const auto whole = pack(system);
  const auto without_links = pack(copy.path());
  ASSERT_TRUE(whole.archive && without_links.archive);
  const auto names = names_in(*whole.archive);
  EXPECT_EQ(names_in(*without_links.archive), names);
  for (const auto& name : names) {
    EXPECT_TRUE(std::ranges::equal(*find_in_zone_archive(*whole.archive, name),
                                   *find_in_zone_archive(*without_links.archive, name)))
        << name;
  }
}

TEST(PackZoneArchive, ADatabaseWithoutVersionLineIsUnknown) {
  const TempDir database;
  database.write("UTC", test::write_fixed_zone(0));
  database.write("tzdata.zi", "# version \n");
  const auto packed = pack(database.path());
  EXPECT_EQ(packed.exit_status, 0);
  EXPECT_TRUE(packed.summary.starts_with("version=unknown\nnames=1\nzones=1\nbytes=")) << packed.summary;
}

TEST(PackZoneArchive, ADatabaseWithNoZoneFileFailsAndWritesNothing) {
  const TempDir empty, no_zones;
  no_zones.write("zone.tab", "FR\t+4852+00220\tEurope/Paris\n");
  no_zones.write("posix/UTC", test::write_fixed_zone(0));
  for (const auto& root : {empty.path(), no_zones.path(), empty.path() / "missing"}) {
    const auto packed = pack(root);
    EXPECT_EQ(packed.exit_status, 1) << root;
    EXPECT_FALSE(packed.archive) << root;
    EXPECT_EQ(packed.summary, "") << root;
  }
}

TEST(PackZoneArchive, AnEmptyArchiveWhenAskedForOne) {
  const auto packed = pack(std::nullopt);
  EXPECT_EQ(packed.exit_status, 0);
  constexpr std::size_t empty_size = tz::zone_archive_layout::header_size;
  EXPECT_EQ(packed.summary, "version=none\nnames=0\nzones=0\nbytes=" + std::to_string(empty_size) + "\n");
  ASSERT_TRUE(packed.archive);
  EXPECT_EQ(packed.archive->size(), empty_size);
  EXPECT_FALSE(find_in_zone_archive(*packed.archive, "UTC"));
}

}  // namespace
}  // namespace varnel::zonearchive
