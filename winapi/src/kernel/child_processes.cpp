// A child gets SIGTERM when the thread that forked it ends (the parent-death signal follows the
// thread, not the process), so children are forked by a thread of their own that lives as long
// as the process: the signal then comes exactly when the program ends, by exit or by a signal.
// posix_spawnp cannot arm that signal, so the child looks the program up itself, the same way,
// from files listed before the fork. A pipe closed on exec tells whether the child's exec failed,
// and with what error.
#include "kernel/child_processes.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <thread>

namespace winapi {
namespace {

struct start_outcome {
  int pid;  // -1 when the program did not start
  int error;
};

struct start_request {
  std::vector<std::string> files;  // where the program may be, in the order they are tried
  std::vector<char*> argv;         // null-terminated, pointing into the caller's strings
  child_end end = child_end::with_program;
  std::promise<start_outcome> started;
};

// The files posix_spawnp would try: a name with a "/" as it is, else the name in each folder of
// PATH (an empty folder is the current one).
std::vector<std::string> program_files(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return {program};
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/bin:/usr/bin";
  std::vector<std::string> files;
  for (size_t start = 0;;) {
    size_t colon = folders.find(':', start);
    std::string folder = folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    files.push_back(folder.empty() ? program : folder + "/" + program);
    if (colon == std::string::npos) return files;
    start = colon + 1;
  }
}

// Errors after which the next folder of PATH is tried, as the C library's search does.
bool look_further(int error) {
  return error == ENOENT || error == ENOTDIR || error == ESTALE || error == ENODEV || error == ETIMEDOUT;
}

// In the child of a threaded process: a few calls, none that takes a lock another thread held.
[[noreturn]] void become(const start_request& r, pid_t parent, int report) {
  signal(SIGPIPE, SIG_DFL);  // ignored by this program alone
  if (r.end == child_end::with_program) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);  // the program ended before the signal was armed
  }
  int error = ENOENT;
  bool denied = false;
  for (const std::string& file : r.files) {
    execv(file.c_str(), r.argv.data());
    error = errno;
    if (error == EACCES)
      denied = true;
    else if (!look_further(error))
      break;
  }
  if (denied && look_further(error)) error = EACCES;  // a file found but not runnable is what is told
  if (write(report, &error, sizeof error) < 0) _exit(127);
  _exit(127);
}

start_outcome fork_child(const start_request& r) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {-1, errno};
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) become(r, parent, report[1]);
  int error = errno;
  close(report[1]);
  if (child > 0) {
    ssize_t got;
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    if (got == 0) error = 0;  // closed by the exec
    std::thread([child] {
      int status;
      waitpid(child, &status, 0);
    }).detach();
  }
  close(report[0]);
  return {child > 0 && error == 0 ? int(child) : -1, error};
}

class child_starter {
 public:
  start_outcome start(start_request& r) {
    std::future<start_outcome> started = r.started.get_future();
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

int start_child(const std::string& program, const std::vector<std::string>& arguments, child_end end) {
  start_request r;
  r.end = end;
  r.files = program_files(program);
  if (r.files.empty() || arguments.empty()) {
    errno = r.files.empty() ? ENOENT : EINVAL;
    return -1;
  }
  std::vector<std::string> kept = arguments;
  for (std::string& a : kept) r.argv.push_back(a.data());
  r.argv.push_back(nullptr);
  start_outcome outcome = the_starter().start(r);
  if (outcome.pid < 0) errno = outcome.error;
  return outcome.pid;
}

}  // namespace winapi
