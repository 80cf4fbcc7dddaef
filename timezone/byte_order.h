// The fixed-size integers of the program's binary formats, read from and
// written to bytes in a given byte order: zone files are big-endian (RFC
// 8536), the zone archive little-endian (zone_archive_format.h).
//
//   load<std::endian::big, std::uint32_t>(bytes)     {0x00, 0x00, 0x01, 0x02} -> 258
//   store<std::endian::little>(bytes, std::uint32_t{258})  -> {0x02, 0x01, 0x00, 0x00}
//
// The spans have the integer's size, so a caller has checked that the bytes
// are there; the compilers make each one load or store and at most one
// byte swap.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace varnel::tz {

template <std::unsigned_integral T>
constexpr T byte_swapped(T value) {
  if constexpr (sizeof(T) == 1) {
    return value;
  } else if constexpr (sizeof(T) == 2) {
    return __builtin_bswap16(value);
  } else if constexpr (sizeof(T) == 4) {
    return __builtin_bswap32(value);
  } else {
    static_assert(sizeof(T) == 8, "integers of 1, 2, 4 or 8 bytes");
    return __builtin_bswap64(value);
  }
}

template <std::endian Order, std::unsigned_integral T>
T load(std::span<const std::byte, sizeof(T)> bytes) {
  T value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return Order == std::endian::native ? value : byte_swapped(value);
}

template <std::endian Order, std::unsigned_integral T>
void store(std::span<std::byte, sizeof(T)> bytes, T value) {
  const T ordered = Order == std::endian::native ? value : byte_swapped(value);
  std::memcpy(bytes.data(), &ordered, sizeof ordered);
}

}  // namespace varnel::tz
