#include "localzone/zone_selection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/zone_file_writer.h"
#include "timezone/tzif_format.h"
#include "timezone/zone_archive.h"
#include "timezone/zone_file.h"
#include "zonearchive/zone_archive_writer.h"

namespace varnel::localzone {
namespace {

using tz::find_in_zone_archive;
using zonearchive::pack_zone_archive;

using test::TempDir;

std::vector<std::byte> unloadable_zone() {
  auto file = test::write_fixed_zone(999);
  file[tz::tzif::version_at] = std::byte{'7'};
  return file;
}

// Three zone directories and a directory holding the default file; files
// that fit are read into a small buffer, larger ones onto the heap.
class ZoneSelection : public testing::Test {
 protected:
  // The search over the fixture's directories; it views the fixture.
  ZoneSearch search() { return {directories_, etc_path_, "localtime", archive_, buffer_}; }
  // A zone loaded from scratch, with the bytes it views.
  struct Selected {
    tz::Zone zone;
    files::FileBytes bytes;
  };
  Selected select(std::optional<std::string_view> tz) {
    Selected selected;
    selected.bytes = select_zone(tz, search(), selected.zone);
    return selected;
  }
  std::int32_t offset_for(std::optional<std::string_view> tz) { return select(tz).zone.utc_offset_at(0); }

  TempDir first_, second_, third_, etc_;
  std::vector<std::byte> archive_;  // the last source, empty unless a test packs one
  std::array<std::byte, 4096> buffer_{};

 private:
  const std::string paths_[3] = {first_.dir(), second_.dir(), third_.dir()};
  const std::string_view directories_[3] = {paths_[0], paths_[1], paths_[2]};
  const std::string etc_path_ = etc_.dir();
};

TEST_F(ZoneSelection, FirstDirectoryThatLoadsWins) {
  first_.write("Area/City", test::write_fixed_zone(100));
  second_.write("Area/City", test::write_fixed_zone(200));
  second_.write("Only/Second", test::write_fixed_zone(300));
  third_.write("Only/Third", test::write_fixed_zone(400));
  EXPECT_EQ(offset_for("Area/City"), 100);
  EXPECT_EQ(offset_for("Only/Second"), 300);
  EXPECT_EQ(offset_for("Only/Third"), 400);
}

TEST_F(ZoneSelection, UnloadableFilesPassToTheNextDirectory) {
  first_.write("Bad", unloadable_zone());
  second_.write("Bad", test::write_fixed_zone(200));
  std::filesystem::create_directories(first_.path() / "Dir");
  second_.write("Dir", test::write_fixed_zone(250));
  ASSERT_EQ(mkfifo((first_.path() / "Fifo").c_str(), 0600), 0);  // opening must not wait for a writer
  third_.write("Fifo", test::write_fixed_zone(300));
  EXPECT_EQ(offset_for("Bad"), 200);
  EXPECT_EQ(offset_for("Dir"), 250);
  EXPECT_EQ(offset_for("Fifo"), 300);
}

TEST_F(ZoneSelection, NothingLoadableIsUtc) {
  first_.write("Bad", unloadable_zone());
  second_.write("Bad", unloadable_zone());
  first_.write("Area/City", test::write_fixed_zone(100));
  const std::string absolute = (first_.path() / "Area/City").string();
  for (const std::string_view tz :
       {std::string_view("Bad"), std::string_view("Area/Citty"), std::string_view(":Area/City"),
        std::string_view(absolute), std::string_view("EST5EDT,M3.2.0,M11.1.0"), std::string_view("Area/City/")}) {
    EXPECT_EQ(offset_for(tz), 0) << tz;
  }
}

TEST_F(ZoneSelection, ValueIsJoinedToEachDirectoryAsText) {
  second_.write(":Colon", test::write_fixed_zone(100));
  second_.write("abs/Zone", test::write_fixed_zone(200));
  EXPECT_EQ(offset_for(":Colon"), 100);
  EXPECT_EQ(offset_for("/abs/Zone"), 200);  // looked for as "<dir>//abs/Zone"
  // A name longer than any zone's.
  std::string long_name;
  for (int i = 0; i < 300; ++i) long_name += "./";
  EXPECT_EQ(offset_for(long_name + "abs/Zone"), 200);
}

// "./" steps and an extra slash ahead of "abs/Zone" that make the first
// directory's path of it exactly `size` bytes long.
std::string name_of_joined_size(const std::string& directory, std::size_t size) {
  std::string name = "abs/Zone";
  if ((size - directory.size() - name.size()) % 2 != 0) name = "abs//Zone";
  while (directory.size() + name.size() < size) name = "./" + name;
  return name;
}

// Paths up to the longest open() takes, and one longer, which is passed over.
TEST_F(ZoneSelection, JoinsPathsOfEverySize) {
  first_.write("abs/Zone", test::write_fixed_zone(100));
  for (const std::size_t size : {std::size_t{100}, std::size_t{4094}, std::size_t{4095}}) {
    const std::string name = name_of_joined_size(first_.dir(), size);
    ASSERT_EQ(first_.dir().size() + name.size(), size);
    EXPECT_EQ(offset_for(name), 100) << size;
  }
  const std::string name = name_of_joined_size(first_.dir(), 4096);  // beyond what open() takes
  EXPECT_EQ(offset_for(name), 0);
}

TEST_F(ZoneSelection, FilesThatFitAreReadIntoTheBufferAndLargerOnesStillLoad) {
  first_.write("Small", test::write_fixed_zone(100));
  test::BlockLayout block;
  block.types = {{300, 0, 0}};
  block.names.resize(buffer_.size(), 'x');  // the file is then larger than the buffer
  first_.write("Large", test::write_zone_file(block));

  const Selected small = select("Small");
  EXPECT_EQ(small.zone.utc_offset_at(0), 100);
  EXPECT_FALSE(small.bytes.allocated());
  EXPECT_EQ(small.bytes.bytes().data(), buffer_.data());

  const Selected large = select("Large");
  EXPECT_EQ(large.zone.utc_offset_at(0), 300);
  EXPECT_TRUE(large.bytes.allocated());
  EXPECT_GT(large.bytes.bytes().size(), buffer_.size());
}

TEST_F(ZoneSelection, EmptyAndUtcReadNoFile) {
  for (TempDir* dir : {&first_, &second_, &third_}) dir->write("UTC", test::write_fixed_zone(500));
  etc_.write("localtime", test::write_fixed_zone(500));
  EXPECT_EQ(offset_for("UTC"), 0);
  EXPECT_EQ(offset_for(""), 0);
}

TEST_F(ZoneSelection, UnsetUsesTheDefaultFileOrUtc) {
  first_.write("localtime", test::write_fixed_zone(100));  // never looked for under the zone directories
  EXPECT_EQ(offset_for(std::nullopt), 0);
  etc_.write("localtime", unloadable_zone());
  EXPECT_EQ(offset_for(std::nullopt), 0);
  etc_.write("localtime", test::write_fixed_zone(700));
  EXPECT_EQ(offset_for(std::nullopt), 700);
}

TEST_F(ZoneSelection, ParentComponentsAreNeverLookedUp) {
  // From the first directory, "../<second>/Zone" would reach a real file.
  second_.write("Zone", test::write_fixed_zone(100));
  const std::string escape = "../" + second_.path().filename().string() + "/Zone";
  ASSERT_TRUE(std::filesystem::exists(first_.path() / escape));
  EXPECT_EQ(offset_for(escape), 0);
  EXPECT_EQ(offset_for(escape.substr(3)), 0);  // nor the plain name, which is no file here

  for (const std::string_view name : {"..", "../x", "a/..", "a/../b", "a//../b"}) {
    EXPECT_TRUE(has_parent_component(name)) << name;
  }
  for (const std::string_view name : {"...", "..a", "a..", "a/..b/c", ".", "./a", "Europe/Paris", ""}) {
    EXPECT_FALSE(has_parent_component(name)) << name;
  }
}

TEST_F(ZoneSelection, TenMebibyteBound) {
  const auto exact = test::write_fixed_zone_of_size(900, 10'485'760);
  const auto over = test::write_fixed_zone_of_size(900, 10'485'761);
  ASSERT_EQ(exact.size(), 10'485'760U);
  ASSERT_EQ(over.size(), 10'485'761U);
  first_.write("Exact", exact);
  first_.write("Over", over);
  second_.write("Over", test::write_fixed_zone(200));
  EXPECT_EQ(offset_for("Exact"), 900);
  EXPECT_EQ(offset_for("Over"), 200);
}

TEST_F(ZoneSelection, TheArchiveIsTheLastSourceForNamesOnly) {
  first_.write("In/Both", test::write_fixed_zone(100));
  archive_ = pack_zone_archive({{"In/Both", test::write_fixed_zone(200)},
                                {"Only/Archive", test::write_fixed_zone(300)},
                                {"Broken", unloadable_zone()},
                                {"UTC", test::write_fixed_zone(400)},
                                {"localtime", test::write_fixed_zone(500)},
                                {"../Only/Archive", test::write_fixed_zone(600)}});
  EXPECT_EQ(offset_for("In/Both"), 100);       // the directories come first
  EXPECT_EQ(offset_for("Only/Archive"), 300);  // then the archive
  EXPECT_EQ(offset_for("Broken"), 0);          // the same checks as a file
  EXPECT_EQ(offset_for("UTC"), 0);             // never for UTC, "" or TZ unset
  EXPECT_EQ(offset_for(""), 0);
  EXPECT_EQ(offset_for(std::nullopt), 0);
  EXPECT_EQ(offset_for("../Only/Archive"), 0);  // nor for a ".." component
  EXPECT_EQ(offset_for("Missing"), 0);
  // A name as the file system would resolve it below a directory; one that
  // names a directory is no file.
  for (const std::string_view name : {"/Only/Archive", "Only//Archive", "./Only/Archive", "Only/./Archive"}) {
    EXPECT_EQ(offset_for(name), 300) << name;
  }
  for (const std::string_view name : {"Only/Archive/", "Only/Archive/.", "Only/../Only/Archive"}) {
    EXPECT_EQ(offset_for(name), 0) << name;
  }
  // posix/ holds the top level's zones again, once: the archive answers for
  // it as for the top level; right/ it does not hold.
  for (const std::string_view name : {"posix/Only/Archive", "/posix//Only/Archive", "./posix/./Only/Archive"}) {
    EXPECT_EQ(offset_for(name), 300) << name;
  }
  for (const std::string_view name : {"posix", "posix/", "posix/posix/Only/Archive", "right/Only/Archive",
                                      "Posix/Only/Archive", "posixOnly/Archive"}) {
    EXPECT_EQ(offset_for(name), 0) << name;
  }
}

// An archive a caller supplies holds entries of any size; one beyond the
// 10 MiB bound of zone files does not load, like a file of that size.
TEST_F(ZoneSelection, ArchiveEntriesBeyondTheTenMebibyteBoundDoNotLoad) {
  archive_ = pack_zone_archive({{"Exact", test::write_fixed_zone_of_size(100, 10'485'760)},
                                {"Over", test::write_fixed_zone_of_size(200, 10'485'761)}});
  ASSERT_EQ(find_in_zone_archive(archive_, "Over")->size(), 10'485'761U);
  EXPECT_EQ(offset_for("Exact"), 100);
  EXPECT_EQ(offset_for("Over"), 0);
}

}  // namespace
}  // namespace varnel::localzone
