// Packing zone files into an archive of the layout zone_archive.h reads
// (timezone/zone_archive_format.h);
// used at build time and by tests, never by the program itself.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace varnel::zonearchive {

// An archive of `files` (name to bytes), each distinct content stored once.
[[nodiscard]] std::vector<std::byte> pack_zone_archive(const std::map<std::string, std::vector<std::byte>>& files);

}  // namespace varnel::zonearchive
