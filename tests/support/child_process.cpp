#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace varnel::test {
namespace {

std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (const auto& s : strings) result.push_back(const_cast<char*>(s.c_str()));
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildResult run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      const std::function<void()>& prepare) {
  auto args = pointers(argv);
  auto env = pointers(environment);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    prepare();
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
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

std::vector<std::string> emulated_command(std::string_view emulator, const std::string& program,
                                          const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < emulator.size();) {
    const std::size_t end = std::min(emulator.find(' ', start), emulator.size());
    if (end > start) words.emplace_back(emulator.substr(start, end - start));
    start = end + 1;
  }
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

}  // namespace varnel::test
