// The bytes of a text, as a vector that owns them: archive entries and file
// contents written in the tests as strings.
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

}  // namespace varnel::test
