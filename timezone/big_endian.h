// Reading the big-endian integers of a zone file from bytes already known to
// be in range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel::tz {

inline std::uint32_t read_be32(std::span<const std::byte, 4> bytes) {
  return (std::to_integer<std::uint32_t>(bytes[0]) << 24) | (std::to_integer<std::uint32_t>(bytes[1]) << 16) |
         (std::to_integer<std::uint32_t>(bytes[2]) << 8) | std::to_integer<std::uint32_t>(bytes[3]);
}

inline std::uint64_t read_be64(std::span<const std::byte, 8> bytes) {
  return (static_cast<std::uint64_t>(read_be32(bytes.first<4>())) << 32) | read_be32(bytes.last<4>());
}

// A signed two's complement time of 4 or 8 bytes, as `bytes` holds.
inline std::int64_t read_be_time(std::span<const std::byte> bytes) {
  if (bytes.size() == 8) return static_cast<std::int64_t>(read_be64(bytes.first<8>()));
  return static_cast<std::int32_t>(read_be32(bytes.first<4>()));
}

}  // namespace varnel::tz
