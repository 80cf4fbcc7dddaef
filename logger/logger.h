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
// A forked child may log unless, at the fork, another thread of its parent
// was inside a call of this logger (between taking and releasing its lock):
// the lock that thread held stays taken in the child for ever, and the
// child would wait on it. So a process that logs from one thread, or forks
// from the only thread that logs, may log in its children; one whose other
// threads log should log in a child only after exec, as fork(2) allows such
// a child only async-signal-safe calls anyway. Choosing the local zone
// (localzone/local_zone.h) never holds a child up.
//
// A logger can be constant-initialised, so a process-wide one needs no
// start-up code. Where its time comes from is the caller's choice: the
// clock, and the zone that makes the stamp local.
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
#include "timezone/zone.h"

namespace varnel::log {

// The outcome of writing a line: 0, or the system error that stopped it.
struct WriteResult {
  int error = 0;
  [[nodiscard]] constexpr bool ok() const { return error == 0; }
};

enum class OnBrokenPipe : std::uint8_t {
  end_process,  // end the process by SIGPIPE, as a pipeline expects
  // Return EPIPE like any other error, whatever SIGPIPE's disposition: the
  // signal is blocked in the writing thread for the write, and the one the
  // broken pipe raises there is taken off again.
  report,
};

struct LoggerSettings {
  int fd = 2;
  std::string_view prefix{};
  HeaderFields header{};
  OnBrokenPipe on_broken_pipe = OnBrokenPipe::end_process;
};

// Where a stamp's time comes from, given by the logger's owner: a program
// passes the real-time clock and its local zone, a test fixed ones. The
// logger keeps only the clock's whole seconds: the fraction is dropped,
// never rounded, so 23:59:59.999 stays 23:59:59 of that day. The zone is
// asked for only when a line is stamped, so it may be chosen on first use.
struct TimeSource {
  timespec (*clock)();
  const tz::Zone& (*zone)();
};

class Logger {
 public:
  constexpr Logger(const LoggerSettings& settings, TimeSource time) : settings_(settings), time_(time) {}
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
  TimeSource time_;
  Mutex mutex_;
  LineBuffer line_;  // used only under mutex_, and left empty between lines
};

}  // namespace varnel::log
