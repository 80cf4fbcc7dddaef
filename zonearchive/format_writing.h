// Writing the program's binary formats into a growing vector of bytes: an
// integer in a byte order (timezone/byte_order.h), and a zone file's header
// (timezone/tzif_format.h). For the tools and the tests that make zone files
// and archives; the program itself only reads them.
//
//   append<std::endian::big>(file, std::uint32_t{1});       // 00 00 00 01
//   append_tzif_time(file, -1, 4);                          // ff ff ff ff
//   append_tzif_header(file, std::byte{'2'}, {.types = 1, .name_bytes = 4});
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "timezone/byte_order.h"
#include "timezone/tzif_format.h"

namespace varnel::zonearchive {

// Byte by byte, which g++ 14 does not take for an overflow as it does a
// store into a vector just grown (-Wstringop-overflow, a false alarm).
template <std::endian Order, std::unsigned_integral T>
void append(std::vector<std::byte>& out, T value) {
  std::array<std::byte, sizeof(T)> bytes{};
  tz::store<Order>(std::span(bytes), value);
  for (const std::byte byte : bytes) out.push_back(byte);
}

// A zone file's time, signed, in `time_size` bytes: 4 in a version 1
// block, 8 in later ones (what tz::tzif::read_time reads).
inline void append_tzif_time(std::vector<std::byte>& out, std::int64_t time, std::size_t time_size) {
  if (time_size == 8) {
    append<std::endian::big>(out, static_cast<std::uint64_t>(time));
  } else {
    append<std::endian::big>(out, static_cast<std::uint32_t>(time));
  }
}

inline void append_tzif_header(std::vector<std::byte>& out, std::byte version, const tz::tzif::Counts& counts) {
  const std::size_t start = out.size();
  out.resize(start + tz::tzif::header_size);  // the reserved bytes zero
  const auto header = std::span(out).subspan(start);
  for (std::size_t i = 0; i < tz::tzif::magic.size(); ++i) header[i] = static_cast<std::byte>(tz::tzif::magic[i]);
  header[tz::tzif::version_at] = version;
  std::size_t at = tz::tzif::counts_at;
  for (const std::uint32_t count : {counts.ut_indicators, counts.standard_indicators, counts.leap_seconds,
                                    counts.transitions, counts.types, counts.name_bytes}) {
    tz::store<std::endian::big>(header.subspan(at).first<4>(), count);
    at += 4;
  }
}

}  // namespace varnel::zonearchive
