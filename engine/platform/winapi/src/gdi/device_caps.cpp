// GetDeviceCaps for the devices the layer has: the screen, 32 bits per pixel without a
// palette, its size in pixels from the primary monitor and in millimetres as tests set it
// (by default from the resolution; 0 is allowed, as a display that reports none).
#include <mutex>

#include "gdi/screen.h"
#include "user/monitors.h"
#include "wingdi.h"

namespace winapi {
namespace {

std::mutex size_lock;
int physical_width = -1, physical_height = -1;

// Pixels at the given resolution in millimetres; a set size wins.
int millimetres(int set, int pixels, int dpi) {
  if (set >= 0) return set;
  return dpi > 0 ? int(int64_t(pixels) * 254 / (int64_t(dpi) * 10)) : 0;
}

}  // namespace

void set_screen_physical_size(int width_mm, int height_mm) {
  std::lock_guard<std::mutex> guard(size_lock);
  physical_width = width_mm;
  physical_height = height_mm;
}

}  // namespace winapi

int GetDeviceCaps(HDC hdc, int index) {
  if (hdc != winapi::screen_dc()) return 0;
  RECT area = winapi::user::current_monitors().front().area;
  int width = area.right - area.left, height = area.bottom - area.top;
  winapi::screen_dpi dpi = winapi::current_screen_dpi();
  std::lock_guard<std::mutex> guard(winapi::size_lock);
  switch (index) {
    case LOGPIXELSX: return dpi.x;
    case LOGPIXELSY: return dpi.y;
    case HORZRES: return width;
    case VERTRES: return height;
    case HORZSIZE: return winapi::millimetres(winapi::physical_width, width, dpi.x);
    case VERTSIZE: return winapi::millimetres(winapi::physical_height, height, dpi.y);
    case BITSPIXEL: return 32;
    case COLORRES: return 24;
    case RASTERCAPS: return 0;
    default: return 0;
  }
}
