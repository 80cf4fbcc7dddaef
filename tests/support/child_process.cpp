/*
 * Forks, does the work in the child and decodes the wait status into a ChildResult. run_child does
 * its exec inside run_in_child, so both share one path for forking and waiting; target_command
 * only builds an argv to pass in.
 */
#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "tests/support/build_conditions.h"

namespace varnel::test {
namespace {

// The result borrows the strings' buffers, so they must outlive it unchanged; the null at the end
// is what execve stops at.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (const auto& s : strings) result.push_back(const_cast<char*>(s.c_str()));
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildResult run_in_child(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // _exit skips the atexit handlers and stdio buffers inherited from the parent, which would
  // otherwise run or be written twice.
  if (pid == 0) _exit(body());
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ChildResult result;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

ChildResult run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      const std::function<void()>& prepare) {
  // Built before the fork, so that the child need not allocate for them.
  auto args = pointers(argv);
  auto env = pointers(environment);
  return run_in_child([&] {
    prepare();
    execve(args[0], args.data(), env.data());
    // Reached only when execve fails; 127 is also the shell's status for a command not found.
    return 127;
  });
}

std::vector<std::string> target_command(const std::string& program, const std::vector<std::string>& args) {
  const std::string_view words = emulator();
  std::vector<std::string> command;
  for (std::size_t start = 0; start < words.size();) {
    // The last word has no space after it, so npos is cut to the size. "a  b" gives "a" (0 to 1),
    // skips the empty word at 2, then gives "b" (3 to 4).
    const std::size_t end = std::min(words.find(' ', start), words.size());
    if (end > start) command.emplace_back(words.substr(start, end - start));
    start = end + 1;
  }
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

}  // namespace varnel::test
