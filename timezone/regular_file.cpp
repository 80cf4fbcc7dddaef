/*
 * Checks and reads through one open descriptor, so the file measured is the file read. The result
 * owns the buffer throughout, and Descriptor closes the file on every return.
 */
#include "timezone/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace varnel::tz {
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

std::optional<FileBytes> read_regular_file(const char* path, std::size_t max_size) {
  const Descriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
      static_cast<std::size_t>(status.st_size) > max_size) {
    return std::nullopt;
  }

  const std::size_t limit = max_size + 1;
  // An empty file still gets one byte, so malloc is never asked for zero.
  std::size_t capacity = static_cast<std::size_t>(status.st_size) + 1;
  FileBytes result;
  result.data_.reset(static_cast<std::byte*>(std::malloc(capacity)));
  if (!result.data_) return std::nullopt;
  for (;;) {
    const std::size_t wanted = capacity - result.size_;
    const ssize_t got = ::read(file.get(), result.data_.get() + result.size_, wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    result.size_ += static_cast<std::size_t>(got);
    // A regular file answers short only at its end.
    if (static_cast<std::size_t>(got) < wanted) return result;
    // The buffer is full: the file is larger than it said.
    if (capacity == limit) return std::nullopt;
    // Comparing with half the limit keeps the doubling from overflowing or passing it: with
    // max_size 100 and a reported size of 30, capacity goes 31, 62, 101.
    capacity = capacity > limit / 2 ? limit : capacity * 2;
    auto* grown = static_cast<std::byte*>(std::realloc(result.data_.get(), capacity));
    if (grown == nullptr) return std::nullopt;
    // The successful realloc has already disposed of the old block, so ownership is dropped
    // without freeing; reset alone would free it twice. Had realloc failed, the result would still
    // own it.
    static_cast<void>(result.data_.release());
    result.data_.reset(grown);
  }
}

}  // namespace varnel::tz
