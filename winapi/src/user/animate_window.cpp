// AnimateWindow: the window reaches its end state at once, as ShowWindow would take it there,
// and the call is recorded. Showing activates only with AW_ACTIVATE.
#include <mutex>

#include "base/last_error.h"
#include "user/animation_records.h"
#include "winerror.h"

namespace winapi::user {

namespace {

std::mutex& animation_lock() {
  static std::mutex lock;
  return lock;
}

std::vector<animation_record>& animation_list() {
  static std::vector<animation_record> list;
  return list;
}

}  // namespace

std::vector<animation_record> animation_records() {
  std::lock_guard<std::mutex> guard(animation_lock());
  return animation_list();
}

void clear_animation_records() {
  std::lock_guard<std::mutex> guard(animation_lock());
  animation_list().clear();
}

}  // namespace winapi::user

BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags) {
  if (!IsWindow(hwnd)) return winapi::fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if ((flags & AW_BLEND) && (flags & AW_CENTER)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  bool hide = (flags & AW_HIDE) != 0;
  if (bool(IsWindowVisible(hwnd)) != hide) return winapi::fail(ERROR_SUCCESS, FALSE);
  {
    std::lock_guard<std::mutex> guard(winapi::user::animation_lock());
    winapi::user::animation_list().push_back({hwnd, time, flags});
  }
  ShowWindow(hwnd, hide ? SW_HIDE : (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  return TRUE;
}
