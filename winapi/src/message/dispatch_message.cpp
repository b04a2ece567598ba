// DispatchMessageW. A thread message of the layer's tasks runs its task. A WM_TIMER that names a
// timer procedure calls it only when the thread has that timer with that procedure, so a
// posted WM_TIMER with a made-up lParam never calls an arbitrary address, and a killed timer's
// message calls nothing. A window whose native window another program destroyed is destroyed
// here, on its thread.

#include "base/last_error.h"
#include "display/display.h"
#include "message/delivery.h"
#include "message/thread_queue.h"
#include "message/thread_tasks.h"
#include "sysinfoapi.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

TIMERPROC registered_timer_proc(const MSG& msg) {
  std::shared_ptr<thread_queue> q = current_queue();
  std::lock_guard<std::mutex> guard(q->lock);
  auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
  const timer* t = q->timers.find(msg.hwnd, msg.wParam);
  return t && t->proc == proc ? proc : nullptr;
}

}  // namespace

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    if (TIMERPROC proc = registered_timer_proc(*msg)) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (run_task_message(*msg) || !msg->hwnd) return 0;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(msg->hwnd);
    if (!w) return 0;
    if (w->queue != current_queue()) return winapi::fail(ERROR_WINDOW_OF_OTHER_THREAD, LRESULT(0));
  }
  if (msg->message == winapi::display::native_window_lost_message()) {
    DestroyWindow(msg->hwnd);
    return 0;
  }
  thread_message_state& state = message_state();
  DWORD outer = state.send_kind;
  state.send_kind = ISMEX_NOSEND;
  LRESULT result = deliver_to_window(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  state.send_kind = outer;
  return result;
}
