// PeekMessageW and GetMessageW: serve activation changes and answer sent messages, then take a
// posted message, an input message, WM_QUIT, WM_PAINT or a due WM_TIMER, in this order (an
// input message that waited behind enough later posts goes before them); WH_GETMESSAGE hooks
// see (and may rewrite) what is returned.
#include <algorithm>

#include "base/last_error.h"
#include "kernel/monotonic_clock.h"
#include "message/hooks.h"
#include "message/input_queue.h"
#include "message/message_filter.h"
#include "message/thread_queue.h"
#include "paint/paint_queue.h"
#include "sysinfoapi.h"
#include "user/activation.h"
#include "user/cursor_position.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::user {
namespace {

MSG made_now(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return {hwnd, message, wparam, lparam, GetTickCount(), cursor_position()};
}

// Under q.lock: of the due timers passing the filter, the one due the longest (the first of
// equals), so that a short timer due again at every look never starves another; removing
// restarts its interval, so a timer is never due twice at once.
bool take_timer(thread_queue& q, const message_filter& f, bool remove, MSG& out) {
  if (!f.number(WM_TIMER)) return false;
  int64_t now = monotonic_ns();
  const timer* oldest = q.timers.due_longest(now, [&](HWND hwnd) { return f.window(hwnd); });
  if (!oldest) return false;
  out = made_now(oldest->hwnd, WM_TIMER, oldest->id, reinterpret_cast<LPARAM>(oldest->proc));
  if (remove) q.timers.postpone(*oldest, now + int64_t(oldest->interval_ms) * 1000000);
  return true;
}

bool take_posted(thread_queue& q, const message_filter& f, bool remove, MSG& out) {
  std::lock_guard<std::mutex> guard(q.lock);
  auto it = std::find_if(q.posted.begin(), q.posted.end(), [&](const MSG& m) { return f.accepts(m); });
  if (it == q.posted.end()) return false;
  out = *it;
  if (remove) {
    q.posted.erase(it);
    note_posted_taken(q);
  }
  return true;
}

bool take_quit(thread_queue& q, const message_filter& f, bool remove, MSG& out) {
  std::lock_guard<std::mutex> guard(q.lock);
  if (!q.quit || (f.hwnd && f.hwnd != reinterpret_cast<HWND>(-1)) || !f.number(WM_QUIT)) return false;
  out = made_now(nullptr, WM_QUIT, WPARAM(q.quit_code), 0);
  if (remove) q.quit = false;
  return true;
}

// Posted messages, input and WM_QUIT; `extra` is the extra information of input.
bool take_queued(thread_queue& q, const message_filter& f, bool remove, MSG& out, LPARAM& extra) {
  bool input_first;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    q.changed = 0;
    input_first = input_goes_first(q);
  }
  if (input_first && take_input(q, f, remove, out, extra)) return true;
  if (take_posted(q, f, remove, out)) return true;
  if (!input_first && take_input(q, f, remove, out, extra)) return true;
  return take_quit(q, f, remove, out);
}

bool take_timer_locked(thread_queue& q, const message_filter& f, bool remove, MSG& out) {
  std::lock_guard<std::mutex> guard(q.lock);
  return take_timer(q, f, remove, out);
}

bool peek(MSG& out, const message_filter& f, bool remove) {
  std::shared_ptr<thread_queue> q = current_queue();
  serve_activation_requests(*q);
  answer_sent_messages(*q);
  LPARAM extra = 0;
  bool found = take_queued(*q, f, remove, out, extra);
  if (!found && f.number(WM_PAINT)) {
    if (HWND h = window_needing_paint(*q, f.hwnd)) {
      out = made_now(h, WM_PAINT, 0, 0);
      found = true;
    }
  }
  if (!found) found = take_timer_locked(*q, f, remove, out);
  if (!found) return false;
  call_hooks(WH_GETMESSAGE, 0, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&out));
  thread_message_state& state = message_state();
  state.time = out.time;
  state.pos = out.pt;
  state.extra_info = extra;
  return true;
}

bool valid_filter_window(HWND hwnd) {
  if (!hwnd || hwnd == reinterpret_cast<HWND>(-1)) return true;
  window_guard guard(window_lock());
  return find_window_or_fail(hwnd) != nullptr;
}

}  // namespace
}  // namespace winapi::user

using namespace winapi::user;

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (!msg || !valid_filter_window(hwnd)) return FALSE;
  return peek(*msg, {hwnd, filter_min, filter_max}, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  if (!msg) return winapi::fail(ERROR_INVALID_PARAMETER, -1);
  if (!valid_filter_window(hwnd)) return -1;
  message_filter f{hwnd, filter_min, filter_max};
  std::shared_ptr<thread_queue> q = current_queue();
  while (!peek(*msg, f, true)) wait_for_messages(*q, QS_ALLINPUT, INFINITE);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

LONG GetMessageTime() { return LONG(message_state().time); }

DWORD GetMessagePos() {
  POINT p = message_state().pos;
  return DWORD(MAKELONG(p.x, p.y));
}

LPARAM GetMessageExtraInfo() { return message_state().extra_info; }
