// The window under a screen point, as mouse input and WindowFromPoint find it.
#pragma once

#include "winuser.h"

namespace winapi::user {

struct point_hit {
  HWND hwnd = nullptr;
  LRESULT code = HTNOWHERE;  // the WM_NCHITTEST answer
};

struct hit_rules {
  // Ask windows of the calling thread WM_NCHITTEST (others answer by their frame); a window
  // answering HTTRANSPARENT is passed over for the windows beneath it.
  bool ask = true;
  // A disabled top-level window under the point hides what is beneath it (input) or is
  // passed over (WindowFromPoint).
  bool disabled_hides = false;
};

// Visible windows from the top of the z-order; within a window's client area its children
// first. Disabled child windows leave the point to their siblings beneath and their parent.
point_hit window_at_point(POINT screen, hit_rules rules);

}  // namespace winapi::user
