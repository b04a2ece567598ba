// GetDesktopWindow: one fixed handle standing for the whole screen.
#include "winuser.h"

HWND GetDesktopWindow() {
  static char desktop;
  return reinterpret_cast<HWND>(&desktop);
}
