// Running a program under strace: for the system calls it makes, and for
// faults injected into them with strace's own options (-e inject=...).
//
//   run_traced({binary}, env, {"-e", "inject=write:error=EINTR:when=1"})
//   calls:  {"open(\"/etc/localtime\", O_RDONLY|...) = 3", ..., "write(2, ...) = 32"}
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"

namespace varnel::test {

struct TracedRun {
  ChildResult result;              // strace ends as the traced program did
  std::vector<std::string> calls;  // one line per system call
};

// Nothing when strace is not installed. `prepare` runs in the child before
// strace starts, as for run_child; the program inherits what it sets.
std::optional<TracedRun> run_traced(
    const std::vector<std::string>& argv, const std::vector<std::string>& environment,
    const std::vector<std::string>& strace_options, const std::function<void()>& prepare = [] {});

// The name of the call a line of `calls` shows: "open" for "open(...) = 3".
std::string_view call_name(std::string_view line);

}  // namespace varnel::test
