// The built program, run as a user or a pipeline would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/pipe.h"
#include "tests/support/traced_run.h"

namespace varnel {
namespace {

using test::ChildResult;
using test::Pipe;
using test::run_child;

const std::string binary = VARNEL_BINARY;
// The emulator that runs the target's programs in a cross build (its words
// separated by spaces), else empty.
const std::string emulator = VARNEL_EMULATOR;

std::vector<std::string> command(const std::vector<std::string>& args = {}, const std::string& program = binary) {
  return test::emulated_command(emulator, program, args);
}

std::vector<std::string> with_tz(const std::optional<std::string>& tz) {
  std::vector<std::string> env{"PATH=/usr/bin:/bin"};
  if (tz) env.push_back("TZ=" + *tz);
  return env;
}

// varnel under strace; nothing when strace is missing, when an emulator
// would stand between them (strace would see the emulator's calls), or when
// faults are to be injected into a sanitizer build (its runtime's own calls
// would meet them first).
std::optional<test::TracedRun> run_traced(const std::optional<std::string>& tz,
                                          const std::vector<std::string>& strace_options,
                                          const std::function<void()>& prepare) {
  if (!emulator.empty() || (VARNEL_SANITIZED && !strace_options.empty())) return std::nullopt;
  return test::run_traced({binary}, with_tz(tz), strace_options, prepare);
}
constexpr const char* not_traced = "no strace, an emulator between strace and varnel, or a sanitizer build";

// "YYYY/MM/DD HH:MM:SS Hello World\n" for `t` in the zone `tz` (the test
// process's own conversion).
std::string expected_line(time_t t, const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
  tm local{};
  localtime_r(&t, &local);
  unsetenv("TZ");
  tzset();
  char text[64];
  strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S Hello World\n", &local);
  return text;
}

// The clock the program reads. time() may come from a coarser clock that
// lags it by a tick, which at a second boundary would put the program's
// second after the test's "after".
time_t realtime_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

struct ProcessRun {
  ChildResult result;
  std::string err;
  std::string out;
  time_t before = 0;
  time_t after = 0;
};

ProcessRun run_captured(const std::vector<std::string>& args, const std::optional<std::string>& tz) {
  Pipe err, out;
  ProcessRun run;
  run.before = realtime_now();
  run.result = run_child(command(args), with_tz(tz), [&] {
    dup2(out.write_end(), 1);
    dup2(err.write_end(), 2);
  });
  run.after = realtime_now();
  err.close_write_end();
  out.close_write_end();
  run.err = err.read_all();
  run.out = out.read_all();
  return run;
}

// The line matches the stamp of some second between the start and end of the
// run, in `tz`.
void expect_greeting(const ProcessRun& run, const char* tz) {
  ASSERT_TRUE(run.result.exited);
  EXPECT_EQ(run.result.exit_status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.size(), 32U) << run.err;
  bool matched = false;
  for (time_t t = run.before; t <= run.after && !matched; ++t) matched = run.err == expected_line(t, tz);
  EXPECT_TRUE(matched) << run.err << " is not the time in " << tz;
}

TEST(Process, WritesOneStampedLineWhateverTheArguments) {
  const std::vector<std::vector<std::string>> argument_lists = {
      {},
      {"--help"},
      {"--version", "-h", "-"},
      {"", "two words", "new\nline", "\xff\xfe", "%s%n"},
      std::vector<std::string>(1000, "many"),
  };
  for (const auto& args : argument_lists) {
    SCOPED_TRACE(testing::Message() << args.size() << " arguments");
    expect_greeting(run_captured(args, "UTC"), "UTC0");
  }
}

TEST(Process, StampsTheZoneThatTzNames) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/America/New_York")) GTEST_SKIP() << "no zone database";
  for (const char* zone : {"America/New_York", "Asia/Kolkata", "Australia/Lord_Howe"}) {
    SCOPED_TRACE(zone);
    expect_greeting(run_captured({}, zone), (std::string("/usr/share/zoneinfo/") + zone).c_str());
  }
  // Not names of files under the zone directories: UTC.
  for (const char* value : {"", "UTC", "America/New_Yrok", ":America/New_York", "EST5EDT,M3.2.0,M11.1.0",
                            "/usr/share/zoneinfo/America/New_York", "../zoneinfo/America/New_York"}) {
    SCOPED_TRACE(value);
    expect_greeting(run_captured({}, value), "UTC0");
  }
}

TEST(Process, LeavesStandardInputUnread) {
  Pipe in, err;
  const std::string input = "please do not read me\n";
  ASSERT_EQ(write(in.write_end(), input.data(), input.size()), static_cast<ssize_t>(input.size()));
  in.close_write_end();
  const auto result = run_child(command(), with_tz("UTC"), [&] {
    dup2(in.read_end(), 0);
    dup2(err.write_end(), 2);
  });
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(in.read_all(), input);
}

TEST(Process, OtherWriteFailuresStillExitZero) {
  const auto closed = run_child(command(), with_tz("UTC"), [] { close(2); });
  ASSERT_TRUE(closed.exited);
  EXPECT_EQ(closed.exit_status, 0);

  // With descriptor 2 closed the zone file is opened as 2; it must be closed
  // again rather than written to. /etc/localtime is what TZ unset reads.
  const auto closed_unset = run_child(command(), with_tz(std::nullopt), [] { close(2); });
  ASSERT_TRUE(closed_unset.exited);
  EXPECT_EQ(closed_unset.exit_status, 0);

  const auto full = run_child(command(), with_tz("UTC"), [] {
    const int fd = open("/dev/full", O_WRONLY);
    dup2(fd, 2);
  });
  ASSERT_TRUE(full.exited);
  EXPECT_EQ(full.exit_status, 0);
}

TEST(Process, BrokenPipeEndsTheProcessBySigpipe) {
  enum class Parent { default_action, ignored, blocked, ignored_and_blocked };
  for (const Parent parent : {Parent::default_action, Parent::ignored, Parent::blocked, Parent::ignored_and_blocked}) {
    SCOPED_TRACE(static_cast<int>(parent));
    Pipe err;
    err.close_read_end();
    const auto result = run_child(command(), with_tz("UTC"), [&] {
      dup2(err.write_end(), 2);
      if (parent == Parent::ignored || parent == Parent::ignored_and_blocked) signal(SIGPIPE, SIG_IGN);
      if (parent == Parent::blocked || parent == Parent::ignored_and_blocked) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        sigprocmask(SIG_BLOCK, &set, nullptr);
      }
    });
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.signal, SIGPIPE);
  }
}

// A zone file that fits the program's buffer, as every zone of the database
// does, is read without allocating: from the file's opening to the line's
// write the run makes exactly these calls (the C library's own F_SETFD after
// an open that asked for O_CLOEXEC aside; what follows the write is the
// runtime's ending, which a sanitizer build extends).
TEST(Process, ReadsTheZoneFileWithoutAllocating) {
  const std::vector<std::string> expected = {"open", "fstat", "read", "close", "write"};
  for (const auto& [tz, path] : {std::pair<std::optional<std::string>, std::string>{std::nullopt, "/etc/localtime"},
                                 {"America/New_York", "/usr/share/zoneinfo/America/New_York"}}) {
    SCOPED_TRACE(path);
    if (!std::filesystem::is_regular_file(path)) continue;
    const auto run = run_traced(tz, {}, [] {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
    });
    if (!run) GTEST_SKIP() << not_traced;
    ASSERT_TRUE(run->result.exited);
    std::vector<std::string> names;
    bool opened = false;
    for (const std::string& call : run->calls) {
      opened = opened || call.find("\"" + path + "\"") != std::string::npos;
      std::string name(test::call_name(call));
      if (!opened || (name == "fcntl" && call.find("F_SETFD") != std::string::npos)) continue;
      if (name == "openat") name = "open";
      if (name == "newfstatat") name = "fstat";
      names.push_back(name);
      if (call.starts_with("write(2,")) break;
    }
    EXPECT_EQ(names, expected);
  }
}

// The musl build has no _FORTIFY_SOURCE; libc++'s checked mode stands in,
// with the program's own handler, since no C++ library is linked.
TEST(Process, CheckedModeStopsAnOutOfBoundsRead) {
#ifndef VARNEL_CHECKED_MODE_PROBE
  GTEST_SKIP() << "varnel is built against the system's C library, without libc++'s checked mode";
#else
  const std::string lead = "varnel: standard library check failed: ";
  // The line is at most 256 bytes: a longer message is cut to fit.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, lead + "span<T>[] index out of bounds\n"},
      {{"long"}, lead + std::string(256 - lead.size() - 1, 'x') + "\n"},
      {{"none"}, lead + "(no message)\n"},
  };
  for (const auto& [args, message] : cases) {
    Pipe err;
    const auto result = run_child(command(args, VARNEL_CHECKED_MODE_PROBE), {}, [&] { dup2(err.write_end(), 2); });
    err.close_write_end();
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.signal, SIGABRT);
    const std::string written = err.read_all();
    // An emulator may add a line of its own about the signal.
    EXPECT_EQ(emulator.empty() ? written : written.substr(0, message.size()), message) << written;
  }
#endif
}

// Standard error as a pipe that is full and non-blocking when the program
// starts: the program must wait until a reader, starting late, drains it.
class FullNonBlockingPipe {
 public:
  FullNonBlockingPipe() {
    EXPECT_EQ(fcntl(pipe_.write_end(), F_SETFL, fcntl(pipe_.write_end(), F_GETFL) | O_NONBLOCK), 0);
    const std::string chunk(4096, 'f');
    for (;;) {
      const ssize_t wrote = write(pipe_.write_end(), chunk.data(), chunk.size());
      if (wrote < 0) break;
      filler_.append(chunk, 0, static_cast<std::size_t>(wrote));
    }
    EXPECT_EQ(errno, EAGAIN);
  }
  FullNonBlockingPipe(const FullNonBlockingPipe&) = delete;
  FullNonBlockingPipe& operator=(const FullNonBlockingPipe&) = delete;
  ~FullNonBlockingPipe() {
    if (drainer_.joinable()) finish();
  }

  [[nodiscard]] int write_end() const { return pipe_.write_end(); }

  // Reads everything, from `delay` on: long enough for the program to meet
  // the full pipe first.
  void drain_after(std::chrono::milliseconds delay) {
    drainer_ = std::thread([this, delay] {
      std::this_thread::sleep_for(delay);
      char buffer[4096];
      for (;;) {
        const ssize_t got = read(pipe_.read_end(), buffer, sizeof buffer);
        if (got <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(got));
      }
    });
  }

  // What arrived after the filler, once the program is gone.
  std::string finish() {
    pipe_.close_write_end();
    drainer_.join();
    EXPECT_EQ(received_.substr(0, filler_.size()), filler_);
    return received_.size() >= filler_.size() ? received_.substr(filler_.size()) : std::string();
  }

 private:
  Pipe pipe_;
  std::string filler_;
  std::string received_;
  std::thread drainer_;
};

TEST(Process, WaitsOnAFullNonBlockingPipeAndWritesTheWholeLineAfterIt) {
  FullNonBlockingPipe err;
  err.drain_after(std::chrono::milliseconds(300));
  const auto result = run_child(command(), with_tz("UTC"), [&] { dup2(err.write_end(), 2); });
  const std::string line = err.finish();
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(line.size(), 32U);
  EXPECT_TRUE(line.ends_with(" Hello World\n")) << line;
}

// Faults injected into the program's system calls (strace -e inject=...).

std::size_t calls_named(const test::TracedRun& run, std::string_view name) {
  return static_cast<std::size_t>(std::count_if(
      run.calls.begin(), run.calls.end(), [&](const std::string& call) { return test::call_name(call) == name; }));
}

// The write loop under faults injected into its write and its wait. A
// plain pipe takes the line at once; a full non-blocking one makes it wait
// until a reader drains the pipe, from 500 ms on.
TEST(Process, WriteLoopUnderInjectedFaults) {
  struct Case {
    const char* injection;
    bool full_pipe;
    bool line_written;
    const char* call;
    std::size_t calls;
  };
  const Case cases[] = {
      // Three writes interrupted, then the line.
      {"inject=write:error=EINTR:when=1..3", false, true, "write", 4},
      // A write that takes nothing and reports no error would be retried
      // forever: the line is given up after it, with the exit status still 0.
      {"inject=write:retval=0:when=1..5", false, false, "write", 1},
      // Two waits interrupted, then the wait for the reader.
      {"inject=poll:error=EINTR:when=1..2", true, true, "poll", 3},
      // A wait that fails for any reason but a signal ends the line, as any
      // other write failure does.
      {"inject=poll:error=ENOMEM:when=1", true, false, "poll", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.injection);
    std::optional<test::TracedRun> run;
    std::string line;
    if (c.full_pipe) {
      FullNonBlockingPipe err;
      err.drain_after(std::chrono::milliseconds(500));
      run = run_traced("UTC", {"-e", c.injection}, [&] { dup2(err.write_end(), 2); });
      line = err.finish();
    } else {
      Pipe err;
      run = run_traced("UTC", {"-e", c.injection}, [&] { dup2(err.write_end(), 2); });
      err.close_write_end();
      line = err.read_all();
    }
    if (!run) GTEST_SKIP() << not_traced;
    ASSERT_TRUE(run->result.exited);
    EXPECT_EQ(run->result.exit_status, 0);
    if (c.line_written) {
      EXPECT_EQ(line.size(), 32U);
      EXPECT_TRUE(line.ends_with(" Hello World\n")) << line;
    } else {
      EXPECT_EQ(line, "");
    }
    EXPECT_EQ(calls_named(*run, c.call), c.calls);
  }
}

TEST(Process, RetriesAZoneFileReadInterruptedBySignals) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/America/New_York")) GTEST_SKIP() << "no zone database";
  Pipe err;
  ProcessRun run;
  run.before = realtime_now();
  const auto traced =
      run_traced("America/New_York", {"-e", "inject=read:error=EINTR:when=1"}, [&] { dup2(err.write_end(), 2); });
  run.after = realtime_now();
  if (!traced) GTEST_SKIP() << not_traced;
  err.close_write_end();
  run.result = traced->result;
  run.err = err.read_all();
  expect_greeting(run, "/usr/share/zoneinfo/America/New_York");
  EXPECT_EQ(calls_named(*traced, "read"), 2U);
}

// When SIGPIPE cannot end the process it still ends, with status 2, after
// trying in order. Here SIGPIPE is ignored from the start, so the failed
// write brings none, and strace keeps both raises from reaching the kernel.
TEST(Process, ExitsWithStatusTwoWhenSigpipeCannotEndIt) {
  Pipe err;
  err.close_read_end();
  const auto run = run_traced("UTC", {"-e", "inject=tkill,tgkill:retval=0"}, [&] {
    dup2(err.write_end(), 2);
    signal(SIGPIPE, SIG_IGN);
  });
  if (!run) GTEST_SKIP() << not_traced;
  ASSERT_TRUE(run->result.exited);
  EXPECT_EQ(run->result.exit_status, 2);
  std::vector<std::string> steps;
  for (const std::string& call : run->calls) {
    const std::string_view name = test::call_name(call);
    if (call.find("SIGPIPE") == std::string::npos && call.find("[PIPE]") == std::string::npos) continue;
    if (name == "rt_sigprocmask" && call.find("SIG_UNBLOCK") != std::string::npos) steps.emplace_back("unblock");
    if (name == "tkill" || name == "tgkill") steps.emplace_back("raise");
    if (name == "rt_sigaction" && call.find("SIG_DFL") != std::string::npos) steps.emplace_back("default action");
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"unblock", "raise", "default action", "raise"}));
  EXPECT_TRUE(run->calls.back().starts_with("exit_group(2)")) << run->calls.back();
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// With the zone directories hidden (a private mount namespace with empty
// directories over them), names still resolve from the archive built into
// the program. Skipped where namespaces are not available.
TEST(Process, ZonesFromTheBuiltInArchiveWhenTheDatabaseIsHidden) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Paris")) GTEST_SKIP() << "no zone database was packed";
  constexpr int no_namespace = 77;
  const auto hide_zone_directories = [] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      _exit(no_namespace);
    }
    for (const char* dir : {"/usr/share/zoneinfo", "/usr/share/lib/zoneinfo", "/usr/lib/locale/TZ"}) {
      if (std::filesystem::is_directory(dir) && mount("none", dir, "tmpfs", MS_RDONLY, nullptr) != 0) {
        _exit(no_namespace);
      }
    }
  };
  for (const auto& [tz, expected_zone] :
       {std::pair{"Europe/Paris", "/usr/share/zoneinfo/Europe/Paris"},
        std::pair{"Asia/Kolkata", "/usr/share/zoneinfo/Asia/Kolkata"}, std::pair{"Nowhere/Land", "UTC0"}}) {
    SCOPED_TRACE(tz);
    Pipe err;
    ProcessRun run;
    run.before = realtime_now();
    run.result = run_child(command(), with_tz(tz), [&] {
      hide_zone_directories();
      if (std::filesystem::exists("/usr/share/zoneinfo/Europe/Paris")) _exit(no_namespace);
      dup2(err.write_end(), 2);
    });
    run.after = realtime_now();
    if (run.result.exited && run.result.exit_status == no_namespace) GTEST_SKIP() << "no private mount namespace";
    err.close_write_end();
    run.err = err.read_all();
    expect_greeting(run, expected_zone);
  }
}

}  // namespace
}  // namespace varnel
