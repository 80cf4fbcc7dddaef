#include "logger/line_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/build_conditions.h"

namespace varnel::log {
namespace {

// Whether the buffer's text lies inside the buffer object itself, not on
// the heap.
bool held_inline(const LineBuffer& buffer) {
  const char* text = buffer.view().data();
  const auto* begin = reinterpret_cast<const char*>(&buffer);
  return std::greater_equal<>()(text, begin) && std::less<>()(text, begin + sizeof buffer);
}

// Every line of up to 512 bytes is assembled without allocating; one byte
// more moves it to the heap, whole, until the buffer is cleared.
TEST(LineBuffer, HoldsUpTo512BytesInPlace) {
  LineBuffer buffer;
  const std::string full(512, 'a');
  buffer.append(full.substr(0, 500));
  buffer.append(full.substr(500));
  EXPECT_TRUE(held_inline(buffer));
  EXPECT_EQ(buffer.view(), full);
  buffer.push_back('b');
  EXPECT_FALSE(held_inline(buffer));
  EXPECT_EQ(buffer.view(), full + "b");
  buffer.clear();
  EXPECT_TRUE(held_inline(buffer));
  EXPECT_EQ(buffer.size(), 0U);
  buffer.append("next");
  EXPECT_EQ(buffer.view(), "next");
  buffer.clear();
}

// Text written in place keeps only what was written, and takes the buffer
// to the heap when the room it asks for is not there, even if what it then
// writes would have fitted.
TEST(LineBuffer, WritesInPlaceWithinTheRoomAskedFor) {
  LineBuffer buffer;
  const std::string start(500, 'a');
  buffer.append(start);
  const auto write_three = [](char* out) {
    for (const char c : {'x', 'y', 'z'}) *out++ = c;
    return out;
  };
  buffer.append_written(12, write_three);
  EXPECT_TRUE(held_inline(buffer));
  EXPECT_EQ(buffer.view(), start + "xyz");
  buffer.append_written(10, write_three);
  EXPECT_FALSE(held_inline(buffer));
  EXPECT_EQ(buffer.view(), start + "xyzxyz");
  buffer.clear();
}

// Every way of adding text, at every edge of the room left: inside the
// buffer's own array and after it has grown onto the heap. The text is
// checked whole, so that a character let in past the room, which would land
// on the buffer's own fields or past the heap block (where AddressSanitizer
// sees it), shows.
TEST(LineBuffer, AddsTextAtEveryEdgeOfItsRoom) {
  enum class Way { append, push_back, append_written };
  const auto add = [](LineBuffer& buffer, Way way, const std::string& text) {
    switch (way) {
      case Way::append:
        buffer.append(text);
        break;
      case Way::push_back:
        for (const char c : text) buffer.push_back(c);
        break;
      case Way::append_written:
        buffer.append_written(text.size(), [&text](char* out) { return std::copy(text.begin(), text.end(), out); });
        break;
    }
  };
  for (const Way way : {Way::append, Way::push_back, Way::append_written}) {
    // Where the buffer starts: its own array half full, or the heap after a
    // first growth.
    for (const std::size_t start : {std::size_t{256}, LineBuffer::inline_capacity + 100}) {
      // Text that leaves a character of room, fills it exactly, passes it by
      // one, and needs more than one growth.
      for (const std::ptrdiff_t beyond_room : {-1, 0, 1, 2000}) {
        SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", from " << start << ", " << beyond_room
                                        << " past the room");
        LineBuffer buffer;
        std::string expected(start, 's');
        buffer.append(expected);
        const std::size_t capacity = buffer.capacity();
        const auto size = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(capacity - start) + beyond_room);
        const std::string text(size, 't');
        add(buffer, way, text);
        expected += text;
        EXPECT_FALSE(buffer.failed());
        EXPECT_EQ(buffer.view(), expected);
        EXPECT_GE(buffer.capacity(), buffer.size());
        EXPECT_EQ(buffer.capacity() == capacity, beyond_room <= 0);
        EXPECT_EQ(held_inline(buffer), expected.size() <= LineBuffer::inline_capacity);
        buffer.clear();
      }
    }
  }
}

// Room that cannot be had, because the size it would take passes SIZE_MAX,
// because doubling the capacity would, or because no memory is left, fails
// the line: nothing is written, what is added after is dropped, and clear()
// makes the buffer whole again.
TEST(LineBuffer, GrowthThatCannotHappenFailsTheLine) {
  for (const std::size_t more : {SIZE_MAX, SIZE_MAX - 9, SIZE_MAX / 2 + 1, SIZE_MAX / 4}) {
    SCOPED_TRACE(more);
    // A sanitizer's allocator stops the program at so large a request.
    if (more == SIZE_MAX / 4 && test::sanitized()) continue;
    LineBuffer buffer;
    buffer.append("0123456789");
    bool written = false;
    buffer.append_written(more, [&written](char* out) {
      written = true;
      return out;
    });
    EXPECT_FALSE(written);
    EXPECT_TRUE(buffer.failed());
    EXPECT_EQ(buffer.view(), "0123456789");
    buffer.append("dropped");
    buffer.push_back('x');
    EXPECT_EQ(buffer.view(), "0123456789");
    buffer.clear();
    EXPECT_FALSE(buffer.failed());
    buffer.append("again");
    EXPECT_EQ(buffer.view(), "again");
    buffer.clear();
  }
}

}  // namespace
}  // namespace varnel::log
