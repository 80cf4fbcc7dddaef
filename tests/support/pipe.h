// A pipe for catching what a logger or a child process writes, and for
// making a writer meet a full pipe: fill it, then let a reader that starts
// late drain it.
//
//   Pipe pipe;
//   pipe.make_write_end_non_blocking();
//   const std::string filler = pipe.fill_but_for(0);  // the next write would block
//   LateReader reader(pipe, std::chrono::milliseconds(50));
//   ... write to pipe.write_end() ...
//   const std::string all = reader.finish();         // filler, then what was written
#pragma once

#include <chrono>
#include <string>
#include <thread>

namespace varnel::test {

class Pipe {
 public:
  Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe();

  [[nodiscard]] int read_end() const { return fds_[0]; }
  [[nodiscard]] int write_end() const { return fds_[1]; }
  void close_read_end();
  void close_write_end();
  void make_write_end_non_blocking() const;
  // Writes filler bytes until only `room` bytes of the pipe's capacity are
  // left; returns what it wrote.
  std::string fill_but_for(std::size_t room) const;
  // Everything up to end of file; the write end must be closed first.
  std::string read_all();

 private:
  int fds_[2] = {-1, -1};
};

// Reads everything from a pipe on a thread of its own, from `delay` on:
// long enough for a writer to meet the pipe full first.
class LateReader {
 public:
  LateReader(Pipe& pipe, std::chrono::milliseconds delay);
  LateReader(const LateReader&) = delete;
  LateReader& operator=(const LateReader&) = delete;
  ~LateReader();

  // Closes the pipe's write end, waits for the reader to reach the end, and
  // returns everything it read.
  std::string finish();

 private:
  Pipe& pipe_;
  std::string received_;
  std::thread reader_;
};

}  // namespace varnel::test
