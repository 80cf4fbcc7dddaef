// The bytes of a text, as a vector that owns them: archive entries and file
// contents written in the tests as strings; and bytes read, as text.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace varnel::test {

inline std::vector<std::byte> bytes_of(std::string_view text) {
  const auto bytes = std::as_bytes(std::span(text));
  return {bytes.begin(), bytes.end()};
}

inline std::string_view text_of(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace varnel::test
