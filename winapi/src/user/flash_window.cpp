// FlashWindowEx: the request is recorded; the answer is whether the window was the active one.
#include <mutex>

#include "base/last_error.h"
#include "user/flash_records.h"
#include "winerror.h"

namespace winapi::user {
namespace {

std::mutex flash_lock;
std::vector<FLASHWINFO> records;

}  // namespace

std::vector<FLASHWINFO> flash_records() {
  std::lock_guard<std::mutex> guard(flash_lock);
  return records;
}

void clear_flash_records() {
  std::lock_guard<std::mutex> guard(flash_lock);
  records.clear();
}

}  // namespace winapi::user

BOOL FlashWindowEx(PFLASHWINFO info) {
  if (!info || info->cbSize != sizeof(FLASHWINFO) || !IsWindow(info->hwnd))
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  {
    std::lock_guard<std::mutex> guard(winapi::user::flash_lock);
    winapi::user::records.push_back(*info);
  }
  return GetActiveWindow() == info->hwnd;
}
