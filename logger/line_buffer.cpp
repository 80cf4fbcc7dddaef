/*
 * Moves a line that outgrows its inline array to the heap; a failure sticks, dropping later
 * appends, until clearing.
 */
#include "logger/line_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace varnel::log {

bool LineBuffer::grow(std::size_t more) {
  if (more > SIZE_MAX - size_) {
    failed_ = true;
    return false;
  }
  const std::size_t needed = size_ + more;
  std::size_t capacity = capacity_;
  while (capacity < needed) {
    if (capacity > SIZE_MAX / 2) {
      failed_ = true;
      return false;
    }
    // 500 characters held and 600 more need 1100, so 512 doubles to 1024, then 2048.
    capacity *= 2;
  }
  void* grown = std::realloc(heap_, capacity);
  if (grown == nullptr) {
    failed_ = true;
    return false;
  }
  // On the first spill realloc gets null and allocates afresh, so the inline text must be copied
  // over.
  if (heap_ == nullptr) std::memcpy(grown, inline_.data(), size_);
  heap_ = static_cast<char*>(grown);
  capacity_ = capacity;
  return true;
}

void LineBuffer::append_growing(std::string_view text) {
  if (failed_ || !grow(text.size())) return;
  std::memcpy(data() + size_, text.data(), text.size());
  size_ += text.size();
}

void LineBuffer::clear() {
  // Most lines never spill; they then call nothing here, not even free(nullptr).
  if (heap_ != nullptr) {
    std::free(heap_);
    heap_ = nullptr;
    // With heap_ null, data() is the inline array again, so the limit must shrink with it.
    capacity_ = inline_capacity;
  }
  size_ = 0;
  failed_ = false;
}

}  // namespace varnel::log
