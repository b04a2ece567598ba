// A child gets SIGTERM when the thread that forked it ends (the parent-death signal follows the
// thread, not the process), so children are forked by a thread of their own that lives as long
// as the process: the signal then comes exactly when the program ends, by exit or by a signal.
// A pipe closed on exec tells whether the child's exec failed.
#include "kernel/child_processes.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <thread>

namespace winapi {
namespace {

struct start_request {
  std::vector<char*> argv;  // null-terminated, pointing into the caller's strings
  std::promise<bool> started;
};

// In the child of a threaded process: a few calls, none that takes a lock another thread held.
[[noreturn]] void become(const start_request& r, pid_t parent, int report) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);  // the program ended before the signal was armed
  execvp(r.argv[0], r.argv.data());
  int error = errno;
  if (write(report, &error, sizeof error) < 0) _exit(127);
  _exit(127);
}

bool fork_child(const start_request& r) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) become(r, parent, report[1]);
  close(report[1]);
  int error = 0;
  bool started = child > 0;
  if (started) {
    ssize_t got;
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    started = got == 0;  // closed by the exec
    std::thread([child] {
      int status;
      waitpid(child, &status, 0);
    }).detach();
  }
  close(report[0]);
  return started;
}

class child_starter {
 public:
  bool start(start_request& r) {
    std::future<bool> started = r.started.get_future();
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (!running_) {
        running_ = true;
        std::thread([this] { serve(); }).detach();
      }
      waiting_.push_back(&r);
    }
    wake_.notify_one();
    return started.get();
  }

 private:
  [[noreturn]] void serve() {
    for (;;) {
      start_request* r;
      {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, [this] { return !waiting_.empty(); });
        r = waiting_.front();
        waiting_.pop_front();
      }
      r->started.set_value(fork_child(*r));
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<start_request*> waiting_;
  bool running_ = false;
};

child_starter& the_starter() {
  static auto* starter = new child_starter;  // its thread runs until the process ends
  return *starter;
}

}  // namespace

bool start_child(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<std::string> kept = arguments;
  start_request r;
  for (std::string& a : kept) r.argv.push_back(a.data());
  r.argv.push_back(nullptr);
  return the_starter().start(r);
}

}  // namespace winapi
