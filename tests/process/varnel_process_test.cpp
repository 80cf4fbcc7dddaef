// The built program, run as a user or a pipeline would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "localzone/zone_directories.h"
#include "tests/support/build_conditions.h"
#include "tests/support/child_process.h"
#include "tests/support/pipe.h"
#include "tests/support/private_namespace.h"
#include "tests/support/scoped_tz.h"
#include "tests/support/system_call_filter.h"
#include "tests/support/temp_dir.h"
#include "tests/support/traced_run.h"
#include "tests/support/zone_file_writer.h"

namespace varnel {
namespace {

using test::ChildResult;
using test::Pipe;

// The program under test: the varnel this build made or, when the
// environment's VARNEL_TEST_BINARY names one, that program (an installed
// varnel, as a distribution's tests of its package run it).
const char* named_program() {
  const char* named = std::getenv("VARNEL_TEST_BINARY");
  return named != nullptr && *named != '\0' ? named : nullptr;
}

bool built_program_under_test() { return named_program() == nullptr; }

// Whether the program under test makes only the system calls its manual
// lists: the musl build's varnel, or an installed one (a package's, which
// is that build), run natively. Its runs are then confined to them
// (system_call_filter.h), so that any other call ends it by SIGSYS.
bool confined_to_listed_system_calls() {
#ifdef VARNEL_LISTED_SYSTEM_CALLS_ONLY
  const bool lists_its_calls = true;
#else
  const bool lists_its_calls = !built_program_under_test();
#endif
  return lists_its_calls && test::system_call_filter_available();
}

std::string program_under_test() { return built_program_under_test() ? VARNEL_BINARY : named_program(); }

// How a test starts varnel.
struct Launch {
  std::vector<std::string> args{};
  std::optional<std::string> tz = "UTC";  // nothing: TZ unset
  // Runs in the child after standard output and error are set to the run's
  // pipes: sets other descriptors, signal state or mounts.
  std::function<void()> prepare = [] {};
  std::string program = program_under_test();
  // Whether its system calls are confined to the manual's list; by default
  // when the program under test makes only those.
  std::optional<bool> confined{};
};

struct ProcessRun {
  ChildResult result;
  std::string err;
  std::string out;
  time_t before = 0;
  time_t after = 0;
  std::vector<std::string> calls;  // the system calls, in a traced run
};

// Where the program finds a zone: the file of that name under the first
// zone directory, and the file it reads with TZ unset.
std::string system_zone(std::string_view name) { return std::string(localzone::zone_directories.front()) += name; }
const std::string default_zone_file = std::string(localzone::default_zone_directory) += localzone::default_zone_name;

// The clock the program reads, the kernel's real-time clock, read by the
// system call itself: a library preloaded into the tests to shift their
// clock (faketime, as reproducible builds vary the time) reaches neither it
// nor the program, which starts with an environment of its own. time() may
// come from a coarser clock that lags it by a tick, which at a second
// boundary would put the program's second after the test's "after".
time_t realtime_now() {
  timespec now{};
#ifdef SYS_clock_gettime64
  syscall(SYS_clock_gettime64, CLOCK_REALTIME, &now);  // a 64-bit time_t on a 32-bit target
#else
  syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
#endif
  return now.tv_sec;
}

// Runs varnel as `launch` says, through `start` (which runs a command with
// an environment and a preparation in the child), with standard output
// and standard error caught in pipes.
template <typename Start>
ProcessRun run_with(const Launch& launch, const Start& start) {
  std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
  if (launch.tz) environment.push_back("TZ=" + *launch.tz);
  Pipe err, out;
  ProcessRun run;
  run.before = realtime_now();
  const bool confined =
      launch.confined.value_or(launch.program == program_under_test() && confined_to_listed_system_calls());
  run.result = start(test::target_command(launch.program, launch.args), environment, [&] {
    dup2(out.write_end(), 1);
    dup2(err.write_end(), 2);
    launch.prepare();
    if (confined) test::install_system_call_filter();
  });
  run.after = realtime_now();
  err.close_write_end();
  out.close_write_end();
  run.err = err.read_all();
  run.out = out.read_all();
  return run;
}

ProcessRun run_varnel(const Launch& launch = {}) { return run_with(launch, test::run_child); }

// The same under strace, with its options (faults injected with
// -e inject=...); nothing when strace is missing, when an emulator would
// stand between them (strace would see the emulator's calls), or when faults
// are to be injected into a sanitizer build (its runtime's own calls would
// meet them first).
std::optional<ProcessRun> run_varnel_traced(const Launch& launch, const std::vector<std::string>& strace_options) {
  if (!test::emulator().empty() || (test::sanitized() && !strace_options.empty())) return std::nullopt;
  std::vector<std::string> calls;
  bool traced = true;
  Launch traced_launch = launch;
  traced_launch.confined = false;  // the filter would confine strace
  ProcessRun run =
      run_with(traced_launch, [&](const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                  const std::function<void()>& prepare) {
        auto done = test::run_traced(argv, env, strace_options, prepare);
        if (!done) {
          traced = false;
          return ChildResult{};
        }
        calls = std::move(done->calls);
        return done->result;
      });
  if (!traced) return std::nullopt;
  run.calls = std::move(calls);
  return run;
}
constexpr const char* not_traced = "no strace, an emulator between strace and varnel, or a sanitizer build";

// "YYYY/MM/DD HH:MM:SS " and `message` and a newline for `t` in the zone
// `tz` (the test process's own conversion).
std::string expected_line(time_t t, const std::string& tz, const std::string& message) {
  const test::ScopedTz zone(tz);
  tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  return stamp + message + "\n";
}

// The line is `message` stamped with some second between the start and end
// of the run, in `tz`: for "Hello World", 32 bytes.
void expect_greeting(const ProcessRun& run, const std::string& tz, const std::string& message = "Hello World") {
  ASSERT_TRUE(run.result.exited);
  EXPECT_EQ(run.result.exit_status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.size(), 20 + message.size() + 1) << run.err;
  bool matched = false;
  for (time_t t = run.before; t <= run.after && !matched; ++t) matched = run.err == expected_line(t, tz, message);
  EXPECT_TRUE(matched) << run.err << " is not the time in " << tz;
}

// Standard error as a pipe that is full and non-blocking when the program
// starts, drained by a reader from `delay` on: the program must wait for it.
class FullNonBlockingPipe {
 public:
  explicit FullNonBlockingPipe(std::chrono::milliseconds delay) : filler_(fill(pipe_)), reader_(pipe_, delay) {}

  [[nodiscard]] int write_end() const { return pipe_.write_end(); }

  // What arrived after the filler, once the program is gone.
  std::string finish() {
    const std::string received = reader_.finish();
    EXPECT_EQ(received.substr(0, filler_.size()), filler_);
    return received.size() >= filler_.size() ? received.substr(filler_.size()) : std::string();
  }

 private:
  static std::string fill(const Pipe& pipe) {
    pipe.make_write_end_non_blocking();
    return pipe.fill_but_for(0);
  }

  Pipe pipe_;
  std::string filler_;
  test::LateReader reader_;
};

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
    expect_greeting(run_varnel({.args = args}), "UTC0");
  }
}

TEST(Process, StampsTheZoneThatTzNames) {
  if (!std::filesystem::exists(system_zone("America/New_York"))) GTEST_SKIP() << "no zone database";
  for (const std::string zone : {"America/New_York", "Asia/Kolkata", "Australia/Lord_Howe"}) {
    SCOPED_TRACE(zone);
    expect_greeting(run_varnel({.tz = zone}), system_zone(zone));
  }
  // Not names of files under the zone directories: UTC.
  for (const std::string& value :
       std::vector<std::string>{"", "UTC", "America/New_Yrok", ":America/New_York", "EST5EDT,M3.2.0,M11.1.0",
                                system_zone("America/New_York"), "../zoneinfo/America/New_York"}) {
    SCOPED_TRACE(value);
    expect_greeting(run_varnel({.tz = value}), "UTC0");
  }
  // "localtime" is a file name like any other: Debian's is a link to the
  // default zone file.
  if (std::filesystem::exists(system_zone("localtime"))) {
    expect_greeting(run_varnel({.tz = "localtime"}), default_zone_file);
  }
}

// A file-size limit is the kernel's to enforce: it takes what fits of the
// line and refuses the rest, with SIGXFSZ, which ends the process unless it
// is ignored.
TEST(Process, AFileSizeLimitCutsTheLine) {
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ by default");
    char path[] = "/tmp/varnel-test-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    const auto run = run_varnel({.tz = "UTC", .prepare = [&] {
                                   dup2(file, 2);
                                   const rlimit limit{24, 24};
                                   setrlimit(RLIMIT_FSIZE, &limit);
                                   signal(SIGXFSZ, ignored ? SIG_IGN : SIG_DFL);
                                 }});
    if (ignored) {
      EXPECT_TRUE(run.result.exited && run.result.exit_status == 0);
    } else {
      EXPECT_FALSE(run.result.exited);
      EXPECT_EQ(run.result.signal, SIGXFSZ);
    }
    std::string written(64, '\0');
    written.resize(static_cast<std::size_t>(std::max<ssize_t>(0, pread(file, written.data(), written.size(), 0))));
    close(file);
    EXPECT_EQ(written.size(), 24U) << written;
    EXPECT_TRUE(written.ends_with(" Hell")) << written;
  }
}

TEST(Process, LeavesStandardInputUnread) {
  Pipe in;
  const std::string input = "please do not read me\n";
  ASSERT_EQ(write(in.write_end(), input.data(), input.size()), static_cast<ssize_t>(input.size()));
  in.close_write_end();
  const auto run = run_varnel({.prepare = [&] { dup2(in.read_end(), 0); }});
  ASSERT_TRUE(run.result.exited);
  EXPECT_EQ(run.result.exit_status, 0);
  EXPECT_EQ(in.read_all(), input);
}

TEST(Process, OtherWriteFailuresStillExitZero) {
  // With descriptor 2 closed a zone file is opened as 2; it must be closed
  // again rather than written to. The default zone file is what TZ unset reads.
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const std::pair<std::optional<std::string>, std::function<void()>> cases[] = {
      {"UTC", [] { close(2); }},
      {std::nullopt, [] { close(2); }},
      {"UTC", [&] { dup2(full, 2); }},
  };
  for (const auto& [tz, prepare] : cases) {
    const auto run = run_varnel({.tz = tz, .prepare = prepare});
    ASSERT_TRUE(run.result.exited);
    EXPECT_EQ(run.result.exit_status, 0);
  }
  close(full);
}

TEST(Process, BrokenPipeEndsTheProcessBySigpipe) {
  enum class Parent { default_action, ignored, blocked, ignored_and_blocked };
  for (const Parent parent : {Parent::default_action, Parent::ignored, Parent::blocked, Parent::ignored_and_blocked}) {
    SCOPED_TRACE(static_cast<int>(parent));
    Pipe err;
    err.close_read_end();
    const auto run = run_varnel({.prepare = [&] {
      dup2(err.write_end(), 2);
      if (parent == Parent::ignored || parent == Parent::ignored_and_blocked) signal(SIGPIPE, SIG_IGN);
      if (parent == Parent::blocked || parent == Parent::ignored_and_blocked) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        sigprocmask(SIG_BLOCK, &set, nullptr);
      }
    }});
    EXPECT_FALSE(run.result.exited);
    EXPECT_EQ(run.result.signal, SIGPIPE);
  }
}

// A zone file that fits the program's buffer, as every zone of the database
// does, is read without allocating: from the file's opening to the line's
// write the run makes exactly these calls (the C library's own F_SETFD after
// an open that asked for O_CLOEXEC aside, and glibc's wake of whoever waits
// on the pthread_once that chooses the zone, which musl makes only when
// someone does; what follows the write is the runtime's ending, which a
// sanitizer build extends).
TEST(Process, ReadsTheZoneFileWithoutAllocating) {
  const std::vector<std::string> expected = {"open", "fstat", "read", "close", "write"};
  for (const auto& [tz, path] : {std::pair<std::optional<std::string>, std::string>{std::nullopt, default_zone_file},
                                 {"America/New_York", system_zone("America/New_York")}}) {
    SCOPED_TRACE(path);
    if (!std::filesystem::is_regular_file(path)) continue;
    const auto run = run_varnel_traced({.tz = tz}, {});
    if (!run) GTEST_SKIP() << not_traced;
    ASSERT_TRUE(run->result.exited);
    std::vector<std::string> names;
    bool opened = false;
    for (const std::string& call : run->calls) {
      opened = opened || call.find("\"" + path + "\"") != std::string::npos;
      std::string name(test::call_name(call));
      if (!opened || (name == "fcntl" && call.find("F_SETFD") != std::string::npos) ||
          (name == "futex" && call.find("FUTEX_WAKE") != std::string::npos)) {
        continue;
      }
      if (name == "openat") name = "open";
      if (name == "newfstatat") name = "fstat";
      names.push_back(name);
      if (call.starts_with("write(2,")) break;
    }
    EXPECT_EQ(names, expected);
  }
}

// The musl build has no _FORTIFY_SOURCE; libc++'s checked mode stands in.
// Up to libc++ 17 a failed check calls the program's handler, which names
// it: what libc++ says of it depends on its version ("span<T>[] index out of
// bounds", or the header, line and condition, then "span<T>::operator[]
// (index): index out of range"), the handler's line around it does not. From
// 18 on libc++'s own handler ends the program with a trap and says nothing;
// the signal a trap raises is the processor's (SIGILL on x86, SIGTRAP on
// arm64, SIGFPE on s390x...), so it is found by running one.
TEST(Process, CheckedModeStopsAnOutOfBoundsRead) {
#ifndef VARNEL_CHECKED_MODE_PROBE
  GTEST_SKIP() << "varnel is built against the system's C library, without libc++'s checked mode";
#else
  if (!built_program_under_test()) GTEST_SKIP() << "the probe of the checked mode is built with varnel";
  const std::string lead = "varnel: standard library check failed: ";
  struct Case {
    std::vector<std::string> args;
    std::string line;  // the whole line, or empty: any line that names the span
  };
  // The line is at most 256 bytes: a longer message is cut to fit.
  const Case cases[] = {
      {{"long"}, lead + std::string(256 - lead.size() - 1, 'x') + "\n"},
      {{"none"}, lead + "(no message)\n"},
      {{"format"}, lead + "text, (null) and -2147483648 at 2%, not %x\n"},
      {{}, ""},
  };
  for (const auto& [args, line] : cases) {
    SCOPED_TRACE(args.empty() ? "span" : args[0]);
    const auto run = run_varnel({.args = args, .program = VARNEL_CHECKED_MODE_PROBE});
    EXPECT_FALSE(run.result.exited);
#if VARNEL_CHECKED_MODE_TRAPS
    if (args.empty()) {
      const auto trap = run_varnel({.args = {"trap"}, .program = VARNEL_CHECKED_MODE_PROBE});
      ASSERT_FALSE(trap.result.exited);
      EXPECT_NE(trap.result.signal, SIGABRT);
      EXPECT_EQ(run.result.signal, trap.result.signal) << "a trap ends a program by signal " << trap.result.signal;
      // An emulator may add a line of its own about the signal.
      if (test::emulator().empty()) {
        EXPECT_EQ(run.err, "");
      }
      continue;
    }
#endif
    EXPECT_EQ(run.result.signal, SIGABRT);
    const std::string first_line = run.err.substr(0, run.err.find('\n') + 1);
    if (!line.empty()) {
      EXPECT_EQ(first_line, line) << run.err;
      continue;
    }
    EXPECT_TRUE(first_line.starts_with(lead) && first_line.ends_with("\n")) << run.err;
    EXPECT_NE(first_line.find("span"), std::string::npos) << run.err;
    EXPECT_LE(first_line.size(), 256U);
  }
#endif
}

// A child forked while another thread of its parent is in the middle of
// choosing the local zone (the probe holds that thread's read of the zone
// file until the fork is done) chooses for itself and writes its line: it
// never waits on a choice that, in the child, nobody will finish.
TEST(Process, AChildForkedWhileAThreadChoosesTheZoneWritesItsLine) {
#ifndef VARNEL_FORK_PROBE
  GTEST_SKIP() << "varnel is built against the system's C library; the probe is built with the musl one";
#else
  if (!built_program_under_test()) GTEST_SKIP() << "the probe of a fork is built with varnel";
  if (!std::filesystem::exists(system_zone("America/New_York"))) GTEST_SKIP() << "no zone database";
  const auto run = run_varnel({.tz = "America/New_York", .program = VARNEL_FORK_PROBE});
  expect_greeting(run, system_zone("America/New_York"));
#endif
}

// Another program that links the process-wide logger writes its own text
// behind the same stamp, in the same zone.
TEST(Process, AnotherProgramLinkingTheProcessLoggerWritesItsOwnLine) {
  if (!built_program_under_test()) GTEST_SKIP() << "the other program is built with varnel";
  if (!std::filesystem::exists(system_zone("Asia/Kolkata"))) GTEST_SKIP() << "no zone database";
  const auto run = run_varnel({.tz = "Asia/Kolkata", .program = VARNEL_OWN_LINE_PROBE});
  expect_greeting(run, system_zone("Asia/Kolkata"), "Another program's line 2");
}

// For a child about to exec: a helper, forked here, stops the child once it
// sleeps (waiting for a full standard error) and then continues it, as a
// shell's Ctrl-Z and fg or a tracer's attach would; the kernel then resumes
// the interrupted wait by a call of its own, restart_syscall. Only calls
// that are safe in a child of a process with threads.
void stop_and_continue_once_asleep() {
  const pid_t waiter = getpid();
  // Its state, read by the helper, which keeps this alone of the descriptors
  // (the test's pipes stay closed there); gone from the child at its exec.
  const int state = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (state < 0 || fork() != 0) return;
  syscall(SYS_close_range, 0U, static_cast<unsigned>(state) - 1, 0U);
  syscall(SYS_close_range, static_cast<unsigned>(state) + 1, ~0U, 0U);
  for (int tries = 0; tries < 2000; ++tries) {
    std::array<char, 512> stat{};
    const ssize_t size = pread(state, stat.data(), stat.size(), 0);
    // The state follows the ")" that closes the program's name.
    const std::string_view text(stat.data(), static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    const std::size_t name_end = text.rfind(')');
    if (name_end != std::string_view::npos && name_end + 2 < text.size() && text[name_end + 2] == 'S') {
      kill(waiter, SIGSTOP);
      const timespec pause{0, 20'000'000};
      nanosleep(&pause, nullptr);
      kill(waiter, SIGCONT);
      _exit(0);
    }
    const timespec step{0, 1'000'000};
    nanosleep(&step, nullptr);
  }
  _exit(1);
}

// The wait for a full standard error goes on until the line is written,
// also when the process is stopped and continued in the middle of it.
TEST(Process, WaitsOnAFullNonBlockingPipeAndWritesTheWholeLineAfterIt) {
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped and continued while it waits" : "waiting undisturbed");
    FullNonBlockingPipe err(std::chrono::milliseconds(300));
    const auto run = run_varnel({.prepare = [&] {
      dup2(err.write_end(), 2);
      if (stopped) stop_and_continue_once_asleep();
    }});
    const std::string line = err.finish();
    ASSERT_TRUE(run.result.exited) << "ended by signal " << run.result.signal;
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_EQ(line.size(), 32U);
    EXPECT_TRUE(line.ends_with(" Hello World\n")) << line;
  }
}

// Faults injected into the program's system calls (strace -e inject=...).

std::size_t calls_named(const ProcessRun& run, std::string_view name) {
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
    std::optional<ProcessRun> run;
    std::string line;
    if (c.full_pipe) {
      FullNonBlockingPipe err(std::chrono::milliseconds(500));
      run = run_varnel_traced({.prepare = [&] { dup2(err.write_end(), 2); }}, {"-e", c.injection});
      line = err.finish();
    } else {
      run = run_varnel_traced({}, {"-e", c.injection});
      if (run) line = run->err;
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
  if (!std::filesystem::exists(system_zone("America/New_York"))) GTEST_SKIP() << "no zone database";
  // Only the zone file's calls are traced, so that the fault meets its read
  // and not one of a dynamic loader's (the debug build's varnel is dynamic).
  const std::string path = system_zone("America/New_York");
  const auto run = run_varnel_traced({.tz = "America/New_York"}, {"-P", path, "-e", "inject=read:error=EINTR:when=1"});
  if (!run) GTEST_SKIP() << not_traced;
  expect_greeting(*run, path);
  EXPECT_EQ(calls_named(*run, "read"), 2U);
}

// When SIGPIPE cannot end the process it still ends, with status 2, after
// trying in order. Here SIGPIPE is ignored from the start, so the failed
// write brings none, and strace keeps both raises from reaching the kernel.
TEST(Process, ExitsWithStatusTwoWhenSigpipeCannotEndIt) {
  Pipe err;
  err.close_read_end();
  const auto run = run_varnel_traced({.prepare =
                                          [&] {
                                            dup2(err.write_end(), 2);
                                            signal(SIGPIPE, SIG_IGN);
                                          }},
                                     {"-e", "inject=tkill,tgkill:retval=0"});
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

// The kernel lets no signal whose action is the default end the first
// process of a PID namespace, as varnel is in a container run without an
// init: on a broken pipe it tries both raises, then exits with status 2.
TEST(Process, ExitsWithStatusTwoOnABrokenPipeAsTheFirstProcessOfAPidNamespace) {
  if (!test::emulator().empty()) GTEST_SKIP() << "the emulator would be the first process, and end its own way";
  Pipe err;
  err.close_read_end();
  const auto run = run_varnel({.prepare = [&] {
    dup2(err.write_end(), 2);
    test::become_first_process_of_private_pid_namespace();
  }});
  if (run.result.exited && run.result.exit_status == test::no_namespace) GTEST_SKIP() << test::no_namespace_reason;
  ASSERT_TRUE(run.result.exited) << "ended by signal " << run.result.signal;
  EXPECT_EQ(run.result.exit_status, 2);
}

// The text of the note in which a binary declares its zone archive (owner
// "varnel", type 1: the packer's summary), found by the owner's padded name
// and the text's first word, bytes that read the same in either byte order.
// Nothing when there is no such note.
std::string whole_file(const std::string& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

std::optional<std::string> declared_zone_archive(const std::string& program) {
  const std::string bytes = whole_file(program);
  const std::string owner("varnel\0\0", 8);
  for (std::size_t at = bytes.find(owner); at != std::string::npos; at = bytes.find(owner, at + 1)) {
    const std::string_view text = std::string_view(bytes).substr(at + owner.size());
    if (text.starts_with("version=")) return std::string(text.substr(0, text.find('\0')));
  }
  return std::nullopt;
}

// The binary says what its archive holds in the same words as the summary
// the packer wrote beside it; without an archive, it says nothing.
TEST(Process, DeclaresItsZoneArchiveInANote) {
  if (!built_program_under_test()) GTEST_SKIP() << "the packer's summary is in the build tree";
#ifdef VARNEL_ZONE_ARCHIVE_SUMMARY
  const std::string expected = whole_file(VARNEL_ZONE_ARCHIVE_SUMMARY);
  ASSERT_TRUE(expected.starts_with("version=")) << expected;
  EXPECT_EQ(declared_zone_archive(program_under_test()), expected);
#else
  EXPECT_EQ(declared_zone_archive(program_under_test()), std::nullopt);
#endif
}

// With the zone directories hidden (a private mount namespace with empty
// directories over them), names still resolve from the archive built into
// the program. Skipped where namespaces are not available, and for a binary
// whose note declares no archive, or one without names.
TEST(Process, ZonesFromTheBuiltInArchiveWhenTheDatabaseIsHidden) {
  const auto archive = declared_zone_archive(program_under_test());
  if (!archive || archive->find("\nnames=0\n") != std::string::npos) GTEST_SKIP() << "no zone archive in the binary";
  const std::string paris = system_zone("Europe/Paris");
  if (!std::filesystem::exists(paris)) GTEST_SKIP() << "no zone database to compare";
  const auto hide_zone_directories = [] {
    test::enter_private_mount_namespace();
    for (const std::string_view directory : localzone::zone_directories) {
      const std::string dir(directory);
      if (std::filesystem::is_directory(dir) && mount("none", dir.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0) {
        _exit(test::no_namespace);
      }
    }
    if (std::filesystem::exists(system_zone("Europe/Paris"))) _exit(test::no_namespace);
  };
  // Names as the host resolves them below a directory, and ones that name
  // a directory or nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"Europe/Paris", paris},
      {"/Europe/Paris", paris},
      {"Europe//Paris", paris},
      {"./Europe/Paris", paris},
      {"posix/Europe/Paris", paris},  // the database's posix/ is its top level again
      {"Asia/Kolkata", system_zone("Asia/Kolkata")},
      // Backward-compatible names, which the archive holds whether or not the
      // build machine installs their files (Debian 13 puts them in
      // tzdata-legacy): the zone each is a link to.
      {"US/Eastern", system_zone("America/New_York")},
      {"US/Pacific", system_zone("America/Los_Angeles")},
      {"Japan", system_zone("Asia/Tokyo")},
      {"GB", system_zone("Europe/London")},
      {"Asia/Calcutta", system_zone("Asia/Kolkata")},
      {"America/Buenos_Aires", system_zone("America/Argentina/Buenos_Aires")},
      {"Europe/Kiev", system_zone("Europe/Kyiv")},
      {"Europe/Paris/", "UTC0"},
      {"localtime", "UTC0"},  // not a zone of the database, so not in the archive
      {"Nowhere/Land", "UTC0"},
  };
  for (const auto& [tz, expected_zone] : cases) {
    SCOPED_TRACE(tz);
    const auto run = run_varnel({.tz = tz, .prepare = hide_zone_directories});
    if (run.result.exited && run.result.exit_status == test::no_namespace) GTEST_SKIP() << test::no_namespace_reason;
    expect_greeting(run, expected_zone);
  }
}

// Every run of the program under test is confined to the system calls its
// manual lists (man/system_calls.txt) and ends by SIGSYS at any other. The
// other tests take the paths of the zone file, the write loop and a broken
// pipe; here are a TZ longer than any name of the zone database and the
// path that allocates: a zone file over 64 KiB, read onto the heap (one that
// stands over the first zone directory, in a private mount namespace). And
// the filter does confine: the fork probe, which starts a thread, is ended
// by it.
TEST(Process, MakesOnlyTheSystemCallsItsManualLists) {
  if (!confined_to_listed_system_calls()) {
    GTEST_SKIP() << "varnel is built against the system's C library, or runs under an emulator, or on an "
                    "architecture the filter does not know";
  }
  expect_greeting(run_varnel({.tz = std::string(60, 'z')}), "UTC0");

  const test::TempDir zones;
  zones.write("Big", test::write_fixed_zone_of_size(3600, 200 * 1024));
  const auto big_zone_first = [&] {
    const std::string first(localzone::zone_directories.front());
    test::enter_private_mount_namespace();
    if (!std::filesystem::is_directory(first) ||
        mount(zones.path().c_str(), first.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      _exit(test::no_namespace);
    }
  };
  const auto big = run_varnel({.tz = "Big", .prepare = big_zone_first});
  if (big.result.exited && big.result.exit_status == test::no_namespace) GTEST_SKIP() << test::no_namespace_reason;
  expect_greeting(big, "<+01>-1");

#ifdef VARNEL_FORK_PROBE
  const auto probe = run_varnel({.tz = "UTC", .program = VARNEL_FORK_PROBE, .confined = true});
  EXPECT_FALSE(probe.result.exited);
  EXPECT_EQ(probe.result.signal, SIGSYS);
#endif
}

}  // namespace
}  // namespace varnel
