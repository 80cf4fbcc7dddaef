#include "tests/support/capped_address_space.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/build_conditions.h"
#include "tests/support/child_process.h"

namespace varnel::test {

std::optional<int> run_with_capped_address_space(std::size_t headroom, const std::function<int()>& body) {
  if (!emulator().empty() || sanitized()) return std::nullopt;
  const ChildResult result = run_in_child([&] {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) return 100;
    const rlimit cap{static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE)) + headroom, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &cap) != 0) return 101;
    return body();
  });
  return result.exited ? result.exit_status : 128 + result.signal;
}

void exhaust_heap() {
  // Every size down to the smallest: the allocator keeps freed blocks by
  // size, and a block of one size is not handed out for another.
  // The blocks are kept through a volatile pointer, or the compiler, which
  // sees them unused, would drop the allocations.
  void* volatile block = nullptr;
  for (std::size_t size = 4096; size > 0; size -= 8) {
    do {
      block = std::malloc(size);
    } while (block != nullptr);
  }
}

}  // namespace varnel::test
