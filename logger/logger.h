// The line logger: each call writes one whole line, a prefix, a stamp of the
// local date and time and the operands joined by single spaces, to a
// descriptor in one write request.
//
//   print_line("Hello World")  writes  "2026/12/22 14:05:09 Hello World\n"
//
// A newline ends the line only when the message is empty or does not already
// end with one. The clock is read before the lock is taken, so a caller that
// waits keeps the time of its own call; the lock covers assembling and
// writing, so lines from several threads never interleave.
//
// The process-wide logger writes to standard error with an empty prefix and
// needs no start-up code: it is constant-initialised.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <span>
#include <string_view>

#include "logger/header.h"
#include "logger/line_buffer.h"
#include "logger/operand.h"
#include "sync/mutex.h"
#include "timezone/local_zone.h"
#include "timezone/zone.h"

namespace varnel::log {

// The outcome of writing a line: 0, or the system error that stopped it.
struct WriteResult {
  int error = 0;
  [[nodiscard]] constexpr bool ok() const { return error == 0; }
};

enum class OnBrokenPipe : std::uint8_t {
  end_process,  // end the process by SIGPIPE, as a pipeline expects
  report,       // return EPIPE like any other error
};

// The real-time clock. The logger keeps only its whole seconds: the fraction
// is dropped, never rounded, so 23:59:59.999 stays 23:59:59 of that day.
timespec realtime_clock();

struct LoggerSettings {
  int fd = 2;
  std::string_view prefix;
  HeaderFields header;
  OnBrokenPipe on_broken_pipe = OnBrokenPipe::end_process;
  timespec (*clock)() = &realtime_clock;
  const tz::Zone& (*zone)() = &tz::local_zone;
};

class Logger {
 public:
  explicit constexpr Logger(const LoggerSettings& settings) : settings_(settings) {}
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;
  ~Logger() = default;

  template <typename... Operands>
  WriteResult print_line(const Operands&... operands) {
    const std::array<Operand, sizeof...(Operands)> list{operands...};
    return print_operands(list);
  }

  WriteResult print_operands(std::span<const Operand> operands);

 private:
  LoggerSettings settings_;
  Mutex mutex_;
  LineBuffer line_;  // used only under mutex_, and left empty between lines
};

// The process-wide logger: standard error, empty prefix, local date and time.
Logger& standard_logger();

template <typename... Operands>
WriteResult print_line(const Operands&... operands) {
  return standard_logger().print_line(operands...);
}

}  // namespace varnel::log
