// GetDeviceCaps for the devices the layer has: the virtual printer's (print/printer_dc.h) and the screen, whose pixels are the primary
// monitor's and whose millimetres follow them at the screen's resolution unless tests set them.
#include "gdi/screen.h"
#include "print/printer_dc.h"
#include "user/monitors.h"
#include "wingdi.h"

namespace {

// Pixels at dots per inch in whole millimetres; 0 for a device without a resolution.
int screen_length_mm(int pixels, int dpi, int set) {
  if (set >= 0) return set;
  if (dpi <= 0) return 0;
  return int((int64_t(pixels) * 254 + int64_t(dpi) * 5) / (int64_t(dpi) * 10));
}

}  // namespace

int GetDeviceCaps(HDC hdc, int index) {
  int printer_value = 0;
  if (winapi::print::printer_caps(hdc, index, printer_value)) return printer_value;
  if (hdc != winapi::screen_dc()) return 0;
  winapi::screen_dpi dpi = winapi::current_screen_dpi();
  RECT area = winapi::user::current_monitors().front().area;
  int width = int(area.right - area.left), height = int(area.bottom - area.top);
  winapi::screen_millimetres mm = winapi::current_screen_millimetres();
  switch (index) {
    case LOGPIXELSX: return dpi.x;
    case LOGPIXELSY: return dpi.y;
    case HORZRES: return width;
    case VERTRES: return height;
    case HORZSIZE: return screen_length_mm(width, dpi.x, mm.width);
    case VERTSIZE: return screen_length_mm(height, dpi.y, mm.height);
    case BITSPIXEL: return 32;
    case COLORRES: return 24;
    case RASTERCAPS: return 0;
    default: return 0;
  }
}
