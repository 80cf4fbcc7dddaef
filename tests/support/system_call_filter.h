// A seccomp filter that lets a process make only the system calls varnel's
// manual lists (man/system_calls.txt, as this architecture numbers them)
// and kills it at any other, so that a test of the built program fails
// wherever varnel makes a call the list lacks.
//
//   run_child(argv, environment, [] { ...; install_system_call_filter(); });
#pragma once

namespace varnel::test {

// Whether the filter can confine the program here: natively, on an
// architecture it knows; under an emulator it would confine the emulator.
[[nodiscard]] bool system_call_filter_available();

// For a child about to exec the program: sets no_new_privs and the filter.
// A child that cannot exits with status 120.
void install_system_call_filter();

// For a child that tests a writer, where the filter is available: every
// write() then answers 0, taking nothing and reporting no error, which no
// descriptor does by itself. A child that cannot exits with status 120.
void answer_every_write_with_zero();

}  // namespace varnel::test
