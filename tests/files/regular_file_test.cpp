#include "files/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <span>
#include <string_view>

#include "tests/support/bytes_of.h"
#include "tests/support/capped_address_space.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace varnel::files {
namespace {

TEST(RegularFile, ReadsWholeFilesUpToTheBound) {
  const test::TempDir dir;
  const std::string_view content = "0123456789";
  const auto path = dir.write("ten", content);
  const auto empty = dir.write("empty", "");

  const auto read = read_regular_file(path.c_str(), 10);
  ASSERT_TRUE(read);
  EXPECT_EQ(test::text_of(read->bytes()), content);
  EXPECT_FALSE(read_regular_file(path.c_str(), 9));
  ASSERT_TRUE(read_regular_file(empty.c_str(), 10));
  EXPECT_EQ(read_regular_file(empty.c_str(), 10)->bytes().size(), 0U);
}

TEST(RegularFile, ReadsIntoTheBufferWhatFitsAndAllocatesForTheRest) {
  const test::TempDir dir;
  const std::string_view content = "0123456789";
  const auto path = dir.write("ten", content);
  // The room needed is the size plus one byte, which shows the file ended.
  std::array<std::byte, 11> fits{};
  std::array<std::byte, 10> too_small{};

  const auto in_buffer = read_regular_file(path.c_str(), 100, fits);
  ASSERT_TRUE(in_buffer);
  EXPECT_EQ(test::text_of(in_buffer->bytes()), content);
  EXPECT_FALSE(in_buffer->allocated());
  EXPECT_EQ(in_buffer->bytes().data(), fits.data());

  const auto on_heap = read_regular_file(path.c_str(), 100, too_small);
  ASSERT_TRUE(on_heap);
  EXPECT_EQ(test::text_of(on_heap->bytes()), content);
  EXPECT_TRUE(on_heap->allocated());
  EXPECT_FALSE(read_regular_file(path.c_str(), 9, fits));  // the bound holds in the buffer too
}

// With standard input closed the file is opened as descriptor 0, which is
// as good as any, and closed again. In a child, to keep the tests' own
// standard input.
TEST(RegularFile, ReadsAFileOpenedAsDescriptorZero) {
  const test::TempDir dir;
  const std::string_view content = "0123456789";
  const auto path = dir.write("ten", content);
  const auto result = test::run_in_child([&] {
    close(0);
    const auto read = read_regular_file(path.c_str(), 10);
    const bool closed_again = fcntl(0, F_GETFD) == -1 && errno == EBADF;
    return read && test::text_of(read->bytes()) == content && closed_again ? 0 : 1;
  });
  EXPECT_TRUE(result.exited && result.exit_status == 0);
}

// Every way a read can end, loaded or not, closes what it opened.
TEST(RegularFile, LeavesNoDescriptorOpen) {
  const test::TempDir dir;
  const std::string_view content = "0123456789";
  const auto path = dir.write("ten", content);
  ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  const auto open_descriptors = [] {
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return std::distance(std::filesystem::begin(entries), std::filesystem::end(entries));
  };
  std::array<std::byte, 64> buffer{};
  const auto before = open_descriptors();
  EXPECT_TRUE(read_regular_file(path.c_str(), 10));                      // read whole
  EXPECT_TRUE(read_regular_file(path.c_str(), 10, buffer));              // into the buffer
  EXPECT_FALSE(read_regular_file(path.c_str(), 9));                      // over the bound
  EXPECT_FALSE(read_regular_file((dir.path() / "fifo").c_str(), 10));    // not a regular file
  EXPECT_FALSE(read_regular_file(dir.path().c_str(), 10));               // a directory
  EXPECT_TRUE(read_regular_file("/proc/self/status", 1 << 20, buffer));  // grown past the buffer
  EXPECT_FALSE(read_regular_file("/proc/self/status", 16));              // grown past the bound
  EXPECT_EQ(open_descriptors(), before);
}

TEST(RegularFile, RefusesWhatIsNotARegularFile) {
  const test::TempDir dir;
  EXPECT_FALSE(read_regular_file(dir.path().c_str(), 1 << 20));
  EXPECT_FALSE(read_regular_file((dir.path() / "missing").c_str(), 1 << 20));
  EXPECT_FALSE(read_regular_file("/dev/zero", 1 << 20));
  EXPECT_FALSE(read_regular_file("/dev/null", 1 << 20));
}

TEST(RegularFile, ReadsOnWhenTheFileIsLargerThanItSays) {
  // Files under /proc report a size of 0 but have contents.
  const auto status = read_regular_file("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status);
  EXPECT_NE(test::text_of(status->bytes()).find("Pid:"), std::string_view::npos);
  // ... and the bound still holds for them, also in a buffer larger than it.
  EXPECT_FALSE(read_regular_file("/proc/self/status", 16));
  std::array<std::byte, 4096> large_buffer{};
  EXPECT_FALSE(read_regular_file("/proc/self/status", 16, large_buffer));
  // Starting in a buffer it outgrows, it moves to the heap with what was read.
  std::array<std::byte, 64> buffer{};
  const auto moved = read_regular_file("/proc/self/status", 1 << 20, buffer);
  ASSERT_TRUE(moved);
  EXPECT_TRUE(moved->allocated());
  EXPECT_TRUE(test::text_of(moved->bytes()).starts_with("Name:")) << test::text_of(moved->bytes()).substr(0, 20);
  EXPECT_NE(test::text_of(moved->bytes()).find("Pid:"), std::string_view::npos);
}

// The bound is exact for a file that outgrows the size it reports, in the
// buffer and on the heap.
TEST(RegularFile, TheBoundIsExactForAFileLargerThanItSays) {
  const auto whole = read_regular_file("/proc/self/cmdline", 1 << 20);
  ASSERT_TRUE(whole);
  const std::size_t size = whole->bytes().size();
  ASSERT_GT(size, 16U);
  std::array<std::byte, 8192> buffer{};
  for (const std::span<std::byte> room : {std::span<std::byte>(), std::span<std::byte>(buffer)}) {
    const auto exact = read_regular_file("/proc/self/cmdline", size, room);
    ASSERT_TRUE(exact) << room.size();
    EXPECT_TRUE(std::ranges::equal(exact->bytes(), whole->bytes())) << room.size();
    EXPECT_FALSE(read_regular_file("/proc/self/cmdline", size - 1, room)) << room.size();
  }
}

// Outgrowing the buffer with no memory left to move to is a failure, not a
// write through a null pointer.
TEST(RegularFile, OutgrowingTheBufferWithNoMemoryLeft) {
  std::array<std::byte, 16> buffer{};
  const auto status = test::run_with_capped_address_space(std::size_t{1} << 20, [&] {
    test::exhaust_heap();
    return read_regular_file("/proc/self/cmdline", 1 << 20, buffer) ? 1 : 0;
  });
  if (!status) GTEST_SKIP() << test::cannot_cap_address_space;
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace varnel::files
