// Reading a whole regular file of bounded size into memory sized to it.
//
// Opening never blocks and takes no controlling terminal, so a FIFO or a
// device met where a file was expected is passed over rather than waited on.
// The buffer is one byte larger than the size the file reports, so that one
// read both fills it and shows the file ended; a file that has grown is read
// on, but never past the bound plus one byte.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

namespace varnel::tz {

// The bytes of a file, owned. Moving it keeps the bytes where they are, so
// views into them stay valid.
class FileBytes {
 public:
  FileBytes() = default;

  [[nodiscard]] std::span<const std::byte> bytes() const { return {data_.get(), size_}; }

  // Gives up ownership: the bytes then live until the process ends.
  std::span<const std::byte> release() { return {data_.release(), size_}; }

 private:
  friend std::optional<FileBytes> read_regular_file(const char* path, std::size_t max_size);

  struct Free {
    void operator()(std::byte* data) const { std::free(data); }
  };
  std::unique_ptr<std::byte, Free> data_;
  std::size_t size_ = 0;
};

// The contents of the regular file at `path`, or nothing when it cannot be
// opened or read, is not a regular file, or holds more than `max_size` bytes.
[[nodiscard]] std::optional<FileBytes> read_regular_file(const char* path, std::size_t max_size);

}  // namespace varnel::tz
