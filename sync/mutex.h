// The C library's mutex, as a lock that std::lock_guard takes: constant-
// initialised, so that a process-wide object holding one needs no start-up
// code, and trivially destructible, so that such an object needs no
// destructor at exit either (a mutex that is not destroyed holds nothing on
// Linux). Locking a mutex of the default type cannot fail; the results of
// pthread_mutex_lock and pthread_mutex_unlock are not looked at.
// As any lock, it is held for ever in a child forked while another thread
// held it (logger/logger.h says what that means for logging).
#pragma once

#include <pthread.h>

namespace varnel {

class Mutex {
 public:
  constexpr Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  ~Mutex() = default;

  void lock() { static_cast<void>(pthread_mutex_lock(&mutex_)); }
  void unlock() { static_cast<void>(pthread_mutex_unlock(&mutex_)); }

 private:
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
};

}  // namespace varnel
