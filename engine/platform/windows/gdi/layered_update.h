// The update of a layered window or popup from a device context holding its picture: the
// record UpdateLayeredWindow is called with, shared by both graphics back ends.
#pragma once

#include <windows.h>

namespace gdi {

struct layered_update {
  // The picture's size: the window's client size.
  explicit layered_update(SIZE picture) : size(picture) {}

  POINT source{0, 0};
  // Filled by apply: the window's current top-left corner on the screen.
  POINT destination{0, 0};
  SIZE size;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  DWORD flags = ULW_ALPHA;

  // Shows the picture in `source_dc` as the window's; nothing (false) for an empty size.
  bool apply(HWND hwnd, HDC source_dc);
};

}  // namespace gdi
