// Checking that a zone file's transition times, big-endian and signed, are
// strictly ascending, as the binary search over them needs.
#pragma once

#include <cstddef>
#include <span>

namespace varnel::tz {

// `times` holds whole 4-byte (`time_size` 4) or 8-byte times.
[[nodiscard]] bool strictly_ascending(std::span<const std::byte> times, std::size_t time_size);

}  // namespace varnel::tz
