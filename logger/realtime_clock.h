// The real-time clock, as a logger's TimeSource takes its clock: the
// system's wall-clock time, which a stamp of the present needs.
//
//   Logger logger(settings, {.clock = &realtime_clock, .zone = &local_zone});
#pragma once

#include <ctime>

namespace varnel::log {

inline timespec realtime_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

}  // namespace varnel::log
