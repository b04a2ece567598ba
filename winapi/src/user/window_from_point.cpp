// WindowFromPoint: the hit test of mouse input, passing over disabled top-level windows.
#include "user/hit_test.h"

HWND WindowFromPoint(POINT point) {
  return winapi::user::window_at_point(point, {true, false}).hwnd;
}
