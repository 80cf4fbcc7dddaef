// The probe of the rules for shipped code (cmake/musl.cmake). The build
// links it exactly like varnel, with every object of every shipped library
// and a source that includes all of their headers; this file adds what only
// a caller would bring in: an instance of each public template, with every
// kind of argument it takes. Built against musl with no C++ library, so
// code that needs one (operator new, integer to_chars, a guarded static)
// fails this link, and the build, wherever it hides. The probe is never run.
#include <cstdint>
#include <ctime>
#include <string_view>

#include "logger/logger.h"
#include "logger/operand.h"
#include "processlog/process_log.h"
#include "timezone/zone.h"

namespace {

timespec no_clock() { return {}; }
constinit const varnel::tz::Zone utc_zone;
const varnel::tz::Zone& utc() { return utc_zone; }

constinit varnel::log::Logger probe_logger({.fd = -1}, {&no_clock, &utc});

}  // namespace

int main(int argc, char** argv) {
  // Operands of every kind: text as a C string, an array, a view; integers
  // of each width and signedness.
  const char text[] = "text";
  const std::string_view view(argv[0]);
  const auto small = static_cast<std::int8_t>(argc);
  const auto count = static_cast<unsigned>(argc);
  static_cast<void>(probe_logger.print_line(argv[0], text, view, small, static_cast<std::uint8_t>(small),
                                            static_cast<short>(argc), static_cast<unsigned short>(count), argc, count,
                                            static_cast<long>(argc), static_cast<unsigned long>(count),
                                            static_cast<long long>(argc), static_cast<unsigned long long>(count)));
  static_cast<void>(varnel::processlog::print_line(text, view, argc));
  return 0;
}
