// Update regions, and the WM_PAINT candidates of a thread's queue.
#include "message/thread_queue.h"
#include "paint/paint_queue.h"
#include "paint/update_region.h"
#include "user/window_object.h"

namespace winapi::user {

void invalidate_locked(window& w, const RECT* rect, bool erase) {
  RECT all{0, 0, w.client_width(), w.client_height()};
  RECT r = rect ? paint::rect_intersection(*rect, all) : all;
  // A rectangle wholly outside the client area changes neither region nor erase flag and wakes no
  // one.
  if (paint::rect_empty(r)) return;
  w.update.add(r);
  // A later call without erase does not withdraw an earlier request.
  w.erase_pending |= erase;
  // The queue's lock nests inside the window lock; taking them the other way round could deadlock.
  std::lock_guard<std::mutex> guard(w.queue->lock);
  w.queue->notify(QS_PAINT);
}

void validate_locked(window& w, const RECT* rect) {
  if (rect) w.update.subtract(*rect);
  else w.update.clear();
  if (w.update.empty()) w.erase_pending = false;
}

HWND window_needing_paint(thread_queue& q, HWND filter) {
  window_guard guard(window_lock());
  for (HWND h : q.windows) {
    if (filter && h != filter) continue;
    window* w = find_window(h);
    // The region is not taken here, so the window is found again until it is validated.
    if (w && !w->update.empty() && really_visible(*w)) return h;
  }
  return nullptr;
}

}  // namespace winapi::user
