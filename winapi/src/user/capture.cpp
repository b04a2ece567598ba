// SetCapture, ReleaseCapture and GetCapture: one capture for the desktop, taken, seen and
// released by the thread of the window holding it. The window losing it is told with
// WM_CAPTURECHANGED (lParam: the new holder).
#include "user/capture.h"

#include "base/last_error.h"
#include "message/thread_queue.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::user {
namespace {

HWND capture = nullptr;  // under the window lock; a window that went with its thread holds nothing

// Under the window lock.
window* capture_window() { return capture ? find_window(capture) : nullptr; }

// Under the window lock: the capture when the calling thread holds it.
HWND own_capture() {
  window* w = capture_window();
  return w && w->queue == current_queue() ? capture : nullptr;
}

}  // namespace

HWND mouse_capture() {
  window_guard guard(window_lock());
  return capture_window() ? capture : nullptr;
}

}  // namespace winapi::user

using namespace winapi::user;

HWND GetCapture() {
  window_guard guard(window_lock());
  return own_capture();
}

HWND SetCapture(HWND hwnd) {
  HWND previous;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w || w->queue != current_queue()) return nullptr;
    window* held = capture_window();
    previous = held ? capture : nullptr;
    capture = hwnd;
  }
  if (previous && previous != hwnd) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous;
  {
    window_guard guard(window_lock());
    previous = own_capture();
    if (previous) capture = nullptr;
  }
  if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
