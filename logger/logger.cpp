#include "logger/logger.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>

#include "logger/broken_pipe.h"
#include "logger/write_all.h"

namespace varnel::log {
namespace {

// write_all, with SIGPIPE held off: blocked in this thread for the write,
// and the one a broken pipe then raises (sent to the writing thread) taken
// off again, so that the process goes on, whatever SIGPIPE's disposition,
// and the error is EPIPE. A SIGPIPE pending before stays pending.
int write_all_without_sigpipe(int fd, std::string_view bytes) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t previous_mask;
  static_cast<void>(pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous_mask));
  sigset_t pending;
  sigemptyset(&pending);
  static_cast<void>(sigpending(&pending));
  const bool pending_before = sigismember(&pending, SIGPIPE) == 1;
  const int error = write_all(fd, bytes);
  if (error == EPIPE && !pending_before) {
    constexpr timespec no_wait{};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) == -1 && errno == EINTR) {
    }
  }
  static_cast<void>(pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr));
  return error;
}

}  // namespace

WriteResult Logger::print_operands(std::span<const Operand> operands) {
  // tv_sec holds the whole seconds towards negative infinity, tv_nsec the
  // fraction, which the stamp drops.
  const std::int64_t now = time_.clock().tv_sec;
  WriteResult result;
  {
    const std::lock_guard lock(mutex_);
    line_.append(settings_.prefix);  // the buffer is empty: every line clears it when done
    if (settings_.header.local_date || settings_.header.local_time) {
      const std::int32_t offset = time_.zone().utc_offset_at(now);
      append_header(line_, tz::civil_from_seconds(now, offset), settings_.header);
    }
    const std::size_t message_start = line_.size();
    for (const Operand& operand : operands) {
      if (&operand != operands.data()) line_.push_back(' ');
      line_.append(operand.text());
    }
    if (line_.size() == message_start || line_.view().back() != '\n') line_.push_back('\n');
    if (line_.failed()) {
      result.error = ENOMEM;
    } else if (settings_.on_broken_pipe == OnBrokenPipe::report) {
      result.error = write_all_without_sigpipe(settings_.fd, line_.view());
    } else {
      result.error = write_all(settings_.fd, line_.view());
    }
    line_.clear();
  }
  if (result.error == EPIPE && settings_.on_broken_pipe == OnBrokenPipe::end_process) end_by_broken_pipe();
  return result;
}

}  // namespace varnel::log
