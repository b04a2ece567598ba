// SetTimer and KillTimer. Timers are due by the monotonic clock, so they follow the manual
// clock of tests. A window's timers belong to its thread: other threads cannot set them.
#include <algorithm>
#include <atomic>

#include "base/last_error.h"
#include "kernel/monotonic_clock.h"
#include "message/thread_queue.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

// Identifiers of thread timers (no window), process-wide so that none repeats.
std::atomic<UINT_PTR> next_thread_timer{0x7FF0};

// The queue that holds the window's timers, when the window belongs to the calling thread.
std::shared_ptr<thread_queue> timer_queue(HWND hwnd) {
  std::shared_ptr<thread_queue> me = current_queue();
  if (!hwnd) return me;
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return nullptr;
  if (w->queue != me) return winapi::fail(ERROR_ACCESS_DENIED, nullptr);
  return me;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  std::shared_ptr<thread_queue> q = timer_queue(hwnd);
  if (!q) return 0;
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::lock_guard<std::mutex> guard(q->lock);
  if (!hwnd && !q->timers.find(nullptr, id)) id = next_thread_timer++;
  q->timers.set({hwnd, id, elapse, winapi::monotonic_ns() + int64_t(elapse) * 1000000, proc});
  q->wake.notify_all();
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<thread_queue> q = timer_queue(hwnd);
  if (!q) return FALSE;
  std::lock_guard<std::mutex> guard(q->lock);
  if (!q->timers.kill(hwnd, id)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return TRUE;
}
