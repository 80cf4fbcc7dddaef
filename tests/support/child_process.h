// Running a program as a child with a prepared environment, descriptors and
// signal state.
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

// Runs `argv` with exactly `environment` ("NAME=value" entries). `prepare`
// runs in the child just before exec: it sets descriptors and signal state.
ChildResult run_child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      const std::function<void()>& prepare);

// The command that runs `program` with `args`, through `emulator` (its words
// separated by spaces; empty for none): in a cross build the kernel need not
// recognise the target's programs.
std::vector<std::string> emulated_command(std::string_view emulator, const std::string& program,
                                          const std::vector<std::string>& args);

}  // namespace varnel::test
