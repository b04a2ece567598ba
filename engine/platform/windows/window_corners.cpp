// Corner preferences through the desktop window manager's attribute 33. Build 22000 knows the
// attribute but the engine leaves its corners to the system there; 22621 and later take them.
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

constexpr DWORD corner_attribute = 33;  // DWMWA_WINDOW_CORNER_PREFERENCE
constexpr int corners_from_version = 0x154;
constexpr int32_t corners_unset = INT32_MIN;

struct corner_pair {
  int engine;
  DWORD system;
};
constexpr corner_pair corner_table[] = {{1, 1}, {2, 3}, {3, 2}};

}  // namespace

bool set_window_corners(HWND hwnd, int value, int os_version) {
  auto& set_attribute = system_functions::dwm_set_window_attribute();
  if (!hwnd || os_version < corners_from_version || !set_attribute.bind()) return false;
  DWORD system = 0;
  for (const corner_pair& p : corner_table)
    if (p.engine == value) system = p.system;
  return SUCCEEDED(set_attribute(hwnd, corner_attribute, &system, sizeof system));
}

int32_t get_window_corners(HWND hwnd, int os_version) {
  if (os_version < corners_from_version) return 1;
  auto& get_attribute = system_functions::dwm_get_window_attribute();
  DWORD system = 0;
  if (!hwnd || !get_attribute.bind() || FAILED(get_attribute(hwnd, corner_attribute, &system, sizeof system)))
    return corners_unset;
  for (const corner_pair& p : corner_table)
    if (p.system == system) return p.engine;
  return corners_unset;
}

}  // namespace mswin
