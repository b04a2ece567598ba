// The system caret: one per thread, owned by one of its windows, never drawn (the engine draws
// its own); input methods place their windows by it.
#include "base/last_error.h"
#include "processthreadsapi.h"
#include "winerror.h"
#include "winuser.h"

namespace {

struct system_caret {
  HWND owner = nullptr;
  POINT at{};
  SIZE size{};
};

thread_local system_caret caret;

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId())
    return winapi::fail(ERROR_ACCESS_DENIED, FALSE);
  caret = {hwnd, {0, 0}, {width, height}};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!caret.owner) return winapi::fail(ERROR_ACCESS_DENIED, FALSE);
  caret = {};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!caret.owner) return winapi::fail(ERROR_ACCESS_DENIED, FALSE);
  caret.at = {x, y};
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  *point = caret.at;
  return TRUE;
}
