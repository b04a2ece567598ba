// Display adapters and their monitors: each virtual monitor has an adapter of its own, named
// as the monitor's device, which drives one generic monitor.
#include <algorithm>
#include <cstring>

#include "errhandlingapi.h"
#include "user/monitors.h"
#include "winerror.h"
#include "winuser.h"

namespace {

template <size_t N>
void display_copy(WCHAR (&to)[N], const std::u16string& text) {
  // Text that is too long is cut to leave room for the terminator: an array of 32 takes at most 31
  // units.
  size_t n = std::min(text.size(), N - 1);
  std::memcpy(to, text.data(), n * sizeof(WCHAR));
  to[n] = 0;
}

}  // namespace

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW info, DWORD) {
  // The size is checked before anything is written, as the memset below clears a whole
  // DISPLAY_DEVICEW.
  if (!info || info->cb < sizeof(DISPLAY_DEVICEW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<winapi::user::monitor> monitors = winapi::user::current_monitors();
  // The memset wipes the caller's `cb` too, so it is kept and put back, even when larger than the
  // structure.
  DWORD cb = info->cb;
  std::memset(info, 0, sizeof(DISPLAY_DEVICEW));
  info->cb = cb;
  if (!device) {
    // Running past the last adapter ends an enumeration: FALSE with no error set, the structure
    // already cleared.
    if (index >= monitors.size()) return FALSE;
    display_copy(info->DeviceName, monitors[index].device);
    display_copy(info->DeviceString, u"Virtual Display Adapter");
    info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (index == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
    return TRUE;
  }
  std::u16string adapter(device);
  // The name must match exactly, case included; index 0 is then the adapter's only monitor.
  auto it = std::find_if(monitors.begin(), monitors.end(), [&](const auto& m) { return m.device == adapter; });
  if (it == monitors.end() || index != 0) return FALSE;
  display_copy(info->DeviceName, adapter + u"\\Monitor0");
  display_copy(info->DeviceString, u"Generic Monitor");
  info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
  return TRUE;
}
