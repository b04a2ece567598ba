// GetCursorPos, SetCursorPos, SetCursor and GetCursor. The position starts at the centre of the
// primary monitor and follows the mouse; the shape is per process, as this layer has one
// desktop, and the display shows it.
#include <atomic>
#include <mutex>

#include "base/last_error.h"
#include "display/display.h"
#include "user/cursor_position.h"
#include "winerror.h"
#include "winuser.h"

namespace winapi::user {
namespace {

std::mutex position_lock;
POINT position{960, 540};
std::atomic<HCURSOR> shown_cursor{nullptr};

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

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = shown_cursor.exchange(cursor);
  if (previous != cursor) winapi::display::current_display().show_cursor(cursor);
  return previous;
}

HCURSOR GetCursor() { return shown_cursor.load(); }
