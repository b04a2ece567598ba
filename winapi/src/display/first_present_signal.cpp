// The descriptor is taken at start-up, while the process has one thread: the variable is
// removed and the descriptor kept from children, so that a program this one starts never
// writes into whatever that number names by then.
#include "display/first_present_signal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace winapi::display {
namespace {

int take_descriptor() {
  const char* text = std::getenv("VELKO_PRESENTED_FD");
  if (!text) return -1;
  int fd = -1;
  auto [end, error] = std::from_chars(text, text + std::strlen(text), fd);
  bool usable = error == std::errc() && *end == '\0' && fd > 2 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
  unsetenv("VELKO_PRESENTED_FD");
  return usable ? fd : -1;
}

std::atomic<int> presented_fd{take_descriptor()};

}  // namespace

void signal_first_present() {
  int fd = presented_fd.exchange(-1);
  if (fd < 0) return;
  // A reader that is gone waits for nothing any more; the SIGPIPE of writing to it would end
  // the program, so it is held back for the write and taken if the write raised it.
  sigset_t pipe_signal, held;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &held);
  sigset_t pending;
  bool already_pending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
  if (write(fd, "p", 1) < 0 && errno == EPIPE && !already_pending) {
    timespec now{};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  close(fd);
}

}  // namespace winapi::display
