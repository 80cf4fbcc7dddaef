#include "tests/support/private_namespace.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string_view>

namespace varnel::test {
namespace {

// Only calls that are safe in a child of a process with threads.
bool write_text(const char* path, std::string_view text) {
  const int file = open(path, O_WRONLY | O_CLOEXEC);
  const bool written = file >= 0 && write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (file >= 0) close(file);
  return written;
}

// Maps `id` of the namespace outside to root in the new one: "0 ID 1".
bool map_to_root(const char* path, unsigned id) {
  std::array<char, 32> line{'0', ' '};
  std::size_t size = 2;
  std::array<char, 10> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + id % 10);
    id /= 10;
  } while (id != 0);
  while (count > 0) line[size++] = digits[--count];
  line[size++] = ' ';
  line[size++] = '1';
  return write_text(path, {line.data(), size});
}

// Namespaces of `kinds` (CLONE_NEW...) for the calling process, through a
// user namespace where it is not root; exits with no_namespace when the
// kernel allows neither.
void enter(int kinds) {
  if (unshare(kinds) == 0) return;
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (uid == 0 || unshare(CLONE_NEWUSER | kinds) != 0 || !write_text("/proc/self/setgroups", "deny") ||
      !map_to_root("/proc/self/uid_map", uid) || !map_to_root("/proc/self/gid_map", gid)) {
    _exit(no_namespace);
  }
}

}  // namespace

void enter_private_mount_namespace() {
  enter(CLONE_NEWNS);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(no_namespace);
}

void become_first_process_of_private_pid_namespace() {
  enter(CLONE_NEWPID);
  const pid_t first = fork();
  if (first == 0) return;
  int status = 0;
  if (first < 0 || waitpid(first, &status, 0) != first) _exit(no_namespace);
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  const int signal = WTERMSIG(status);
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace varnel::test
