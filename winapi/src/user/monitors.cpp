// The monitor list, EnumDisplayMonitors, GetMonitorInfoW, MonitorFromPoint, MonitorFromRect,
// MonitorFromWindow and shcore's GetDpiForMonitor.
#include <algorithm>
#include <limits>
#include <mutex>

#include "base/last_error.h"
#include "base/text.h"
#include "display/display.h"
#include "shellscalingapi.h"
#include "paint/region.h"
#include "user/monitors.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::user {
namespace {

// Guards the list behind the_list(). Readers take a copy under it or finish their search before
// letting go, so callbacks and window calls run without it. It is not recursive, and
// fill_list_once takes it itself, so call that before locking.
std::mutex list_lock;

// Built from the index alone: 0 gives 0x10001 and 1 gives 0x10003, so no handle is null. After
// reset_monitors the same positions get the same handles again.
HMONITOR monitor_handle_of(size_t index) { return reinterpret_cast<HMONITOR>(uintptr_t(0x10001 + 2 * index)); }
std::u16string monitor_device_of(size_t index) {
  return u"\\\\.\\DISPLAY" + winapi::to_utf16(std::to_string(index + 1));
}

// The display's monitors; the virtual one without them. Asked outside the list's lock: the sdl
// display starts its thread for it.
std::vector<monitor> initial_list() {
  std::vector<monitor> list;
  // list.size() is read before the push, so it is the new entry's own index. The display's first
  // monitor becomes the primary.
  for (const winapi::display::monitor_area& m : winapi::display::current_display().monitors())
    list.push_back({monitor_handle_of(list.size()), m.area, m.work, monitor_device_of(list.size())});
  // Keeps the list from ever being empty, which the calls to front() elsewhere rely on.
  if (list.empty())
    list.push_back({monitor_handle_of(0), {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, monitor_device_of(0)});
  return list;
}

// Under the list's lock; filled once before its first use.
std::vector<monitor>& the_list() {
  // Allocated and never freed, so the list outlives the destruction of other statics at exit.
  static auto* list = new std::vector<monitor>;
  return *list;
}

void fill_list_once() {
  static std::once_flag filled;
  // Threads arriving during the first fill wait here until the list is stored, so none of them
  // sees it empty.
  std::call_once(filled, [] {
    std::vector<monitor> list = initial_list();
    std::lock_guard<std::mutex> guard(list_lock);
    the_list() = std::move(list);
  });
}

int64_t area_of(const RECT& r) {
  return paint::rect_empty(r) ? 0 : (int64_t(r.right) - r.left) * (int64_t(r.bottom) - r.top);
}

// Distance squared from r to the monitor's area, 0 when they touch; in floating point, as
// the square of a gap across the whole coordinate range passes 64 bits.
double distance(const RECT& r, const RECT& m) {
  // Right and bottom edges are exclusive, hence the + 1: a rectangle ending at -50 covers pixels
  // up to -51, and is 51 from a monitor starting at 0. Widening to 64 bits comes before the
  // subtraction, which could overflow a LONG.
  int64_t dx = std::max<int64_t>({0, int64_t(m.left) - r.right + 1, int64_t(r.left) - m.right + 1});
  int64_t dy = std::max<int64_t>({0, int64_t(m.top) - r.bottom + 1, int64_t(r.top) - m.bottom + 1});
  return double(dx) * double(dx) + double(dy) * double(dy);
}

}  // namespace

std::vector<monitor> current_monitors() {
  fill_list_once();
  std::lock_guard<std::mutex> guard(list_lock);
  return the_list();
}

// Adds at the end, so the primary stays first. The entry lasts until reset_monitors.
HMONITOR add_monitor(const RECT& area, const RECT& work, UINT dpi) {
  fill_list_once();
  std::lock_guard<std::mutex> guard(list_lock);
  auto& list = the_list();
  list.push_back({monitor_handle_of(list.size()), area, work, monitor_device_of(list.size()), dpi});
  return list.back().handle;
}

bool monitor_dpi(HMONITOR handle, UINT& dpi) {
  fill_list_once();
  std::lock_guard<std::mutex> guard(list_lock);
  for (const monitor& m : the_list())
    if (m.handle == handle) {
      dpi = m.dpi;
      return true;
    }
  return false;
}

void reset_monitors() {
  // Uses up the one-time fill, so that it cannot later overwrite the list stored below.
  fill_list_once();
  std::vector<monitor> list = initial_list();
  std::lock_guard<std::mutex> guard(list_lock);
  the_list() = std::move(list);
}

void set_primary_work_area(const RECT& work) {
  fill_list_once();
  std::lock_guard<std::mutex> guard(list_lock);
  the_list().front().work = work;
}

// The largest overlap wins. On monitors 0 to 1920 and 1920 to 3840, a rectangle 100 high from x =
// 1900 to 2000 overlaps by 2000 and 8000 pixels, so the second is chosen. The flags matter only
// when nothing overlaps.
HMONITOR monitor_from_rect(const RECT& r, DWORD flags) {
  std::vector<monitor> list = current_monitors();
  LONG x = std::min<LONG>(r.left, std::numeric_limits<LONG>::max() - 1);
  LONG y = std::min<LONG>(r.top, std::numeric_limits<LONG>::max() - 1);
  // An empty rectangle has no area to compare, so the pixel at its top left stands for it; the
  // caps above keep x + 1 and y + 1 from overflowing.
  RECT probe = paint::rect_empty(r) ? RECT{x, y, x + 1, y + 1} : r;
  const monitor* best = nullptr;
  int64_t best_area = 0;
  for (const monitor& m : list) {
    int64_t a = area_of(paint::rect_intersection(probe, m.area));
    // Strictly greater, so equal overlaps go to the earlier monitor, and an overlap of 0 never
    // counts.
    if (a > best_area) best = &m, best_area = a;
  }
  if (best) return best->handle;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return list.front().handle;
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  best = &list.front();
  for (const monitor& m : list)
    if (distance(probe, m.area) < distance(probe, best->area)) best = &m;
  return best->handle;
}

}  // namespace winapi::user

using namespace winapi::user;

BOOL EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
  if (!proc) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  // Walks a copy, so proc may add or reset monitors without a deadlock or a changed loop; the
  // changes show in the next enumeration.
  for (const monitor& m : current_monitors()) {
    RECT r = clip ? winapi::paint::rect_intersection(m.area, *clip) : m.area;
    if (clip && winapi::paint::rect_empty(r)) continue;
    if (!proc(m.handle, nullptr, &r, data)) break;
  }
  return TRUE;
}

BOOL GetMonitorInfoW(HMONITOR handle, LPMONITORINFO info) {
  // The caller sets cbSize beforehand; it alone tells whether there is room for the device name.
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW)))
    return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<monitor> list = current_monitors();
  auto it = std::find_if(list.begin(), list.end(), [&](const monitor& m) { return m.handle == handle; });
  if (it == list.end()) return winapi::fail(ERROR_INVALID_MONITOR_HANDLE, FALSE);
  info->rcMonitor = it->area;
  info->rcWork = it->work;
  info->dwFlags = it == list.begin() ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    auto* ex = reinterpret_cast<LPMONITORINFOEXW>(info);
    // A longer name is cut to leave room for the terminating zero.
    size_t n = std::min<size_t>(it->device.size(), CCHDEVICENAME - 1);
    std::copy_n(it->device.begin(), n, ex->szDevice);
    ex->szDevice[n] = 0;
  }
  return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  // The one-pixel probe stays inside the coordinate range at its upper end.
  LONG x = std::min<LONG>(point.x, std::numeric_limits<LONG>::max() - 1);
  LONG y = std::min<LONG>(point.y, std::numeric_limits<LONG>::max() - 1);
  return monitor_from_rect({x, y, x + 1, y + 1}, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) return winapi::fail(ERROR_INVALID_PARAMETER, HMONITOR(nullptr));
  return monitor_from_rect(*rect, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT r;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    // For a handle that is no window, the nearest flag acts like the primary one: the monitor
    // holding the pixel at the origin, else the first in the list.
    if (!w) return flags == MONITOR_DEFAULTTONULL ? nullptr : monitor_from_rect({0, 0, 1, 1}, MONITOR_DEFAULTTOPRIMARY);
    // A minimised window is where it would be restored.
    r = (w->style & WS_MINIMIZE) ? w->normal : window_screen_rect(*w);
  }
  return monitor_from_rect(r, flags);
}

// The type is only checked for range; each type gives the same value, in both directions. On
// failure x and y are left untouched.
HRESULT GetDpiForMonitor(HMONITOR handle, MONITOR_DPI_TYPE type, UINT* x, UINT* y) {
  if (!x || !y || type < MDT_EFFECTIVE_DPI || type > MDT_RAW_DPI) return E_INVALIDARG;
  UINT dpi = 0;
  if (!monitor_dpi(handle, dpi)) return E_INVALIDARG;
  *x = *y = dpi;
  return S_OK;
}
