// The buffer a line is assembled in. Lines up to its inline capacity, which
// every ordinary line fits, need no allocation; a longer one spills to the
// heap until clear() gives the memory back. Allocation failure is remembered
// rather than thrown, and the line then is not written.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace varnel::log {

class LineBuffer {
 public:
  constexpr LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() = default;  // holds no memory between lines: see clear()

  void append(std::string_view text);
  void push_back(char c) { append(std::string_view(&c, 1)); }

  // Empties the buffer and frees any spilled memory: the owner must call it
  // before the buffer is destroyed.
  void clear();

  [[nodiscard]] std::string_view view() const { return {data(), size_}; }
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool failed() const { return failed_; }

  static constexpr std::size_t inline_capacity = 512;

 private:
  bool reserve(std::size_t needed);
  [[nodiscard]] const char* data() const { return heap_ != nullptr ? heap_ : inline_.data(); }

  std::array<char, inline_capacity> inline_{};
  char* heap_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = inline_capacity;
  bool failed_ = false;
};

}  // namespace varnel::log
