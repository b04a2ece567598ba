// BeginPaint and EndPaint. BeginPaint takes the update region whole: rcPaint is its bounds,
// WM_ERASEBKGND is sent when the region asked for erasing (fErase tells whether the window
// left it undone), and the device context is clipped to rcPaint.
#include "base/last_error.h"
#include "paint/update_region.h"
#include "paint/window_dc.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return winapi::fail(ERROR_INVALID_PARAMETER, HDC(nullptr));
  *paint = PAINTSTRUCT{};
  bool erase;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return nullptr;
    paint->rcPaint = w->update.bounds();
    erase = w->erase_pending;
    validate_locked(*w, nullptr);
    paint->hdc = open_window_dc(*w, paint->rcPaint);
  }
  if (erase) paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  close_window_dc(hwnd, paint->hdc);
  return TRUE;
}
