// A mutual-exclusion lock that can be constant-initialised, so a process-wide
// object holding one needs no start-up code, and whose locking never throws.
// Use it with std::lock_guard.
#pragma once

#include <pthread.h>

namespace varnel {

class Mutex {
 public:
  constexpr Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  ~Mutex() = default;

  void lock() { pthread_mutex_lock(&mutex_); }
  void unlock() { pthread_mutex_unlock(&mutex_); }

 private:
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
};

}  // namespace varnel
