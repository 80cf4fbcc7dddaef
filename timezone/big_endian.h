// Reading the big-endian integers of a zone file from bytes already known to
// be in range.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace varnel::tz {

inline std::uint32_t read_be32(std::span<const std::byte, 4> bytes) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return std::endian::native == std::endian::big ? value : __builtin_bswap32(value);
}

inline std::uint64_t read_be64(std::span<const std::byte, 8> bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return std::endian::native == std::endian::big ? value : __builtin_bswap64(value);
}

// A signed two's complement time of 4 or 8 bytes, as `bytes` holds.
inline std::int64_t read_be_time(std::span<const std::byte> bytes) {
  if (bytes.size() == 8) return static_cast<std::int64_t>(read_be64(bytes.first<8>()));
  return static_cast<std::int32_t>(read_be32(bytes.first<4>()));
}

// Time `index` of `times`, an array of `TimeSize`-byte times. The index must
// be below times.size() / TimeSize: the loops over a zone file's times bound
// it so, and a bounds check on every read would double their cost.
template <std::size_t TimeSize>
std::int64_t read_be_time_at(std::span<const std::byte> times, std::size_t index) {
  return read_be_time(std::span<const std::byte, TimeSize>(times.data() + index * TimeSize, TimeSize));
}

}  // namespace varnel::tz
