// GetClientRect, GetWindowRect, ScreenToClient, ClientToScreen and MapWindowPoints. Client x of
// a window with WS_EX_LAYOUTRTL runs leftwards from the right edge of its client area.
#include <utility>

#include "base/last_error.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

// Answers where windows lie and converts points between client and screen space, with each call
// under the window lock. The window is looked up first, and a missing window or null pointer gives
// FALSE with the output untouched. MapWindowPoints goes by way of screen coordinates, a null
// window standing for the screen itself.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, w->client_width(), w->client_height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w || !rect) return FALSE;
  *rect = window_screen_rect(*w);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w || !point) return FALSE;
  *point = screen_to_client(*w, *point);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w || !point) return FALSE;
  *point = client_to_screen(*w, *point);
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  window_guard guard(window_lock());
  window* a = from ? find_window_or_fail(from) : nullptr;
  window* b = to ? find_window_or_fail(to) : nullptr;
  if ((from && !a) || (to && !b)) return 0;
  // Zero is also a valid result, when both origins coincide, so the last error is cleared to let a
  // caller tell it from failure.
  winapi::set_last_error(0);
  for (UINT i = 0; points && i < count; ++i) {
    POINT p = a ? client_to_screen(*a, points[i]) : points[i];
    points[i] = b ? screen_to_client(*b, p) : p;
  }
  bool mirrored = (a && a->mirrored()) || (b && b->mirrored());
  // Two points are taken as a rectangle. Mirroring reverses the order of its left and right edges,
  // so they are swapped back to keep left below right.
  if (mirrored && points && count == 2 && points[0].x > points[1].x) std::swap(points[0].x, points[1].x);
  POINT origin = a ? client_to_screen(*a, {0, 0}) : POINT{0, 0};
  POINT target = b ? client_to_screen(*b, {0, 0}) : POINT{0, 0};
  // Origins at (100, 50) and (30, 20) give 70 in the low word and 30 in the high word.
  return MAKELONG(WORD(origin.x - target.x), WORD(origin.y - target.y));
}
