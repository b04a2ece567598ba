// What the native window of a top-level window shows: an ordinary window its client area with
// the menu bar drawn above it; a layered window the picture UpdateLayeredWindow gave it,
// shaped by its alpha (pixels without any are outside the window).
#pragma once

#include "display/backing_image.h"

namespace winapi::user {
struct window;
}

namespace winapi::display {

// Under the window lock: where the native window lies, screen coordinates.
RECT native_rect(const user::window& w);

struct native_picture {
  RECT at{};
  image pixels;  // at's size, premultiplied BGRA
  bool shaped = false;
};

// Empty for a handle that is no window.
native_picture native_picture_of(HWND hwnd);

// The window's menu bar as the displays draw it, at the bar's size; empty without a bar. It
// reads the menu under the menu lock, which SetMenu takes before the window lock: call it
// without the window lock.
image menu_bar_picture(HWND hwnd);

}  // namespace winapi::display
