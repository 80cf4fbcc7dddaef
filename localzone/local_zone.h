// The process's local zone: chosen from TZ and the system's zone files the
// first time it is asked for, from whichever thread, and kept for the rest of
// the run. No caller waits for another's choice, so a child forked while a
// thread of its parent was choosing chooses for itself.
//
// Zone names are looked up under the directories of zone_directories.h, in
// their order, then in the archive built into the program; with TZ unset the
// zone is the default file there. See zone_selection.h for the rules.
#pragma once

#include "timezone/zone.h"

namespace varnel::localzone {

[[nodiscard]] const tz::Zone& local_zone();

}  // namespace varnel::localzone
