// Runs a program COUNT times, one after another, with its standard output
// and standard error on /dev/null, and prints the wall time of all the runs in seconds and the
// minor page faults of each run (the median), as the kernel counts them.
//
//   spawn_loop COUNT PROGRAM [ARGUMENT...]   ->  "0.1034 12"
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): the environment passed on

int main(int argc, char** argv) {
  int count = 0;
  if (argc < 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), count).ec != std::errc{} || count < 1) {
    static_cast<void>(std::fputs("usage: spawn_loop COUNT PROGRAM [ARGUMENT...]\n", stderr));
    return 2;
  }
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, null, 1);
  posix_spawn_file_actions_adddup2(&actions, null, 2);
  std::vector<long> faults;
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < count; ++run) {
    pid_t child = 0;
    if (posix_spawn(&child, argv[2], &actions, nullptr, argv + 2, environ) != 0) return 1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    faults.push_back(usage.ru_minflt);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::nth_element(faults.begin(), faults.begin() + count / 2, faults.end());
  std::printf("%.6f %ld\n", elapsed.count(), faults[static_cast<std::size_t>(count / 2)]);
  return 0;
}
