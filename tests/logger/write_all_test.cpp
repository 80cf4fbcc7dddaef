// The write loop against real pipes: a line longer than the pipe holds on a
// non-blocking descriptor, an error after part of a line went, errno values
// left over from before the call, and a write that takes nothing.
// (Interrupted writes and waits are injected at process level, in the tests
// of the built program.)
#include "logger/write_all.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/pipe.h"
#include "tests/support/system_call_filter.h"

namespace varnel::log {
namespace {

// Bytes that differ from their neighbours, so that a repeated or lost piece
// shows in a comparison.
std::string numbered_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

struct Delivery {
  int result = -1;
  std::string received;
};

// write_all of `line` to a reader that starts late, so that the writer meets
// a full pipe and waits; then everything the reader got.
Delivery write_to_late_reader(test::Pipe& pipe, std::string_view line) {
  test::LateReader reader(pipe, std::chrono::milliseconds(50));
  Delivery delivery;
  delivery.result = write_all(pipe.write_end(), line);
  delivery.received = reader.finish();
  return delivery;
}

TEST(WriteAll, ALineLongerThanANonBlockingPipeArrivesWholeAndOnce) {
  test::Pipe pipe;
  pipe.make_write_end_non_blocking();
  const std::string line = numbered_bytes(std::size_t{1} << 20);  // sixteen times a pipe's default capacity
  const Delivery delivery = write_to_late_reader(pipe, line);
  EXPECT_EQ(delivery.result, 0);
  EXPECT_EQ(delivery.received.size(), line.size());
  EXPECT_TRUE(delivery.received == line);
}

TEST(WriteAll, AWriteOfOneByteIsProgress) {
  test::Pipe pipe;
  pipe.make_write_end_non_blocking();
  // Fill the pipe but for one byte in its last page: the first write of a
  // line longer than the pipe's atomic size, one byte past whole pages, puts
  // that byte there and finds no room for the rest; the next write waits.
  const std::string filler = pipe.fill_but_for(1);
  const std::string line = numbered_bytes(8193);
  const Delivery delivery = write_to_late_reader(pipe, line);
  EXPECT_EQ(delivery.result, 0);
  EXPECT_EQ(delivery.received.size(), filler.size() + line.size());
  EXPECT_TRUE(delivery.received == filler + line);
}

TEST(WriteAll, AnErrorAfterPartOfTheLineIsReturnedAsThatError) {
  const auto previous = signal(SIGPIPE, SIG_IGN);  // the error is then EPIPE rather than the signal
  test::Pipe pipe;
  pipe.make_write_end_non_blocking();
  // Fill the pipe but for 1000 bytes: the first write of a longer line then
  // takes part of it, the next finds the pipe full and waits, and the reader
  // goes away meanwhile.
  pipe.fill_but_for(1000);
  std::thread reader_goes([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pipe.close_read_end();
  });
  EXPECT_EQ(write_all(pipe.write_end(), numbered_bytes(8192)), EPIPE);
  reader_goes.join();
  signal(SIGPIPE, previous);
}

TEST(WriteAll, ALeftOverErrnoNeverBecomesTheResult) {
  test::Pipe pipe;
  for (const int stale : {EINTR, EAGAIN, EPIPE, EIO, EBADF}) {
    errno = stale;
    EXPECT_EQ(write_all(pipe.write_end(), "line\n"), 0) << stale;
    errno = stale;
    EXPECT_EQ(write_all(pipe.write_end(), ""), 0) << stale;
  }
  errno = 0;
  EXPECT_EQ(write_all(-1, "line\n"), EBADF);
  pipe.close_write_end();
  EXPECT_EQ(pipe.read_all(), std::string("line\n").append("line\n").append("line\n").append("line\n").append("line\n"));
}

// A write that takes nothing and reports no error would leave the loop
// writing for ever: it ends with EIO instead. Every write is made to answer
// 0 in a child, which an alarm ends should the loop spin.
TEST(WriteAll, AWriteThatTakesNothingEndsWithEio) {
  if (!test::system_call_filter_available()) GTEST_SKIP() << "no seccomp filter under an emulator";
  test::Pipe pipe;
  const auto child = test::run_in_child([&] {
    alarm(10);
    test::answer_every_write_with_zero();
    return write_all(pipe.write_end(), "line\n");
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
  EXPECT_EQ(child.exit_status, EIO);
}

}  // namespace
}  // namespace varnel::log
