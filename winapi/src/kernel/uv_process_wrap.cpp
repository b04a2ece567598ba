// The event-loop library's spawn and kill with their Windows meaning, routed here by the linker
// (--wrap). A child runs with its argument vector as given (no shell); starting it under another
// user or group is refused (UV_ENOTSUP) before anything starts; every child ends with the
// program (tracked_children.h). A kill is the system's termination: 0 tests that
// the child runs, SIGINT, SIGKILL and SIGTERM end it at once, which it cannot catch, and its exit
// then reports exit status 1 with that signal; other signals up to 28 are not supported
// (UV_ENOSYS), others are invalid, and an ended child is UV_ESRCH.
#include <uv.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <unordered_map>

#include "kernel/spawned_processes.h"
#include "kernel/tracked_children.h"

extern "C" {
int __real_uv_spawn(uv_loop_t* loop, uv_process_t* process, const uv_process_options_t* options);
}

namespace {

constexpr int highest_signal = 28;

struct spawned_child {
  uv_exit_cb exit_cb;
  winapi::tracked_child* tracked;
  int kill_signal;  // of the last kill that succeeded
};

struct spawned_children {
  std::mutex lock;
  std::unordered_map<const uv_process_t*, spawned_child> running;
};

spawned_children& all_spawned() {
  static auto* children = new spawned_children;
  return *children;
}

// The child of the handle, no longer listed; false for a handle whose child is not.
bool take_spawned(const uv_process_t* process, spawned_child& child) {
  spawned_children& all = all_spawned();
  std::lock_guard<std::mutex> guard(all.lock);
  auto found = all.running.find(process);
  if (found == all.running.end()) return false;
  child = found->second;
  all.running.erase(found);
  return true;
}

void spawned_exited(uv_process_t* process, int64_t exit_status, int term_signal) {
  spawned_child child;
  if (!take_spawned(process, child)) return;  // its handle closed meanwhile
  winapi::forget_child(child.tracked);
  if (child.kill_signal) {
    if (term_signal == SIGKILL) exit_status = 1;
    term_signal = child.kill_signal;
  }
  if (child.exit_cb) child.exit_cb(process, exit_status, term_signal);
}

bool is_termination(int signal) { return signal == SIGINT || signal == SIGKILL || signal == SIGTERM; }

}  // namespace

namespace winapi {

void let_go_of_spawned(const uv_process_t* process) {
  spawned_child child;
  if (take_spawned(process, child)) wait_for_child_apart(child.tracked);
}

}  // namespace winapi

extern "C" int __wrap_uv_spawn(uv_loop_t* loop, uv_process_t* process, const uv_process_options_t* options) {
  if (options->flags & (UV_PROCESS_SETUID | UV_PROCESS_SETGID)) return UV_ENOTSUP;
  uv_process_options_t own = *options;
  own.exit_cb = spawned_exited;
  spawned_children& all = all_spawned();
  // held across the start, so that the exit, however soon, finds the child listed
  std::lock_guard<std::mutex> guard(all.lock);
  if (int failure = __real_uv_spawn(loop, process, &own)) return failure;
  all.running[process] = {options->exit_cb, winapi::track_child(process->pid), 0};
  return 0;
}

extern "C" int __wrap_uv_process_kill(uv_process_t* process, int signal) {
  spawned_children& all = all_spawned();
  std::lock_guard<std::mutex> guard(all.lock);
  auto found = all.running.find(process);
  if (found == all.running.end()) return process->pid ? UV_ESRCH : UV_EINVAL;
  if (signal < 0 || signal > highest_signal) return UV_EINVAL;
  spawned_child& child = found->second;
  if (winapi::child_has_ended(child.tracked)) return UV_ESRCH;
  if (signal == 0) return 0;
  if (!is_termination(signal)) return UV_ENOSYS;
  int failure = winapi::signal_child(child.tracked, SIGKILL);
  if (failure) return failure == ESRCH ? UV_ESRCH : uv_translate_sys_error(failure);
  child.kill_signal = signal;
  return 0;
}
