// The notification area as a row of icons kept in-process: in the order they came, right to
// left from the primary monitor's bottom-right corner, each a small-icon square in the strip
// below the work area (or along the bottom edge when the work area leaves none).
#include "shell/notify_icons.h"

#include <algorithm>
#include <mutex>

#include "base/last_error.h"
#include "user/monitors.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::shell {
namespace {

// Tray icons live in one vector under icon_lock, and an icon's position in it decides its square
// on screen. Shell_NotifyIconW adds, changes and erases entries found by window and id, and
// slot_rect turns a position into a rectangle for Shell_NotifyIconGetRect and click_notify_icon.
// Clicking and restarting finish with the vector under the lock, then release it before they post
// messages.
constexpr int slot_size = 24;
constexpr size_t tip_units = 128;

std::mutex icon_lock;
std::vector<notify_icon> icons;

// The caller holds icon_lock and keeps it while using the iterator, whose distance from begin() is
// the slot index.
auto find_tray_icon(HWND hwnd, UINT id) {
  return std::find_if(icons.begin(), icons.end(), [&](const notify_icon& i) { return i.hwnd == hwnd && i.id == id; });
}

// Fields whose flag is not set keep their value, so a NIM_MODIFY can change the tip alone.
void apply_icon_data(notify_icon& icon, const NOTIFYICONDATAW& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callback_message = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) {
    // Stops at the first zero or after 128 units, so a tip filling the whole array needs no
    // terminator.
    size_t n = 0;
    while (n < tip_units && data.szTip[n]) ++n;
    icon.tip.assign(data.szTip, n);
  }
}

// With a monitor of 1920 x 1080 and a work area ending at 1040, the strip is 40 high, so top is
// 1040 + (40 - 24) / 2 = 1048; index 2 spans 1848 to 1872.
RECT slot_rect(size_t index) {
  const auto m = winapi::user::current_monitors().front();
  LONG strip_top = m.work.bottom < m.area.bottom ? m.work.bottom : m.area.bottom - slot_size;
  LONG top = strip_top + (m.area.bottom - strip_top - slot_size) / 2;
  LONG right = m.area.right - LONG(index) * slot_size;
  return {right - slot_size, top, right, top + slot_size};
}

}  // namespace

std::vector<notify_icon> notify_icons() {
  std::lock_guard<std::mutex> guard(icon_lock);
  return icons;
}

bool click_notify_icon(HWND hwnd, UINT id, UINT mouse_message) {
  RECT r;
  UINT message;
  {
    std::lock_guard<std::mutex> guard(icon_lock);
    auto it = find_tray_icon(hwnd, id);
    if (it == icons.end() || !it->callback_message) return false;
    // Taken while the iterator is valid; the cursor move and the post follow after unlocking.
    r = slot_rect(size_t(it - icons.begin()));
    message = it->callback_message;
  }
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return PostMessageW(hwnd, message, WPARAM(id), LPARAM(mouse_message)) != FALSE;
}

void restart_taskbar() {
  {
    std::lock_guard<std::mutex> guard(icon_lock);
    icons.clear();
  }
  UINT created = RegisterWindowMessageW(u"TaskbarCreated");
  std::vector<HWND> tops;
  {
    // Only copying the handles needs the window lock, and icon_lock has already been released, so
    // the two are not nested here.
    winapi::user::window_guard guard(winapi::user::window_lock());
    tops = winapi::user::top_level_windows();
  }
  for (HWND hwnd : tops) PostMessageW(hwnd, created, 0, 0);
}

}  // namespace winapi::shell

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
  using namespace winapi::shell;
  if (!data || !IsWindow(data->hWnd)) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard<std::mutex> guard(icon_lock);
  auto it = find_tray_icon(data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD: {
      if (it != icons.end()) return FALSE;
      // Without NIF_MESSAGE the callback stays 0, and click_notify_icon then refuses the icon.
      notify_icon icon{data->hWnd, data->uID, 0, nullptr, {}};
      apply_icon_data(icon, *data);
      icons.push_back(icon);
      return TRUE;
    }
    case NIM_MODIFY:
      if (it == icons.end()) return FALSE;
      apply_icon_data(*it, *data);
      return TRUE;
    case NIM_DELETE:
      if (it == icons.end()) return FALSE;
      // Later icons move down one index, which shifts them one slot to the right.
      icons.erase(it);
      return TRUE;
    default: return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  }
}

HRESULT Shell_NotifyIconGetRect(const NOTIFYICONIDENTIFIER* identifier, RECT* icon_location) {
  using namespace winapi::shell;
  if (!identifier || !icon_location) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(icon_lock);
  auto it = find_tray_icon(identifier->hWnd, identifier->uID);
  if (it == icons.end()) return E_FAIL;
  *icon_location = slot_rect(size_t(it - icons.begin()));
  return S_OK;
}
