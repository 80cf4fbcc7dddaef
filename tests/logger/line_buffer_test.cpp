#include "logger/line_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

}  // namespace
}  // namespace varnel::log
