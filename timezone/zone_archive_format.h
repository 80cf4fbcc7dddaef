// The fixed sizes of the zone archive's layout (see zone_archive.h).
#pragma once

#include <cstddef>
#include <string_view>

namespace varnel::tz {

inline constexpr std::string_view archive_magic = "VZA2";
inline constexpr std::size_t header_size = 12;  // the magic, the count, the end of the names
inline constexpr std::size_t entry_size = 12;   // name offset, data offset, data size

}  // namespace varnel::tz
