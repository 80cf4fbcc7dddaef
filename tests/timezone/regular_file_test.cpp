/*
 * Exercises a bounded file read that gives either a file's whole contents or nothing, over
 * temporary files, a directory, devices and /proc.
 */
#include "timezone/regular_file.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/temp_dir.h"

namespace varnel::tz {
namespace {

// The view copies nothing, so the FileBytes must outlive it.
std::string_view text(const FileBytes& file) {
  return {reinterpret_cast<const char*>(file.bytes().data()), file.bytes().size()};
}

TEST(RegularFile, ReadsWholeFilesUpToTheBound) {
  const test::TempDir dir;
  const std::string_view content = "0123456789";
  const auto path = dir.write("ten", std::as_bytes(std::span(content)));
  const auto empty = dir.write("empty", {});

  const auto read = read_regular_file(path.c_str(), 10);
  ASSERT_TRUE(read);
  EXPECT_EQ(text(*read), content);
  // The bound is inclusive: ten bytes pass at 10, while at 9 the result is nothing, not the first
  // nine.
  EXPECT_FALSE(read_regular_file(path.c_str(), 9));
  ASSERT_TRUE(read_regular_file(empty.c_str(), 10));
  EXPECT_EQ(read_regular_file(empty.c_str(), 10)->bytes().size(), 0U);
}

TEST(RegularFile, RefusesWhatIsNotARegularFile) {
  const test::TempDir dir;
  EXPECT_FALSE(read_regular_file(dir.path().c_str(), 1 << 20));
  EXPECT_FALSE(read_regular_file((dir.path() / "missing").c_str(), 1 << 20));
  EXPECT_FALSE(read_regular_file("/dev/zero", 1 << 20));
  // /dev/null ends at once, within any bound, so its refusal must come from what it is, not its
  // size.
  EXPECT_FALSE(read_regular_file("/dev/null", 1 << 20));
}

TEST(RegularFile, ReadsOnWhenTheFileIsLargerThanItSays) {
  // Files under /proc report a size of 0 but have contents.
  const auto status = read_regular_file("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status);
  // The contents vary by process, so only a field name is sought.
  EXPECT_NE(text(*status).find("Pid:"), std::string_view::npos);
  // ... and the bound still holds for them.
  EXPECT_FALSE(read_regular_file("/proc/self/status", 16));
}

}  // namespace
}  // namespace varnel::tz
