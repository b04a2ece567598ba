// SetFocus and GetFocus: the keyboard focus of the calling thread, always inside its active
// window. Focusing a window of an inactive top-level window activates that first. The window
// losing the focus gets WM_KILLFOCUS (wParam: the window gaining it), then the window gaining
// it gets WM_SETFOCUS (wParam: the window that lost it).
#include "message/thread_queue.h"
#include "user/activation.h"
#include "user/window_object.h"

using namespace winapi::user;

namespace {

HWND live_focus(const thread_queue& q) { return q.focus && find_window(q.focus) ? q.focus : nullptr; }

void move_focus(thread_queue& me, HWND to) {
  HWND from;
  {
    window_guard guard(window_lock());
    from = live_focus(me);
  }
  if (from == to) return;
  if (from) {
    SendMessageW(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (GetFocus() != from) return;  // its handler moved the focus itself
  }
  {
    window_guard guard(window_lock());
    if (to && !find_window(to)) to = nullptr;
    me.focus = to;
  }
  if (to) SendMessageW(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}

}  // namespace

HWND GetFocus() {
  std::shared_ptr<thread_queue> me = current_queue();
  window_guard guard(window_lock());
  return live_focus(*me);
}

HWND SetFocus(HWND hwnd) {
  std::shared_ptr<thread_queue> me = current_queue();
  HWND before = GetFocus();
  if (!hwnd) {
    move_focus(*me, nullptr);
    return before;
  }
  HWND root;
  bool activate;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w || w->queue != me || w->destroying || !really_enabled(*w)) return nullptr;
    root = root_of(*w).handle;
    activate = !me->active || me->active != root || !find_window(root);
  }
  if (activate && !activate_window(root, WA_ACTIVE, false)) return nullptr;
  move_focus(*me, hwnd);
  return before;
}
