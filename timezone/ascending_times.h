// Checking that a zone file's transition times, big-endian and signed, are
// strictly ascending. Files near the 10 MiB bound hold over a million
// 64-bit times, so on processors with AVX2 four are compared at a time.
#pragma once

#include <cstddef>
#include <span>

namespace varnel::tz {

// `times` holds whole 4-byte (`time_size` 4) or 8-byte times.
[[nodiscard]] bool strictly_ascending(std::span<const std::byte> times, std::size_t time_size);

}  // namespace varnel::tz
