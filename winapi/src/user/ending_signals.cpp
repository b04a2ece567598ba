// The signal handler only writes the signal's number into a pipe; a thread of its own, which
// lives as long as the process, reads it and does the rest with the window manager's calls.
#include "user/ending_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/tracked_children.h"
#include "message/thread_queue.h"
#include "user/window_object.h"

namespace winapi::user {
namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> signals_watched{true};
int signal_pipe[2] = {-1, -1};

void on_ending_signal(int number) {
  int saved = errno;
  unsigned char byte = static_cast<unsigned char>(number);
  if (write(signal_pipe[1], &byte, 1) < 0) {
    // a full pipe: enough signals are waiting already
  }
  errno = saved;
}

void set_handler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int number : ending_signals) sigaction(number, &action, nullptr);
}

std::vector<HWND> windows_to_close() {
  std::vector<HWND> visible, all;
  {
    window_guard guard(window_lock());
    for (HWND hwnd : top_level_windows()) {
      window* w = find_window(hwnd);
      if (!w) continue;
      all.push_back(hwnd);
      if (w->style & WS_VISIBLE) visible.push_back(hwnd);
    }
  }
  return visible.empty() ? all : visible;
}

void end_loops(int exit_code) {
  std::vector<DWORD> threads{DWORD(getpid())};  // the main thread's id is the process's
  {
    window_guard guard(window_lock());
    for (HWND hwnd : top_level_windows())
      if (window* w = find_window(hwnd)) threads.push_back(w->thread_id);
  }
  for (DWORD id : threads) {
    std::shared_ptr<thread_queue> q = find_queue(id);
    if (!q) continue;
    std::lock_guard<std::mutex> guard(q->lock);
    q->ask_to_quit(exit_code);
  }
}

void serve_signals() {
  int count = 0;
  for (;;) {
    unsigned char number;
    ssize_t got = read(signal_pipe[0], &number, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return;
    if (++count == 1) {
      for (HWND hwnd : windows_to_close()) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    } else if (count == 2) {
      // the third ends the program as the signal does, its children first
      set_handler(winapi::end_children_then_default);
      end_loops(128 + number);
    }
  }
}

}  // namespace

void watch_ending_signals() {
  static std::once_flag started;
  if (!signals_watched) return;
  std::call_once(started, [] {
    // The handler never waits: a full pipe already holds more signals than are counted.
    if (pipe2(signal_pipe, O_CLOEXEC) != 0 || fcntl(signal_pipe[1], F_SETFL, O_NONBLOCK) != 0) return;
    std::thread(serve_signals).detach();
    set_handler(on_ending_signal);
  });
}

void leave_ending_signals_alone() { signals_watched = false; }

}  // namespace winapi::user
