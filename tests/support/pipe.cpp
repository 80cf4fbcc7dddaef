#include "tests/support/pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace varnel::test {

Pipe::Pipe() {
  if (pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

Pipe::~Pipe() {
  close_read_end();
  close_write_end();
}

void Pipe::close_read_end() {
  if (fds_[0] >= 0) close(fds_[0]);
  fds_[0] = -1;
}

void Pipe::close_write_end() {
  if (fds_[1] >= 0) close(fds_[1]);
  fds_[1] = -1;
}

std::string Pipe::read_all() {
  std::string all;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fds_[0], chunk, sizeof chunk);
    if (got > 0) {
      all.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return all;
    }
  }
}

}  // namespace varnel::test
