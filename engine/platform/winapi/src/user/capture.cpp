// SetCapture, ReleaseCapture and GetCapture: one capture for the process, as this layer has one
// desktop. The window losing it is told with WM_CAPTURECHANGED (lParam: the new holder).
#include "base/last_error.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

HWND capture = nullptr;  // under the window lock; a window that went with its thread holds nothing

HWND live_capture() { return capture && find_window(capture) ? capture : nullptr; }

}  // namespace

HWND GetCapture() {
  window_guard guard(window_lock());
  return live_capture();
}

HWND SetCapture(HWND hwnd) {
  HWND previous;
  {
    window_guard guard(window_lock());
    if (!find_window_or_fail(hwnd)) return nullptr;
    previous = live_capture();
    capture = hwnd;
  }
  if (previous && previous != hwnd) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous;
  {
    window_guard guard(window_lock());
    previous = live_capture();
    capture = nullptr;
  }
  if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
