// The name under which the zone archive holds the file that a TZ value names
// below a zone directory: the path the file system would make of the joined
// "<directory>/<value>". Repeated slashes count as one, a leading slash only
// repeats the directory's own, and a "." component names the directory it
// stands in:
//
//   "Europe/Paris", "/Europe/Paris", "Europe//Paris", "./Europe/./Paris"  ->  "Europe/Paris"
//
// A value that ends in a directory ("Europe/Paris/", "Europe/Paris/.", "/")
// names no file: nothing, as a name longer than the archive holds. A ".."
// component is refused before any lookup (zone_selection.h), so it is never
// resolved here.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "timezone/lifetime_bound.h"

namespace varnel::localzone {

// The name, written to `buffer`, which should hold tz::max_archived_name_size
// characters (zone_archive.h).
[[nodiscard]] std::optional<std::string_view> archive_name(std::string_view tz,
                                                           std::span<char> buffer VARNEL_LIFETIME_BOUND);

}  // namespace varnel::localzone
