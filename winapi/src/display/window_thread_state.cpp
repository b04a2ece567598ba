// Reads the window's thread queue under its lock; the wait for input polls, since the queue's
// own signal wakes the receiving thread, not an onlooker.
#include "display/window_thread_state.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "kernel/monotonic_clock.h"
#include "message/thread_queue.h"

namespace winapi::display {
namespace {

std::shared_ptr<user::thread_queue> queue_of(HWND window) {
  return user::find_queue(GetWindowThreadProcessId(window, nullptr));
}

}  // namespace

bool input_handled(HWND window, int limit_ms) {
  std::shared_ptr<user::thread_queue> q = queue_of(window);
  if (!q) return false;
  for (int waited = 0;; ++waited) {
    {
      std::lock_guard<std::mutex> guard(q->lock);
      if (!q->alive) return false;
      if (q->input.empty() && q->activation_requests.empty()) break;
    }
    if (waited >= limit_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SendMessageW(window, WM_NULL, 0, 0);
  return true;
}

bool posted_handled(HWND window, int limit_ms) {
  std::shared_ptr<user::thread_queue> q = queue_of(window);
  if (!q) return false;
  // A marker behind what is posted: once the thread took it, it took everything before it.
  static std::atomic<WPARAM> markers{0};
  const WPARAM marker = ++markers;
  constexpr LPARAM marker_tag = 0x76656c6b;
  if (!PostMessageW(window, WM_NULL, marker, marker_tag)) return false;
  for (int waited = 0;; ++waited) {
    {
      std::lock_guard<std::mutex> guard(q->lock);
      if (!q->alive) return false;
      bool pending = false;
      for (const MSG& m : q->posted) pending = pending || (m.message == WM_NULL && m.wParam == marker && m.lParam == marker_tag);
      if (!pending) return true;
    }
    if (waited >= limit_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

namespace {

// When the window's thread's next timer is due; never without a timer or a thread.
int64_t next_timer_of(HWND window) {
  std::shared_ptr<user::thread_queue> q = queue_of(window);
  if (!q) return INT64_MAX;
  std::lock_guard<std::mutex> guard(q->lock);
  return q->timers.next_due();
}

}  // namespace

bool timer_due(HWND window) { return next_timer_of(window) <= monotonic_ns(); }

bool timer_armed(HWND window) { return next_timer_of(window) != INT64_MAX; }

}  // namespace winapi::display
