// A layered window is updated where it stands: the destination is read from the window each
// time, so a window moved since its last picture is not put back.
#include "platform/windows/gdi/layered_update.h"

namespace gdi {

bool layered_update::apply(HWND hwnd, HDC source_dc) {
  if (size.cx <= 0 || size.cy <= 0) return false;
  RECT r{};
  GetWindowRect(hwnd, &r);
  destination = {r.left, r.top};
  return UpdateLayeredWindow(hwnd, nullptr, &destination, &size, source_dc, &source, 0, &blend, flags) != FALSE;
}

}  // namespace gdi
