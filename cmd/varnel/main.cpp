// varnel: writes one line to standard error, the local date and time and
// "Hello World", and exits 0. Arguments are ignored; a failed write is not
// reported, except that a broken pipe ends the process by SIGPIPE.
//
// This file wires the program: the process-wide logger writes to descriptor
// 2 with an empty prefix, stamped with the local date and time from the
// real-time clock in the local zone (chosen from TZ on the first line).
#include "localzone/local_zone.h"
#include "logger/logger.h"
#include "logger/realtime_clock.h"

namespace {

// Constant-initialised: nothing runs before main.
constinit varnel::log::Logger standard_logger(
    {.fd = 2, .prefix = {}, .header = {.local_date = true, .local_time = true}},
    {.clock = &varnel::log::realtime_clock, .zone = &varnel::localzone::local_zone});

template <typename... Operands>
varnel::log::WriteResult print_line(const Operands&... operands) {
  return standard_logger.print_line(operands...);
}

}  // namespace

int main() { static_cast<void>(print_line("Hello World")); }
