// GetCursorPos, SetCursorPos, SetCursor and capture. The position starts at the centre of the
// primary monitor; the cursor shape and the capture are per process, as this layer has one
// desktop.
#include <atomic>
#include <mutex>

#include "base/last_error.h"
#include "user/cursor_position.h"
#include "user/window_object.h"
#include "winerror.h"
#include "winuser.h"

namespace winapi::user {
namespace {

std::mutex position_lock;
POINT position{960, 540};
std::atomic<HCURSOR> shown_cursor{nullptr};
HWND capture = nullptr;  // under the window lock

}  // namespace

POINT cursor_position() {
  std::lock_guard<std::mutex> guard(position_lock);
  return position;
}

void set_cursor_position(POINT p) {
  std::lock_guard<std::mutex> guard(position_lock);
  position = p;
}

}  // namespace winapi::user

using namespace winapi::user;

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *point = cursor_position();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  set_cursor_position({x, y});
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) { return shown_cursor.exchange(cursor); }
HCURSOR GetCursor() { return shown_cursor.load(); }

HWND GetCapture() {
  window_guard guard(window_lock());
  return capture;
}

HWND SetCapture(HWND hwnd) {
  HWND previous;
  {
    window_guard guard(window_lock());
    if (!find_window_or_fail(hwnd)) return nullptr;
    previous = capture;
    capture = hwnd;
  }
  if (previous && previous != hwnd) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous;
  {
    window_guard guard(window_lock());
    previous = capture;
    capture = nullptr;
  }
  if (previous) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
