// Reading from a file system that answers reads short, as a network or FUSE
// one may: this program's own read() passes the kernel at most a few bytes
// at a time while a test asks it to, for every caller in the program.
// (Built without _FORTIFY_SOURCE, whose read() wrapper it replaces.)
#undef _FORTIFY_SOURCE
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <string>

#include "files/regular_file.h"
#include "tests/support/bytes_of.h"
#include "tests/support/temp_dir.h"

namespace {

std::atomic<std::size_t> most_per_read{0};  // 0: as asked
std::atomic<int> reads{0};

ssize_t short_read(int fd, void* buffer, std::size_t count) {
  ++reads;
  const std::size_t most = most_per_read;
  return syscall(SYS_read, fd, buffer, most != 0 ? std::min(count, most) : count);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t count) { return short_read(fd, buffer, count); }
extern "C" ssize_t __read_chk(int fd, void* buffer, std::size_t count, std::size_t /*room*/) {
  return short_read(fd, buffer, count);
}

namespace varnel::files {
namespace {

// A file read 7 bytes at a time arrives whole, in the caller's buffer or on
// the heap; read whole in one go, it takes one read.
TEST(ShortReads, ReadOnUpToTheReportedSize) {
  const test::TempDir dir;
  std::string content;
  for (int i = 0; i < 100; ++i) content += "line " + std::to_string(i) + "\n";
  const auto path = dir.write("file", content);
  std::array<std::byte, 4096> buffer{};

  reads = 0;
  ASSERT_EQ(test::text_of(read_regular_file(path.c_str(), 1 << 20, buffer)->bytes()), content);
  EXPECT_EQ(reads, 1);

  most_per_read = 7;
  for (const std::span<std::byte> room : {std::span<std::byte>(buffer), std::span<std::byte>()}) {
    reads = 0;
    const auto file = read_regular_file(path.c_str(), 1 << 20, room);
    ASSERT_TRUE(file) << room.size();
    EXPECT_EQ(test::text_of(file->bytes()), content) << room.size();
    EXPECT_GT(reads, static_cast<int>(content.size() / 7)) << room.size();
  }
  most_per_read = 0;
}

// A file that says it holds 4 GiB and 44 bytes, sparse, is refused at its
// size without a read: a size narrowed to a 32-bit std::size_t before the
// check would read as 44, and the file would be read up to the bound.
TEST(ShortReads, ASizeBeyond32BitsIsRefusedWithoutARead) {
  const test::TempDir dir;
  const auto path = dir.write("sparse", "");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const bool grown = ::ftruncate(fd, (off_t{1} << 32) + 44) == 0;
  ::close(fd);
  if (!grown) GTEST_SKIP() << "the temporary directory's file system holds no file of 4 GiB";
  std::array<std::byte, 4096> buffer{};
  reads = 0;
  EXPECT_FALSE(read_regular_file(path.c_str(), std::size_t{10} << 20, buffer));
  EXPECT_EQ(reads, 0);
}

}  // namespace
}  // namespace varnel::files
