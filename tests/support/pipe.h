// A pipe for catching what a logger or a child process writes.
#pragma once

#include <string>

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
  // Everything up to end of file; the write end must be closed first.
  std::string read_all();

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace varnel::test
