// A mutual-exclusion lock that can be constant-initialised, so a process-wide
// object holding one needs no start-up code, and whose locking never throws.
// Use it with std::lock_guard.
//
// It is Linux's futex lock: one atomic word that is 0 when free, 1 when held,
// and 2 when held with threads (perhaps) asleep on it (futex(2)). Taking a
// free lock and giving it back are one atomic instruction each; only a
// thread that finds the lock held makes a system call, to sleep until the
// holder wakes it.
#pragma once

#include <atomic>
#include <cstdint>

namespace varnel {

class Mutex {
 public:
  constexpr Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  ~Mutex() = default;

  void lock() {
    std::uint32_t expected = free;
    if (!state_.compare_exchange_strong(expected, held, std::memory_order_acquire, std::memory_order_relaxed)) {
      lock_contended();
    }
  }
  void unlock() {
    if (state_.exchange(free, std::memory_order_release) == held_with_sleepers) wake_one();
  }

 private:
  static constexpr std::uint32_t free = 0;
  static constexpr std::uint32_t held = 1;
  static constexpr std::uint32_t held_with_sleepers = 2;

  void lock_contended();
  void wake_one();

  std::atomic<std::uint32_t> state_{free};
};

}  // namespace varnel
