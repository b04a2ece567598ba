// GetDC and ReleaseDC. Only the screen has a device context until windows exist.
#include "base/last_error.h"
#include "gdi/screen.h"
#include "winerror.h"
#include "winuser.h"

HDC GetDC(HWND hwnd) {
  if (hwnd) return winapi::fail(ERROR_INVALID_WINDOW_HANDLE, HDC(nullptr));
  return winapi::screen_dc();
}

int ReleaseDC(HWND hwnd, HDC hdc) { return !hwnd && hdc == winapi::screen_dc() ? 1 : 0; }
