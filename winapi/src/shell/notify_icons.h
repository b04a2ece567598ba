// The notification area's icons (Shell_NotifyIconW), their places (Shell_NotifyIconGetRect),
// and what tests do to them: read them, click them and restart the taskbar.
#pragma once

#include <string>
#include <vector>

#include "shellapi.h"

namespace winapi::shell {

struct notify_icon {
  HWND hwnd;
  UINT id;
  UINT callback_message;
  HICON icon;
  std::u16string tip;
};
std::vector<notify_icon> notify_icons();
// Posts the icon's callback message with the mouse message as lParam, the cursor on the icon;
// false for no such icon or one without a callback.
bool click_notify_icon(HWND hwnd, UINT id, UINT mouse_message);
// Every icon goes and the top-level windows are posted "TaskbarCreated".
void restart_taskbar();

}  // namespace winapi::shell
