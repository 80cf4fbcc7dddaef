// Private namespaces for a child about to exec the program under test: a
// mount namespace of its own, where a test hides or replaces a directory,
// or a PID namespace whose first process, PID 1, the program becomes, as in
// a container run without an init. As root directly; as another user
// through a user namespace that maps the user to root, where the kernel
// allows one (not in a chroot, nor where user namespaces are turned off).
// A child that cannot enter them exits with no_namespace, which the test
// reads as a reason to skip.
//
//   run_child(argv, environment, [] {
//     enter_private_mount_namespace();
//     if (mount("none", "/usr/share/zoneinfo", "tmpfs", MS_RDONLY, nullptr) != 0) _exit(no_namespace);
//   });
#pragma once

namespace varnel::test {

inline constexpr int no_namespace = 77;
inline constexpr const char* no_namespace_reason =
    "no private namespace here: neither root nor a user namespace (a chroot, or user namespaces turned off)";

// A mount namespace of the child's own, whose mounts reach no other.
void enter_private_mount_namespace();

// The rest of the child runs as PID 1 of a new PID namespace: it forks
// that process, and itself waits for it and ends as it did.
void become_first_process_of_private_pid_namespace();

}  // namespace varnel::test
