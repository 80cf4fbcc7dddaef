// Reading a whole regular file of bounded size into memory.
//
// A file that fits the caller's buffer is read into it, with no allocation
// (every zone file of the database fits a few kilobytes); a larger one, up to
// the bound, is read into memory allocated to the size the file reports. The
// room is one byte larger than that size, so that one read both fills it and
// shows the file ended. A read that answers short of the reported size is
// followed by more (a network or FUSE file system may answer so). From the
// reported size on, the first short answer is the end, so a file read whole
// in one go costs one read: a file larger than it reports is read on only
// while each read fills the room it is given, never past the bound plus one
// byte. So a file under /proc, which reports 0 bytes and may answer a page at
// a time, is read only up to its first short answer (3,777 of the 31,343
// bytes of one /proc/self/smaps).
//
// Opening never blocks and takes no controlling terminal, so a FIFO or a
// device met where a file was expected is passed over rather than waited on.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

namespace varnel::files {

// The bytes of a file: in the caller's buffer, or allocated and owned.
// Moving it keeps the bytes where they are, so views into them stay valid.
class FileBytes {
 public:
  FileBytes() = default;

  [[nodiscard]] std::span<const std::byte> bytes() const& { return bytes_; }
  // Allocated bytes go with a temporary FileBytes: asking one for them is refused.
  [[nodiscard]] std::span<const std::byte> bytes() const&& = delete;
  [[nodiscard]] bool allocated() const { return heap_ != nullptr; }

  // Gives up ownership of allocated bytes: they then live until the process
  // ends. Bytes in the caller's buffer live as long as the buffer.
  std::span<const std::byte> release() {
    static_cast<void>(heap_.release());
    return bytes_;
  }

 private:
  friend std::optional<FileBytes> read_regular_file(const char* path, std::size_t max_size,
                                                    std::span<std::byte> buffer);

  struct Free {
    void operator()(std::byte* data) const { std::free(data); }
  };
  std::unique_ptr<std::byte, Free> heap_;  // null when the bytes are in the caller's buffer
  std::span<const std::byte> bytes_;
};

// The contents of the regular file at `path`, or nothing when it cannot be
// opened or read, is not a regular file, or holds more than `max_size` bytes
// (which must be below SIZE_MAX). `buffer` is used when the file fits it.
[[nodiscard]] std::optional<FileBytes> read_regular_file(const char* path, std::size_t max_size,
                                                         std::span<std::byte> buffer = {});

}  // namespace varnel::files
