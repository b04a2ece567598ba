// DestroyWindow: owned windows first; then the window is hidden, gives up the activation and the
// focus, loses the capture, and gets WM_DESTROY before its children do (each child before its own children); WM_NCDESTROY goes
// from the innermost children up to the window, and each window leaves the table after its
// WM_NCDESTROY with its timers and posted messages. Handles are never given out again.
#include <algorithm>

#include "base/last_error.h"
#include "display/display.h"
#include "message/thread_queue.h"
#include "user/activation.h"
#include "user/parent_notify.h"
#include "user/window_object.h"
#include "user/window_teardown.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

std::vector<HWND> owned_by(HWND owner) {
  std::vector<HWND> out;
  for (HWND h : top_level_windows())
    if (window* w = find_window(h); w && w->owner == owner) out.push_back(h);
  return out;
}

std::vector<HWND> children_of(HWND hwnd) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  return w ? w->children : std::vector<HWND>{};
}

void mark_destroying(window& w) {
  w.destroying = true;
  for (HWND c : w.children)
    if (window* child = find_window(c)) mark_destroying(*child);
}

void send_destroy(HWND hwnd) {
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : children_of(hwnd)) send_destroy(child);
}

// Drops what the window's queue holds for it.
void forget_queued(window& w) {
  std::lock_guard<std::mutex> guard(w.queue->lock);
  w.queue->timers.kill_window(w.handle);
  std::erase_if(w.queue->posted, [&](const MSG& m) { return m.hwnd == w.handle; });
  std::erase_if(w.queue->input, [&](const input_event& e) {
    return e.state == input_event::stage::cooked && e.msg.hwnd == w.handle;
  });
}

void free_window(HWND hwnd) {
  bool top_level;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w) return;
    top_level = !w->is_child();
    forget_queued(*w);
    remove_window(hwnd);
  }
  if (top_level) winapi::display::current_display().window_destroyed(hwnd);
}

void send_nc_destroy(HWND hwnd) {
  for (HWND child : children_of(hwnd)) send_nc_destroy(child);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  free_window(hwnd);
}

}  // namespace

namespace winapi::user {

void destroy_thread_windows(thread_queue& q) {
  std::vector<HWND> gone;
  {
    window_guard guard(window_lock());
    gone = q.windows;
    for (HWND h : gone) remove_window(h);
  }
  for (HWND h : gone) winapi::display::current_display().window_destroyed(h);
}

}  // namespace winapi::user

BOOL DestroyWindow(HWND hwnd) {
  bool child, visible;
  std::vector<HWND> owned;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return FALSE;
    if (w->queue != current_queue()) return winapi::fail(ERROR_ACCESS_DENIED, FALSE);
    if (w->destroying) return TRUE;
    child = w->is_child();
    visible = (w->style & WS_VISIBLE) != 0;
    owned = owned_by(hwnd);
    mark_destroying(*w);
  }
  if (child) notify_parent(hwnd, WM_DESTROY);
  for (HWND o : owned) DestroyWindow(o);
  if (visible)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  window_leaving(hwnd, leaving_reason::destroyed);
  if (GetCapture() == hwnd || IsChild(hwnd, GetCapture())) ReleaseCapture();
  send_destroy(hwnd);
  send_nc_destroy(hwnd);
  return TRUE;
}
