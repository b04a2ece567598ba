// GetSystemMetrics: the icon and cursor sizes, at 96 pixels per inch 32 and 16 as on Windows,
// scaled with the screen's resolution.
#include "gdi/screen.h"
#include "winuser.h"

int GetSystemMetrics(int index) {
  int base;
  switch (index) {
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: base = 32; break;
    case SM_CXSMICON: case SM_CYSMICON: base = 16; break;
    default: return 0;
  }
  int dpi = winapi::current_screen_dpi().x;
  return dpi > 0 ? base * dpi / 96 : base;
}
