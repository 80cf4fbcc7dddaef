// The fixed sizes of the zone archive's layout (see zone_archive.h).
#pragma once

#include <cstddef>
#include <string_view>

namespace varnel::tz {

inline constexpr std::string_view archive_magic = "VZA1";
inline constexpr std::size_t header_size = 8;
inline constexpr std::size_t entry_size = 16;

}  // namespace varnel::tz
