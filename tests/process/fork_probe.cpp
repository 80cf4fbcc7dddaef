// Built as varnel is, from the shipped copies of the logger and the local
// zone: a child forked while another thread of its parent is choosing the
// local zone writes its own stamped line. That thread's read of the zone
// file is held until the fork is done (this program's read() stands in for
// the C library's, for every caller in it), so the fork always comes in the
// middle of the choice.
//
// Exits as the child does; with 3 when the child has not ended within 20
// seconds (it waits on a choice that will never finish), and with 4 when
// the choice reads no file, so there is nothing to fork in the middle of.
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <ctime>

#include "localzone/local_zone.h"
#include "logger/logger.h"
#include "logger/realtime_clock.h"

namespace {

enum Stage : int { before_the_read, holding_the_read, forked, chosen_without_a_read };
constinit std::atomic<int> stage{before_the_read};

constinit varnel::log::Logger logger({.fd = 2}, {&varnel::log::realtime_clock, &varnel::localzone::local_zone});

void* choose_the_zone(void* /*unused*/) {
  static_cast<void>(varnel::localzone::local_zone());
  int expected = before_the_read;
  stage.compare_exchange_strong(expected, chosen_without_a_read);
  return nullptr;
}

}  // namespace

// The first read, the chooser's, waits until the parent has forked; the
// child's own reads go through.
extern "C" ssize_t read(int fd, void* buffer, std::size_t count) {
  int expected = before_the_read;
  if (stage.compare_exchange_strong(expected, holding_the_read)) {
    while (stage.load() != forked) sched_yield();
  }
  return syscall(SYS_read, fd, buffer, count);
}

int main() {
  pthread_t chooser{};
  if (pthread_create(&chooser, nullptr, &choose_the_zone, nullptr) != 0) return 5;
  while (stage.load() == before_the_read) sched_yield();
  if (stage.load() == chosen_without_a_read) return 4;
  const pid_t child = fork();
  if (child == 0) return logger.print_line("Hello World").ok() ? 0 : 1;
  stage.store(forked);
  static_cast<void>(pthread_join(chooser, nullptr));
  constexpr timespec step{0, 10'000'000};
  for (int waited = 0; waited < 2000; ++waited) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 6;
    nanosleep(&step, nullptr);
  }
  kill(child, SIGKILL);
  return 3;
}
