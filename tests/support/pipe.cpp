/*
 * Owns a pipe's two descriptors, fills the pipe to a chosen level and drains it, on the caller's
 * thread or a LateReader's. End of file comes only when no write end is open, so finish closes
 * this one before it joins.
 */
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
  // Marks the end closed, so that the destructor does not close a number since reused.
  fds_[0] = -1;
}

void Pipe::close_write_end() {
  if (fds_[1] >= 0) close(fds_[1]);
  fds_[1] = -1;
}

void Pipe::make_write_end_non_blocking() const {
  if (fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) | O_NONBLOCK) != 0) throw std::runtime_error("fcntl failed");
}

std::string Pipe::fill_but_for(std::size_t room) const {
  const int capacity = fcntl(fds_[1], F_GETPIPE_SZ);
  if (capacity <= 4096 || static_cast<std::size_t>(capacity) < room) throw std::runtime_error("unexpected pipe size");
  // The pipe must be empty here: with a capacity of 65536 and a room of 100, the filler is 65436
  // bytes.
  const std::string filler(static_cast<std::size_t>(capacity) - room, 'f');
  if (write(fds_[1], filler.data(), filler.size()) != static_cast<ssize_t>(filler.size())) {
    throw std::runtime_error("the pipe did not take its filler");
  }
  return filler;
}

std::string Pipe::read_all() {
  std::string all;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fds_[0], chunk, sizeof chunk);
    if (got > 0) {
      all.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      // Only an interrupted read is tried again.
      return all;
    }
  }
}

// The thread starts in the initialiser list, so reader_ is declared last, after the members it
// uses.
LateReader::LateReader(Pipe& pipe, std::chrono::milliseconds delay)
    : pipe_(pipe), reader_([this, delay] {
        std::this_thread::sleep_for(delay);
        received_ = pipe_.read_all();
      }) {}

LateReader::~LateReader() {
  if (reader_.joinable()) finish();
}

std::string LateReader::finish() {
  pipe_.close_write_end();
  reader_.join();
  // Read only after the join, so received_ needs no lock.
  return received_;
}

}  // namespace varnel::test
