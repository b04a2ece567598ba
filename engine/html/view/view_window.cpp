// The view's native window: its registration under the handle, and the safety pump that serves
// the due timers and idle work of the calling thread's views from paints and frame ticks.
#include <processthreadsapi.h>
#include <winuser.h>

#include "html/view/input_batch_scope.h"
#include "html/view/view.h"
#include "html/view/view_registry.h"

namespace html {

void view::attach_hwnd(HWND handle) { html::attach_hwnd(this, handle); }

void view::detach_hwnd(HWND handle) { html::detach_hwnd(handle); }

namespace {

thread_local uint32_t thread_view_ticks = 0;

void serve_due_timers(view* v) {
  input_batch_scope batch(v, true);
  v->fire_due_timers();
  v->do_idle();
}

}  // namespace

void view::tick_thread_views() {
  if ((thread_view_ticks++ & 0xF) != 0xF) return;
  DWORD thread = GetCurrentThreadId();
  for (const tool::handle<view>& v : calling_thread_views()) {
    HWND window = v->get_hwnd();
    if (!window || GetWindowThreadProcessId(window, nullptr) != thread) continue;
    serve_due_timers(v.ptr());
  }
}

}  // namespace html
