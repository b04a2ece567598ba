// The children are kept in blocks of slots that are never freed, so that a signal handler walks
// them without a lock: a slot's process id is set last when it is taken and cleared first when
// it is given back. Each child is reached through a process file descriptor, which names that
// process alone, never another that got its id after it was waited for. A forked copy of the
// program (before its exec, or a test's death-test child) is not the children's parent and ends
// none of them.
#include "kernel/tracked_children.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

namespace winapi {

struct tracked_child {
  std::atomic<int> pid{0};  // 0: a free slot
  std::atomic<int> owner{0};
  std::atomic<int> pidfd{-1};
};

namespace {

constexpr int slots_per_block = 64;
constexpr int grace_step_ms = 10;

struct child_block {
  tracked_child slots[slots_per_block];
  std::atomic<child_block*> next{nullptr};
};

child_block first_children;  // constant-initialised: there from the start, never destroyed
std::mutex growing_children;

// Signals that end the program by default and that a handler can catch.
constexpr int program_ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM,   SIGTERM, SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};

template <class Visit>
void each_child(Visit visit) {
  for (child_block* b = &first_children; b; b = b->next.load())
    for (tracked_child& c : b->slots)
      if (c.pid.load() != 0 && c.owner.load() == getpid()) visit(c);
}

tracked_child* free_slot() {
  for (child_block* b = &first_children;; b = b->next.load()) {
    for (tracked_child& c : b->slots) {
      int none = 0;
      if (c.owner.load() == 0 && c.owner.compare_exchange_strong(none, -1)) return &c;
    }
    std::lock_guard<std::mutex> guard(growing_children);
    if (!b->next.load()) b->next.store(new child_block);
  }
}

void end_at_exit() { end_tracked_children(); }

void set_up_ending() {
  std::atexit(end_at_exit);
  for (int number : program_ending_signals) {
    struct sigaction now {};
    if (sigaction(number, nullptr, &now) != 0 || now.sa_handler != SIG_DFL || (now.sa_flags & SA_SIGINFO)) continue;
    struct sigaction ending {};
    ending.sa_handler = end_children_then_default;
    sigemptyset(&ending.sa_mask);
    sigaction(number, &ending, nullptr);
  }
}

bool still_running(const tracked_child& c) {
  int fd = c.pidfd.load();
  if (fd >= 0) {
    pollfd ended{fd, POLLIN, 0};
    return poll(&ended, 1, 0) == 0;
  }
  siginfo_t info{};
  return waitid(P_PID, id_t(c.pid.load()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool any_running() {
  bool running = false;
  each_child([&](const tracked_child& c) { running = running || still_running(c); });
  return running;
}

void signal_each(int signal) {
  each_child([&](const tracked_child& c) {
    if (still_running(c)) signal_child(&c, signal);
  });
}

}  // namespace

tracked_child* track_child(int pid) {
  static std::once_flag ending;
  std::call_once(ending, set_up_ending);
  tracked_child* c = free_slot();
  c->pidfd.store(int(syscall(SYS_pidfd_open, pid, 0)));
  c->owner.store(getpid());
  c->pid.store(pid);
  return c;
}

void forget_child(tracked_child* c) {
  c->pid.store(0);
  int fd = c->pidfd.exchange(-1);
  if (fd >= 0) close(fd);
  c->owner.store(0);
}

void wait_for_child_apart(tracked_child* c) {
  std::thread([c] {
    siginfo_t info{};
    int fd = c->pidfd.load();
    if (fd >= 0)
      waitid(P_PIDFD, id_t(fd), &info, WEXITED);
    else
      waitid(P_PID, id_t(c->pid.load()), &info, WEXITED);
    forget_child(c);
  }).detach();
}

bool child_has_ended(const tracked_child* c) { return !still_running(*c); }

// A slot given back meanwhile has no process id: no signal then goes to a group (kill of 0).
int signal_child(const tracked_child* c, int signal) {
  int pid = c->pid.load();
  if (pid <= 0) return ESRCH;
  int fd = c->pidfd.load();
  long sent = fd >= 0 ? syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0) : kill(pid, signal);
  return sent == 0 ? 0 : errno;
}

void end_tracked_children() {
  if (!any_running()) return;
  signal_each(SIGTERM);
  timespec step{0, grace_step_ms * 1000000L};
  for (int waited = 0; waited < children_grace_ms && any_running(); waited += grace_step_ms) nanosleep(&step, nullptr);
  signal_each(SIGKILL);
}

void end_children_then_default(int signal) {
  int saved = errno;
  end_tracked_children();
  std::signal(signal, SIG_DFL);
  raise(signal);
  errno = saved;
}

}  // namespace winapi
