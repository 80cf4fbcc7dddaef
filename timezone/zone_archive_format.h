// The zone archive's layout (zone_archive.h), named once for its reader and
// its writer. Every integer is a little-endian u32.
//
//   header  "VZA2"  count  names_end
//   entry   name_offset  data_offset  data_size      (count of them, after the header)
#pragma once

#include <cstddef>
#include <string_view>

namespace varnel::tz::zone_archive_layout {

inline constexpr std::string_view magic = "VZA2";
inline constexpr std::size_t count_at = 4;      // in the header: the number of entries
inline constexpr std::size_t names_end_at = 8;  // in the header: where the last name ends
inline constexpr std::size_t header_size = 12;

inline constexpr std::size_t name_offset_at = 0;  // in an entry: where its name starts
inline constexpr std::size_t data_offset_at = 4;  // where its zone file starts
inline constexpr std::size_t data_size_at = 8;    // and its size
inline constexpr std::size_t entry_size = 12;

}  // namespace varnel::tz::zone_archive_layout
