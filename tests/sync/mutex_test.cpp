#include "sync/mutex.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

namespace varnel {
namespace {

// Threads that fight for the lock, so that most of them find it held and
// sleep, each count a plain integer up under it: the total comes out exact
// only if no two ever hold it at once and every sleeper is woken (a lost
// wake-up hangs the test). errno is as each thread left it.
TEST(Mutex, ExcludesAndWakesEveryThreadThatWaits) {
  constexpr int threads = 8;
  constexpr int rounds = 20000;
  Mutex mutex;
  long total = 0;
  std::vector<int> errno_changed(threads);
  std::vector<std::thread> counters;
  for (int i = 0; i < threads; ++i) {
    counters.emplace_back([&, i] {
      for (int round = 0; round < rounds; ++round) {
        errno = 12345;
        const std::lock_guard lock(mutex);
        if (errno != 12345) errno_changed[static_cast<std::size_t>(i)] = 1;
        ++total;
      }
    });
  }
  for (auto& counter : counters) counter.join();
  EXPECT_EQ(total, long{threads} * rounds);
  for (const int changed : errno_changed) EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace varnel
