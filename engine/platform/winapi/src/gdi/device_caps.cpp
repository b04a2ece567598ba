// GetDeviceCaps for the devices the layer has: the screen.
#include "gdi/screen.h"
#include "wingdi.h"

int GetDeviceCaps(HDC hdc, int index) {
  if (hdc != winapi::screen_dc()) return 0;
  switch (index) {
    case LOGPIXELSX: return winapi::current_screen_dpi().x;
    case LOGPIXELSY: return winapi::current_screen_dpi().y;
    default: return 0;
  }
}
