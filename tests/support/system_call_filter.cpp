#include "tests/support/system_call_filter.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "tests/support/build_conditions.h"
// listed_system_calls: the numbers of the listed calls this architecture
// has, written by the build from man/system_calls.txt.
#include "tests/support/listed_system_calls.h"

namespace varnel::test {
namespace {

// The architecture a filter names in each call's data: the one this
// program is built for, whose numbers the list has.
#if defined(__x86_64__)
constexpr std::uint32_t architecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t architecture = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr std::uint32_t architecture = AUDIT_ARCH_AARCH64;
#elif defined(__arm__)
constexpr std::uint32_t architecture = AUDIT_ARCH_ARM;
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::uint32_t architecture = AUDIT_ARCH_PPC64LE;
#elif defined(__s390x__)
constexpr std::uint32_t architecture = AUDIT_ARCH_S390X;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::uint32_t architecture = AUDIT_ARCH_RISCV64;
#elif defined(__loongarch64) && defined(AUDIT_ARCH_LOONGARCH64)
constexpr std::uint32_t architecture = AUDIT_ARCH_LOONGARCH64;
#else
constexpr std::uint32_t architecture = 0;
#endif

sock_filter statement(std::uint16_t code, std::uint32_t k) { return {code, 0, 0, k}; }
// To the next instruction but `if_equal` when the value loaded is `k`, else
// but `otherwise`.
sock_filter jump(std::uint32_t k, std::uint8_t if_equal, std::uint8_t otherwise) {
  return {BPF_JMP | BPF_JEQ | BPF_K, if_equal, otherwise, k};
}

// Sets no_new_privs and `program`, or exits with status 120.
void install(std::span<const sock_filter> program) {
  const sock_fprog filter{static_cast<unsigned short>(program.size()), const_cast<sock_filter*>(program.data())};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
    _exit(120);
  }
}

}  // namespace

bool system_call_filter_available() { return architecture != 0 && emulator().empty(); }

void install_system_call_filter() {
  // The call's architecture must be this one, and its number one listed;
  // anything else ends the process at once, as SIGSYS. Built in place, with
  // no allocation, in a child of a process that may have other threads.
  constexpr std::size_t listed = std::size(listed_system_calls);
  std::array<sock_filter, 5 + 2 * listed> program{};
  std::size_t next = 0;
  program[next++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
  program[next++] = jump(architecture, 1, 0);
  program[next++] = statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
  program[next++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
  for (const long number : listed_system_calls) {
    program[next++] = jump(static_cast<std::uint32_t>(number), 0, 1);
    program[next++] = statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  }
  program[next++] = statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
  install({program.data(), next});
}

void answer_every_write_with_zero() {
  // SECCOMP_RET_ERRNO with an errno of 0 makes the call return 0 unmade.
  const std::array program = {
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      jump(architecture, 0, 3),
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      jump(SYS_write, 0, 1),
      statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO),
      statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  install(program);
}

}  // namespace varnel::test
