// The process's local zone: chosen from TZ and the system's zone files the
// first time it is asked for, from whichever thread, and kept for the rest of
// the run. No caller waits for another's choice, so a child forked while a
// thread of its parent was choosing chooses for itself.
//
// Zone names are looked up under the directories of zone_directories.txt, in
// their order, then in the archive built into the program; with TZ unset the
// zone is the default file there. See zone_selection.h for the rules.
#pragma once

#include <cstddef>

#include "timezone/zone.h"

namespace varnel::localzone {

// A zone file up to this size, as every zone of the database is, is read
// without allocating; a larger one onto the heap.
inline constexpr std::size_t zone_file_buffer_size = std::size_t{64} * 1024;

[[nodiscard]] const tz::Zone& local_zone();

}  // namespace varnel::localzone
