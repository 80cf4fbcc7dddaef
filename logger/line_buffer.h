// The buffer a line is assembled in. Lines up to its inline capacity, which
// every ordinary line fits, need no allocation; a longer one spills to the
// heap until clear() gives the memory back. Allocation failure is remembered
// rather than thrown, and the line then is not written.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace varnel::log {

class LineBuffer {
 public:
  constexpr LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() = default;  // holds no memory between lines: see clear()

  void append(std::string_view text) {
    if (failed_ || text.size() > capacity_ - size_) {
      append_growing(text);
      return;
    }
    // An empty view may have no data, which memcpy must not be given.
    if (!text.empty()) std::memcpy(data() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void push_back(char c) {
    if (failed_ || size_ == capacity_) {
      append_growing(std::string_view(&c, 1));
      return;
    }
    data()[size_++] = c;
  }

  // Writes up to `max_size` characters in place at the end: `write` is given
  // where they go and returns the end of what it wrote. For text put
  // together piece by piece, such as a line's header, without a copy.
  template <typename Write>
  void append_written(std::size_t max_size, Write write) {
    if (failed_ || (max_size > capacity_ - size_ && !grow(max_size))) return;
    char* out = data() + size_;
    size_ += static_cast<std::size_t>(write(out) - out);
  }

  // Empties the buffer and frees any spilled memory: the owner must call it
  // before the buffer is destroyed.
  void clear();

  [[nodiscard]] std::string_view view() const { return {data(), size_}; }
  [[nodiscard]] std::size_t size() const { return size_; }
  // How long the text may grow before the buffer must.
  [[nodiscard]] std::size_t capacity() const { return capacity_; }
  [[nodiscard]] bool failed() const { return failed_; }

  static constexpr std::size_t inline_capacity = 512;

 private:
  void append_growing(std::string_view text);
  // Room for `more` characters after the text, or failed() set.
  bool grow(std::size_t more);
  [[nodiscard]] const char* data() const { return heap_ != nullptr ? heap_ : inline_.data(); }
  [[nodiscard]] char* data() { return heap_ != nullptr ? heap_ : inline_.data(); }

  std::array<char, inline_capacity> inline_{};
  char* heap_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = inline_capacity;
  bool failed_ = false;
};

}  // namespace varnel::log
