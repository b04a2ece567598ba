// GetDC and ReleaseDC: the screen's context for NULL, a context on the client area for a
// window.
#include "base/last_error.h"
#include "gdi/screen.h"
#include "paint/window_dc.h"
#include "user/window_object.h"
#include "winerror.h"
#include "winuser.h"

using namespace winapi::user;

HDC GetDC(HWND hwnd) {
  if (!hwnd) return winapi::screen_dc();
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return nullptr;
  return open_window_dc(*w, {0, 0, w->client_width(), w->client_height()});
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (!hwnd) return hdc == winapi::screen_dc() ? 1 : 0;
  return close_window_dc(hwnd, hdc) ? 1 : 0;
}
