// Describing monitors: their rectangles from the window manager, their names from the display
// devices (adapter n drives monitor n), their resolution when the system reports it.
#include "platform/windows/screens.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "gool/dib32.h"
#include "platform/windows/system_functions.h"

namespace mswin {

namespace {


gool::rect screen_rect(const RECT& r) { return {int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

// TRUE keeps the enumeration going, so the vector receives the monitors in the order the system
// lists them; that position is the index used throughout.
BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
  return TRUE;
}

// Stops at the terminator or at the capacity, so a field filled to its end without a terminator is
// not read past.
tool::ustring device_text(const WCHAR* text, size_t capacity) {
  size_t n = 0;
  while (n < capacity && text[n]) ++n;
  return tool::ustring(tool::wchars(text, n));
}

// Enumerated afresh on each call, so an index holds only as long as the monitor arrangement does
// not change.
std::vector<HMONITOR> monitor_list() {
  std::vector<HMONITOR> monitors;
  EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

}  // namespace

tool::ustring get_monitor_name(int n) {
  DISPLAY_DEVICEW device{};
  device.cb = sizeof(device);
  // A negative n is caught before the cast, which would turn it into a huge index.
  if (n < 0 || !EnumDisplayDevicesW(nullptr, DWORD(n), &device, 0)) {
    std::string name = "monitor " + std::to_string(n);
    // Widening char by char is enough because the text is plain ASCII.
    std::u16string wide(name.begin(), name.end());
    return tool::ustring(tool::wchars(wide.data(), wide.size()));
  }
  // The name is copied out because the second query takes it as input and overwrites the same
  // structure.
  WCHAR adapter[32];
  std::copy(std::begin(device.DeviceName), std::end(device.DeviceName), adapter);
  EnumDisplayDevicesW(adapter, 0, &device, 0);  // on failure the adapter's own description stays
  return device_text(device.DeviceString, std::size(device.DeviceString));
}

bool get_screen_info(int n, html::screen_info& info) {
  std::vector<HMONITOR> monitors = monitor_list();
  if (n < 0) {
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The origin can be negative: with a 1920 wide monitor to the left of a 1920 wide primary one,
    // x is -1920, the width 3840 and the right edge 1920. The name, resolution and primary flag
    // are left as the caller had them.
    info.monitor = info.work_area = {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                     y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return true;
  }
  // n is not negative here, so the cast keeps its value.
  if (size_t(n) >= monitors.size()) return false;
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (!GetMonitorInfoW(monitors[size_t(n)], &mi)) return false;
  info.monitor = screen_rect(mi.rcMonitor);
  info.work_area = screen_rect(mi.rcWork);
  info.primary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
  info.device_name = get_monitor_name(n);
  gool::point dpi;
  // A missing resolution is no failure: dpi_x and dpi_y keep their earlier values and the call
  // still succeeds.
  if (get_monitor_dpi(monitors[size_t(n)], dpi)) info.dpi_x = dpi.x, info.dpi_y = dpi.y;
  return true;
}

bool get_monitor_dpi(HMONITOR monitor, gool::point& dpi) {
  auto& dpi_for_monitor = system_functions::get_dpi_for_monitor();
  UINT x = 0, y = 0;
  if (!dpi_for_monitor.bind() || FAILED(dpi_for_monitor(monitor, MDT_EFFECTIVE_DPI, &x, &y))) return false;
  // Checked before narrowing to int; dpi is written only once both values have passed.
  if (x < 1 || y < 1 || x > INT32_MAX || y > INT32_MAX) return false;
  dpi = {int(x), int(y)};
  return true;
}

int get_window_monitor(HWND window) {
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  std::vector<HMONITOR> monitors = monitor_list();
  auto it = std::find(monitors.begin(), monitors.end(), monitor);
  // The index follows the same enumeration order as get_screen_info, so it can be passed there.
  return monitor && it != monitors.end() ? int(it - monitors.begin()) : -1;
}

tool::handle<gool::bitmap> capture_screen(int n) {
  html::screen_info info;
  // A negative n would describe the whole virtual screen, so it is refused before the query.
  if (n < 0 || !get_screen_info(n, info)) return nullptr;
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  tool::handle<gool::dib32> dib(new gool::dib32(info.monitor.width(), info.monitor.height()));
  tool::handle<gool::bitmap> out;
  // The screen's device context uses virtual screen coordinates, so the monitor's left and top
  // serve directly as the source origin, negative ones included. The result stays null unless the
  // copy succeeds.
  if (dib->dc() && BitBlt(dib->dc(), 0, 0, dib->width(), dib->height(), screen, info.monitor.left, info.monitor.top, SRCCOPY))
    out = new gool::bitmap(*dib, false);
  // Reached whether or not the copy worked, so the device context is given back each time it was
  // obtained.
  ReleaseDC(nullptr, screen);
  return out;
}

}  // namespace mswin
