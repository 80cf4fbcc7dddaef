#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace varnel::files {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<FileBytes> read_regular_file(const char* path, std::size_t max_size, std::span<std::byte> buffer) {
  const Descriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return std::nullopt;
  struct stat status {};
  // The size is compared as the 64 bits it is: narrowed first to a 32-bit
  // std::size_t, 4 GiB and 44 bytes would read as 44.
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
      static_cast<std::uint64_t>(status.st_size) > max_size) {
    return std::nullopt;
  }

  const std::size_t limit = max_size + 1;
  const auto reported = static_cast<std::size_t>(status.st_size);
  const std::size_t expected = reported + 1;
  FileBytes result;
  std::span<std::byte> room;
  if (expected <= buffer.size()) {
    room = buffer.first(std::min(buffer.size(), limit));
  } else {
    result.heap_.reset(static_cast<std::byte*>(std::malloc(expected)));
    if (!result.heap_) return std::nullopt;
    room = {result.heap_.get(), expected};
  }
  std::size_t size = 0;
  for (;;) {
    const std::span<std::byte> wanted = room.subspan(size);
    const ssize_t got = ::read(file.get(), wanted.data(), wanted.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    size += static_cast<std::size_t>(got);
    // A short answer short of the size the file reported is not its end: a
    // network or FUSE file system may answer so. From that size on, a
    // short answer is the end, so a file read whole in one go takes one read.
    if (got == 0 || (size >= reported && static_cast<std::size_t>(got) < wanted.size())) {
      result.bytes_ = room.first(size);
      return result;
    }
    if (size < room.size()) continue;
    // The room is full: the file is larger than it said.
    if (room.size() >= limit) return std::nullopt;
    const std::size_t capacity = room.size() > limit / 2 ? limit : room.size() * 2;
    auto* grown =
        static_cast<std::byte*>(result.heap_ ? std::realloc(result.heap_.get(), capacity) : std::malloc(capacity));
    if (grown == nullptr) return std::nullopt;
    if (!result.heap_) std::memcpy(grown, room.data(), size);
    static_cast<void>(result.heap_.release());
    result.heap_.reset(grown);
    room = {grown, capacity};
  }
}

}  // namespace varnel::files
