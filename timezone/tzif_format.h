// The layout of a zone file (TZif, RFC 8536 section 3): its header, which
// every header of a file shares, its local time type records and its
// big-endian times.
//
//   header  offset  0  "TZif"
//                   4  version: 0 (version 1), '2' or '3'
//                   5  15 bytes reserved
//                  20  six 32-bit counts: isutcnt isstdcnt leapcnt timecnt typecnt charcnt
//                  44  the data block those counts size
//   local time type (ttinfo)  0  utoff, a signed 32-bit offset east of UTC
//                             4  isdst, 1 for daylight saving time
//                             5  desigidx, where its name starts
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "timezone/byte_order.h"

namespace varnel::tz::tzif {

inline constexpr std::string_view magic = "TZif";
inline constexpr std::size_t version_at = 4;
inline constexpr std::size_t counts_at = 20;
inline constexpr std::size_t header_size = 44;

// The offsets a type may have (RFC 8536 section 3.2, utoff): more than 25
// hours west of UTC and less than 26 hours east. A file with any other does
// not load: an offset of decades would stamp another century.
inline constexpr std::int32_t min_utc_offset = -89'999;
inline constexpr std::int32_t max_utc_offset = 93'599;

inline constexpr std::size_t type_daylight_at = 4;
inline constexpr std::size_t type_name_at = 5;
inline constexpr std::size_t type_record_size = 6;

// A header's counts, in the order it holds them.
struct Counts {
  std::uint32_t ut_indicators = 0;        // isutcnt
  std::uint32_t standard_indicators = 0;  // isstdcnt
  std::uint32_t leap_seconds = 0;         // leapcnt
  std::uint32_t transitions = 0;          // timecnt
  std::uint32_t types = 0;                // typecnt
  std::uint32_t name_bytes = 0;           // charcnt
};
inline constexpr std::size_t count_count = 6;

// Count `Index` of the six.
template <std::size_t Index>
std::uint32_t read_count(std::span<const std::byte, header_size> header) {
  static_assert(Index < count_count);
  return load<std::endian::big, std::uint32_t>(header.subspan<counts_at + 4 * Index, 4>());
}

inline Counts read_counts(std::span<const std::byte, header_size> header) {
  return {read_count<0>(header), read_count<1>(header), read_count<2>(header),
          read_count<3>(header), read_count<4>(header), read_count<5>(header)};
}

// A signed two's complement time of 4 or 8 bytes, as `bytes` holds.
inline std::int64_t read_time(std::span<const std::byte> bytes) {
  if (bytes.size() == 8) return static_cast<std::int64_t>(load<std::endian::big, std::uint64_t>(bytes.first<8>()));
  return static_cast<std::int32_t>(load<std::endian::big, std::uint32_t>(bytes.first<4>()));
}

// Time `index` of `times`, an array of `TimeSize`-byte times. The index must
// be below times.size() / TimeSize: the loops over a zone file's times bound
// it so, and a bounds check on every read would double their cost.
template <std::size_t TimeSize>
std::int64_t read_time_at(std::span<const std::byte> times, std::size_t index) {
  return read_time(std::span<const std::byte, TimeSize>(times.data() + index * TimeSize, TimeSize));
}

}  // namespace varnel::tz::tzif
