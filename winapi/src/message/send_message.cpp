// SendMessageW, CallWindowProcW and InSendMessageEx. A message for a window of another thread
// waits in that thread's queue until it retrieves messages; meanwhile the sender answers the
// messages sent to it, so two threads sending to each other do not deadlock.
#include "base/last_error.h"
#include "message/delivery.h"
#include "message/thread_queue.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::user {

LRESULT deliver_to_window(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w || !w->proc) return 0;
    proc = w->proc;
  }
  return proc(hwnd, message, wparam, lparam);
}

namespace {

LRESULT send_across(std::shared_ptr<thread_queue> target, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  std::shared_ptr<thread_queue> me = current_queue();
  sent_message sent{hwnd, message, wparam, lparam, 0, false, me};
  {
    std::lock_guard<std::mutex> guard(target->lock);
    if (!target->alive) return 0;
    target->sends.push_back(&sent);
    target->notify(QS_SENDMESSAGE);
  }
  std::unique_lock<std::mutex> guard(me->lock);
  while (!sent.done) {
    if (!me->sends.empty()) {
      guard.unlock();
      answer_sent_messages(*me);
      guard.lock();
      continue;
    }
    me->wake.wait(guard);
  }
  return sent.result;
}

}  // namespace
}  // namespace winapi::user

using namespace winapi::user;

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  std::shared_ptr<thread_queue> target;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return 0;
    target = w->queue;
  }
  if (target == current_queue()) {
    thread_message_state& state = message_state();
    DWORD outer = state.send_kind;
    state.send_kind = ISMEX_NOSEND;
    LRESULT result = deliver_to_window(hwnd, message, wparam, lparam);
    state.send_kind = outer;
    return result;
  }
  return send_across(std::move(target), hwnd, message, wparam, lparam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

DWORD InSendMessageEx(LPVOID) { return message_state().send_kind; }

BOOL InSendMessage() { return (message_state().send_kind & ISMEX_SEND) ? TRUE : FALSE; }
