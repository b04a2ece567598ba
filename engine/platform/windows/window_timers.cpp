// Window timers and the wake-up that makes a window drain the work posted to its view. The
// wake-up is a 10 ms timer while little is pending and a posted "TrovexIdle" under a burst.
// A window's timers belong to its thread (SetTimer fails elsewhere), so a wake-up asked from
// another thread posts "TrovexIdle" instead: posted work never waits for unrelated input.
#include "html/view/current_view.h"
#include "platform/windows/window.h"
#include "platform/windows/window_classes.h"

namespace mswin {

void CALLBACK window_timer_proc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  tool::handle<html::view> v = html::view::from_hwnd(hwnd);
  auto* w = dynamic_cast<window*>(v.ptr());
  if (!w) {
    KillTimer(hwnd, id);
    return;
  }
  html::current_view_scope current(w);
  if (id == window::wakeup_timer_id) {
    if (w->do_idle()) w->stop_wakeup();
    return;
  }
  if (id == window::animation_timer_id) {
    w->on_animation_timer();
    return;
  }
  w->on_timer(id);
}

void window::set_window_timer(uint64_t id, uint32_t ms, uint64_t* cookie) {
  if (!hwnd) return;
  uint64_t result;
  if (ms == 0)
    result = KillTimer(hwnd, UINT_PTR(id));
  else
    result = SetTimer(hwnd, UINT_PTR(id), ms < minimum_timer_ms ? minimum_timer_ms : ms, window_timer_proc);
  if (cookie) *cookie = result;
}

void window::schedule_idle() {
  tool::auto_lock guard(lock);
  if (!hwnd) return;
  bool own_thread = GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
  if (own_thread && count_pending() < wakeup_timer_limit) {
    wakeup_timer = SetTimer(hwnd, wakeup_timer_id, wakeup_delay_ms, window_timer_proc);
    return;
  }
  PostMessageW(hwnd, messages().idle, 0, 0);
}

void window::stop_wakeup() {
  tool::auto_lock guard(lock);
  if (!hwnd) {
    wakeup_timer = 0;
    return;
  }
  if (count_pending() != 0 && !is_destroying_window() && !destroying) return;
  KillTimer(hwnd, wakeup_timer_id);
  wakeup_timer = 0;
}

}  // namespace mswin
