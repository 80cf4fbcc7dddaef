#include "logger/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace varnel::log {
namespace {

// 0 when `fd` has become writable (or reports a condition the next write
// will name), else the error of the wait.
int wait_writable(int fd) {
  pollfd request{fd, POLLOUT, 0};
  for (;;) {
    if (::poll(&request, 1, -1) >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) return EIO;  // no progress and no error: do not spin
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (const int error = wait_writable(fd); error != 0) return error;
  }
  return 0;
}

}  // namespace varnel::log
