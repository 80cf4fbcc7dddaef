/*
 * Raises the signal under the action already set, and replaces that action only if the process
 * survives.
 */
#include "logger/broken_pipe.h"

#include <unistd.h>

#include <csignal>

namespace varnel::log {

void end_by_broken_pipe() {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  // A blocked signal would only stay pending when raised, so unblocking comes first.
  static_cast<void>(pthread_sigmask(SIG_UNBLOCK, &pipe_signal, nullptr));
  static_cast<void>(std::raise(SIGPIPE));

  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  static_cast<void>(sigaction(SIGPIPE, &default_action, nullptr));
  static_cast<void>(std::raise(SIGPIPE));

  ::_exit(2);
}

}  // namespace varnel::log
