// GetClientRect, GetWindowRect, ScreenToClient, ClientToScreen and MapWindowPoints. Client x of
// a window with WS_EX_LAYOUTRTL runs leftwards from the right edge of its client area.
#include <cstdint>
#include <utility>

#include "base/last_error.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

// Under the lock: *value = compute(window, *value); FALSE for an unknown window or no value.
template <class T, class F>
BOOL answer(HWND hwnd, T* value, F compute) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w || !value) return FALSE;
  *value = compute(*w, *value);
  return TRUE;
}

}  // namespace

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  return answer(hwnd, rect, [](window& w, RECT) { return RECT{0, 0, w.client_width(), w.client_height()}; });
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  return answer(hwnd, rect, [](window& w, RECT) { return window_screen_rect(w); });
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) { return answer(hwnd, point, screen_to_client); }

BOOL ClientToScreen(HWND hwnd, LPPOINT point) { return answer(hwnd, point, client_to_screen); }

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  window_guard guard(window_lock());
  window* a = from ? find_window_or_fail(from) : nullptr;
  window* b = to ? find_window_or_fail(to) : nullptr;
  if ((from && !a) || (to && !b)) return 0;
  winapi::set_last_error(0);
  for (UINT i = 0; points && i < count; ++i) {
    POINT p = a ? client_to_screen(*a, points[i]) : points[i];
    points[i] = b ? screen_to_client(*b, p) : p;
  }
  bool mirrored = (a && a->mirrored()) || (b && b->mirrored());
  if (mirrored && points && count == 2 && points[0].x > points[1].x) std::swap(points[0].x, points[1].x);
  POINT origin = a ? client_to_screen(*a, {0, 0}) : POINT{0, 0};
  POINT target = b ? client_to_screen(*b, {0, 0}) : POINT{0, 0};
  return MAKELONG(WORD(int64_t(origin.x) - target.x), WORD(int64_t(origin.y) - target.y));
}
