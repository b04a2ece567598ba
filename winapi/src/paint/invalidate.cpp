// InvalidateRect, ValidateRect, GetUpdateRect and UpdateWindow.
#include "base/last_error.h"
#include "paint/update_region.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  window_guard guard(window_lock());
  if (!hwnd) {
    // A null window marks the whole client area of every window in all_windows(); rect is ignored.
    for (window* w : all_windows()) invalidate_locked(*w, nullptr, erase != FALSE);
    return TRUE;
  }
  window* w = find_window_or_fail(hwnd);
  if (!w) return FALSE;
  invalidate_locked(*w, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return FALSE;
  validate_locked(*w, rect);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return FALSE;
  // The region is only read, so a later WM_PAINT still covers it. Two far-apart pieces answer as
  // one box that includes the gap between them.
  RECT bounds = w->update.bounds();
  if (rect) *rect = bounds;
  return winapi::paint::rect_empty(bounds) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return FALSE;
    // Nothing is sent to a window that is not visible; its region stays pending. The block ends
    // here so that the window procedure runs without this guard's lock.
    if (w->update.empty() || !really_visible(*w)) return TRUE;
  }
  SendMessageW(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
