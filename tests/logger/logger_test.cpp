#include "logger/logger.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "logger/realtime_clock.h"
#include "tests/support/capped_address_space.h"
#include "tests/support/child_process.h"
#include "tests/support/pipe.h"
#include "tests/support/sample_instants.h"

namespace varnel::log {
namespace {

// 2026-12-22 14:05:09.999999999 UTC: the fraction must be dropped.
timespec fixed_clock() { return {test::sample_instant, 999'999'999}; }
constinit const tz::Zone utc_zone;
const tz::Zone& utc() { return utc_zone; }
constexpr TimeSource fixed_time{&fixed_clock, &utc};

LoggerSettings settings_for(int fd, std::string_view prefix = {}) {
  LoggerSettings settings;
  settings.fd = fd;
  settings.prefix = prefix;
  settings.on_broken_pipe = OnBrokenPipe::report;
  return settings;
}

// A bool or a char would print as a number, which no caller means: such an
// operand does not compile.
static_assert(std::is_constructible_v<Operand, int> && std::is_constructible_v<Operand, const char*>);
static_assert(!std::is_constructible_v<Operand, bool> && !std::is_constructible_v<Operand, char>);
static_assert(!std::is_constructible_v<Operand, std::nullptr_t>);

// A C string that is null at run time is written as printf writes it.
TEST(Logger, ANullTextIsWrittenAsNull) {
  test::Pipe pipe;
  Logger logger(settings_for(pipe.write_end()), fixed_time);
  const char* none = nullptr;
  char* also_none = nullptr;
  ASSERT_TRUE(logger.print_line("before", none, also_none, "after").ok());
  pipe.close_write_end();
  EXPECT_EQ(pipe.read_all(), "2026/12/22 14:05:09 before (null) (null) after\n");
}

TEST(Logger, JoinsOperandsWithSpacesAndEndsWithOneNewline) {
  const std::string stamp = "2026/12/22 14:05:09 ";
  struct Case {
    std::function<WriteResult(Logger&)> print;
    std::string message;
  };
  const Case cases[] = {
      {[](Logger& l) { return l.print_line("Hello World"); }, "Hello World\n"},
      {[](Logger& l) { return l.print_line(); }, "\n"},
      {[](Logger& l) { return l.print_line(""); }, "\n"},
      {[](Logger& l) { return l.print_line("ends\n"); }, "ends\n"},
      {[](Logger& l) { return l.print_line("two\n\n"); }, "two\n\n"},
      {[](Logger& l) { return l.print_line("a", "b", "c"); }, "a b c\n"},
      {[](Logger& l) { return l.print_line("", ""); }, " \n"},
      {[](Logger& l) { return l.print_line("a\n", "b"); }, "a\n b\n"},
      {[](Logger& l) { return l.print_line("n", -42, 7U, std::numeric_limits<std::int64_t>::min()); },
       "n -42 7 -9223372036854775808\n"},
      {[](Logger& l) { return l.print_line(std::numeric_limits<std::uint64_t>::max(), std::int8_t{-128}); },
       "18446744073709551615 -128\n"},
      {[](Logger& l) { return l.print_line(0, -1, 0U); }, "0 -1 0\n"},  // zero has no sign
      {[](Logger& l) { return l.print_line(std::string("owned"), std::string_view("view")); }, "owned view\n"},
  };
  for (const auto& c : cases) {
    test::Pipe pipe;
    Logger logger(settings_for(pipe.write_end()), fixed_time);
    EXPECT_TRUE(c.print(logger).ok());
    pipe.close_write_end();
    EXPECT_EQ(pipe.read_all(), stamp + c.message);
  }
}

TEST(Logger, PrefixAndHeaderFieldsShapeTheLine) {
  struct Case {
    std::string_view prefix;
    HeaderFields header;
    std::string_view message;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", {true, false}, "one", "2026/12/22 one\n"},
      {"", {false, true}, "one", "14:05:09 one\n"},
      {"", {false, false}, "one", "one\n"},
      {"app: ", {true, true}, "one", "app: 2026/12/22 14:05:09 one\n"},
      {"app:\n", {true, true}, "one", "app:\n2026/12/22 14:05:09 one\n"},
      {"app: ", {true, true}, "", "app: 2026/12/22 14:05:09 \n"},
      {"app: ", {false, false}, "", "app: \n"},
      // The message decides the newline, not what comes before it.
      {"app:\n", {false, false}, "", "app:\n\n"},
      {"app:", {false, false}, "one\n", "app:one\n"},
  };
  for (const auto& c : cases) {
    test::Pipe pipe;
    auto settings = settings_for(pipe.write_end(), c.prefix);
    settings.header = c.header;
    Logger logger(settings, fixed_time);
    EXPECT_TRUE(logger.print_line(c.message).ok());
    pipe.close_write_end();
    EXPECT_EQ(pipe.read_all(), c.expected);
  }
}

// A line too large to allocate is not written and reports ENOMEM, and the
// next line is written as usual. In a child whose address space is capped
// below the line, so that the allocation really fails; the message itself is
// mapped before the cap and never touched.
TEST(Logger, ALineTooLargeToAllocateFailsAloneAndTheNextIsWritten) {
  constexpr std::size_t message_size = std::size_t{64} << 20;
  void* message = mmap(nullptr, message_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(message, MAP_FAILED);
  test::Pipe pipe;
  const auto status = test::run_with_capped_address_space(std::size_t{16} << 20, [&] {
    Logger logger(settings_for(pipe.write_end()), fixed_time);
    const WriteResult too_large = logger.print_line(std::string_view(static_cast<const char*>(message), message_size));
    const WriteResult next = logger.print_line("next");
    return too_large.error == ENOMEM && next.ok() ? 0 : 1;
  });
  munmap(message, message_size);
  if (!status) GTEST_SKIP() << test::cannot_cap_address_space;
  pipe.close_write_end();
  EXPECT_EQ(pipe.read_all(), "2026/12/22 14:05:09 next\n");
  EXPECT_EQ(*status, 0);
}

TEST(Logger, LongLinesAreWrittenWholeAndTheBufferIsReused) {
  test::Pipe pipe;
  Logger logger(settings_for(pipe.write_end()), fixed_time);
  const std::string long_text(LineBuffer::inline_capacity * 5 + 3, 'x');
  std::string expected;
  for (const std::string& text : {long_text, std::string("short"), long_text}) {
    ASSERT_TRUE(logger.print_line(text).ok());
    expected += "2026/12/22 14:05:09 " + text + "\n";
  }
  pipe.close_write_end();
  EXPECT_EQ(pipe.read_all(), expected);
}

TEST(Logger, ReportsWriteErrors) {
  Logger closed(settings_for(-1), fixed_time);
  EXPECT_EQ(closed.print_line("x").error, EBADF);
}

// A broken pipe is reported as EPIPE whatever SIGPIPE's disposition, in a
// child whose SIGPIPE is at its default action (which would end it),
// ignored, or blocked with one already pending, which stays pending.
TEST(Logger, ReportsABrokenPipeWhateverSigpipesDisposition) {
  enum class Sigpipe { default_action, ignored, blocked_and_pending };
  for (const Sigpipe sigpipe : {Sigpipe::default_action, Sigpipe::ignored, Sigpipe::blocked_and_pending}) {
    SCOPED_TRACE(static_cast<int>(sigpipe));
    test::Pipe pipe;
    pipe.close_read_end();
    const auto result = test::run_in_child([&] {
      signal(SIGPIPE, sigpipe == Sigpipe::ignored ? SIG_IGN : SIG_DFL);
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGPIPE);
      if (sigpipe == Sigpipe::blocked_and_pending) {
        sigprocmask(SIG_BLOCK, &set, nullptr);
        raise(SIGPIPE);
      }
      Logger broken(settings_for(pipe.write_end()), fixed_time);
      if (broken.print_line("x").error != EPIPE || broken.print_line("y").error != EPIPE) return 1;
      sigset_t pending;
      sigpending(&pending);
      if ((sigismember(&pending, SIGPIPE) == 1) != (sigpipe == Sigpipe::blocked_and_pending)) return 2;
      sigset_t mask;
      sigprocmask(SIG_BLOCK, nullptr, &mask);
      return (sigismember(&mask, SIGPIPE) == 1) == (sigpipe == Sigpipe::blocked_and_pending) ? 0 : 3;
    });
    EXPECT_TRUE(result.exited) << "ended by signal " << result.signal;
    EXPECT_EQ(result.exit_status, 0);
  }
}

// A child forked between two lines logs with the parent's logger, which
// holds no lock then, and the parent goes on after it.
TEST(Logger, AChildForkedBetweenLinesLogs) {
  test::Pipe pipe;
  Logger logger(settings_for(pipe.write_end()), fixed_time);
  ASSERT_TRUE(logger.print_line("parent", 1).ok());
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(10);  // a lock left held would keep the child waiting
    _exit(logger.print_line("child").ok() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(logger.print_line("parent", 2).ok());
  pipe.close_write_end();
  EXPECT_EQ(pipe.read_all(), "2026/12/22 14:05:09 parent 1\n2026/12/22 14:05:09 child\n2026/12/22 14:05:09 parent 2\n");
}

// Several threads log through one logger into a pipe read by another thread:
// every line arrives whole, and each thread's stamps never go backwards.
TEST(Logger, LinesFromManyThreadsNeverInterleave) {
  constexpr int threads = 8;
  constexpr int lines_per_thread = 2000;
  test::Pipe pipe;
  Logger logger(settings_for(pipe.write_end()), {&log::realtime_clock, &utc});

  std::string received;
  std::thread reader([&] { received = pipe.read_all(); });
  std::vector<std::thread> writers;
  const std::string padding(300, '.');  // long enough that unlocked writes would tear
  for (int id = 0; id < threads; ++id) {
    writers.emplace_back([&, id] {
      for (int n = 0; n < lines_per_thread; ++n) EXPECT_TRUE(logger.print_line("thread", id, "line", n, padding).ok());
    });
  }
  for (auto& writer : writers) writer.join();
  pipe.close_write_end();
  reader.join();

  const std::regex shape(R"((\d{4}/\d\d/\d\d \d\d:\d\d:\d\d) thread (\d) line (\d+) \.{300})");
  std::map<int, int> next_line;
  std::map<int, std::string> last_stamp;
  std::size_t start = 0;
  int total = 0;
  while (start < received.size()) {
    const std::size_t end = received.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = received.substr(start, end - start);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
    const int id = std::stoi(match[2]);
    EXPECT_EQ(std::stoi(match[3]), next_line[id]++);
    EXPECT_GE(match[1].str(), last_stamp[id]);
    last_stamp[id] = match[1];
    ++total;
    start = end + 1;
  }
  EXPECT_EQ(total, threads * lines_per_thread);
}

}  // namespace
}  // namespace varnel::log
