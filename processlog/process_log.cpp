/*
 * Defines the single logger whose lock and line buffer all callers of print_line share.
 */
#include "processlog/process_log.h"

#include "localzone/local_zone.h"
#include "logger/realtime_clock.h"

namespace varnel::processlog {

// Stores only the addresses of the clock and zone functions, which keeps constinit satisfied; each
// printed line calls both.
constinit log::Logger process_logger({.fd = 2, .prefix = {}, .header = {.local_date = true, .local_time = true}},
                                     {.clock = &log::realtime_clock, .zone = &localzone::local_zone});

}  // namespace varnel::processlog
