// The process-wide line logger: one for the whole program, set up before
// main runs and never changed, writing to standard error with no prefix,
// each line stamped with the local date and time to the second from the
// real-time clock, in the local zone (localzone/local_zone.h) chosen at the
// first line. A program that links this library logs through it with one
// call:
//
//   processlog::print_line("Hello World")   writes "2026/12/22 14:05:09 Hello World\n" to descriptor 2
//
// A broken pipe on standard error ends the process by SIGPIPE, as a
// pipeline expects (logger/logger.h).
#pragma once

#include "logger/logger.h"

namespace varnel::processlog {

// Constant-initialised: no code runs at start to set it up.
extern constinit log::Logger process_logger;

template <typename... Operands>
log::WriteResult print_line(const Operands&... operands) {
  return process_logger.print_line(operands...);
}

}  // namespace varnel::processlog
