// The real-time clock as a logger's TimeSource wants it, for the tests and
// benchmarks that stamp the present; the program wires its own in main.
#pragma once

#include <ctime>

namespace varnel::test {

inline timespec realtime_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

}  // namespace varnel::test
