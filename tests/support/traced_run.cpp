/*
 * Runs a command under strace, logging to a temporary file, and returns the child's result with
 * the log's call lines.
 */
#include "tests/support/traced_run.h"

#include <unistd.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace varnel::test {

constexpr const char* strace_path = "/usr/bin/strace";

std::optional<TracedRun> run_traced(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                                    const std::vector<std::string>& strace_options,
                                    const std::function<void()>& prepare) {
  if (access(strace_path, X_OK) != 0) return std::nullopt;
  // Must outlive the reading below: its destructor deletes the log.
  const TempDir dir;
  const std::string log = (dir.path() / "calls").string();
  std::vector<std::string> command{strace_path, "-qq", "-o", log};
  // strace takes its first non-option argument as the program to run, so its own options must come
  // before `argv`.
  command.insert(command.end(), strace_options.begin(), strace_options.end());
  command.insert(command.end(), argv.begin(), argv.end());

  TracedRun run;
  run.result = run_child(command, environment, prepare);
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    // Not calls: the program's end ("+++ exited with 0 +++") and signals.
    if (!line.starts_with("+++") && !line.starts_with("---")) run.calls.push_back(line);
  }
  return run;
}

// Without a '(', find gives npos and the whole line comes back.
std::string_view call_name(std::string_view line) { return line.substr(0, line.find('(')); }

}  // namespace varnel::test
