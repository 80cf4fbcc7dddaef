#include "sync/mutex.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace varnel {
namespace {

// The operations of futex(2), part of the kernel's ABI; the C library's
// headers do not all carry them (musl's do not).
constexpr int futex_wait = 0;            // FUTEX_WAIT
constexpr int futex_wake = 1;            // FUTEX_WAKE
constexpr int futex_private_flag = 128;  // FUTEX_PRIVATE_FLAG: the word is not shared with other processes

// The kernel reads the atomic's word; std::atomic<std::uint32_t> is that
// word alone.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// Neither call reports anything a caller acts on (EAGAIN and EINTR only
// mean "look again"), and a lock leaves errno as it found it.
void futex(std::atomic<std::uint32_t>& word, int operation, std::uint32_t value) {
  const int saved_errno = errno;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): syscall(2) is the only way to reach futex(2)
  static_cast<void>(syscall(SYS_futex, &word, operation | futex_private_flag, value, nullptr, nullptr, 0));
  errno = saved_errno;
}

}  // namespace

void Mutex::lock_contended() {
  // Mark the lock as having sleepers before sleeping, so that its holder's
  // unlock wakes one; a thread that wakes takes it the same way, and so
  // keeps the mark for whoever may still sleep.
  while (state_.exchange(held_with_sleepers, std::memory_order_acquire) != free) {
    futex(state_, futex_wait, held_with_sleepers);
  }
}

void Mutex::wake_one() { futex(state_, futex_wake, 1); }

}  // namespace varnel
