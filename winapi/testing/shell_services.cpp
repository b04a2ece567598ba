// The testing API of the notification area, virtual desktops, window flashing and beeps.
#include "shell/notify_icons.h"
#include "shell/virtual_desktops.h"
#include "user/beep_records.h"
#include "user/flash_records.h"
#include "winapi_testing.h"

namespace winapi_testing {

// The list is built afresh on each call, so a test keeps the state of that moment. The window and
// icon handles are copied as plain values; nothing here duplicates or frees what they name.
std::vector<tray_icon> tray_icons() {
  std::vector<tray_icon> out;
  // The braces fill tray_icon by position, so the order here has to follow its declaration: hwnd,
  // id, callback_message, icon, tip.
  for (const auto& i : winapi::shell::notify_icons()) out.push_back({i.hwnd, i.id, i.callback_message, i.icon, i.tip});
  return out;
}

bool click_tray_icon(HWND hwnd, UINT id, UINT mouse_message) {
  return winapi::shell::click_notify_icon(hwnd, id, mouse_message);
}

void restart_taskbar() { winapi::shell::restart_taskbar(); }

void switch_virtual_desktop(int index) { winapi::shell::switch_virtual_desktop(index); }
void move_window_to_virtual_desktop(HWND hwnd, int index) { winapi::shell::move_window_to_virtual_desktop(hwnd, index); }
void remove_virtual_desktop_service(bool removed) { winapi::shell::remove_virtual_desktop_service(removed); }
int virtual_desktop_receiver_count() { return winapi::shell::virtual_desktop_receiver_count(); }

// The records already are FLASHWINFO, the Windows structure, so they need no conversion as the
// tray icons do.
std::vector<FLASHWINFO> flash_requests() { return winapi::user::flash_records(); }

void clear_flash_requests() { winapi::user::clear_flash_records(); }

int beep_count(UINT type) { return winapi::user::beep_count(type); }

void clear_beeps() { winapi::user::clear_beep_records(); }

}  // namespace winapi_testing
