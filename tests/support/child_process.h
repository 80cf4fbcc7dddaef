// Running code or a program in a child process and waiting for its end.
//
//   run_in_child([] { return close(0) == 0 ? 0 : 1; })      -> exited, status 0
//   run_child(target_command(binary, {"--help"}), {"TZ=UTC"}, [] { dup2(fd, 2); })
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {

struct ChildResult {
  bool exited = false;
  int exit_status = -1;  // when exited
  int signal = 0;        // when ended by a signal
};

// Runs `body` in a forked child, which exits with the status it returns.
ChildResult run_in_child(const std::function<int()>& body);

// Runs `argv` with exactly `environment` ("NAME=value" entries). `prepare`
// runs in the child just before exec: it sets descriptors and signal state.
ChildResult run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      const std::function<void()>& prepare);

// The command that runs `program`, built for the tests' target, with
// `args`: through the emulator in a cross build, where the kernel need not
// recognise the target's programs.
std::vector<std::string> target_command(const std::string& program, const std::vector<std::string>& args = {});

}  // namespace varnel::test
