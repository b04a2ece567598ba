// The testing API of the notification area and of window flashing.
#include "shell/notify_icons.h"
#include "user/flash_records.h"
#include "winapi_testing.h"

namespace winapi_testing {

// Gives tests copies of the recorded tray icons and flash requests, and passes clicks, restarts
// and clearing on to the layer, keeping no state itself. Tray icons are copied by position, so the
// values must follow the field order of tray_icon.
std::vector<tray_icon> tray_icons() {
  std::vector<tray_icon> out;
  for (const auto& i : winapi::shell::notify_icons()) out.push_back({i.hwnd, i.id, i.callback_message, i.icon, i.tip});
  return out;
}

bool click_tray_icon(HWND hwnd, UINT id, UINT mouse_message) {
  return winapi::shell::click_notify_icon(hwnd, id, mouse_message);
}

void restart_taskbar() { winapi::shell::restart_taskbar(); }

std::vector<FLASHWINFO> flash_requests() { return winapi::user::flash_records(); }

void clear_flash_requests() { winapi::user::clear_flash_records(); }

}  // namespace winapi_testing
