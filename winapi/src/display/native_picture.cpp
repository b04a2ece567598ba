/*
 * Builds the pixels that a top-level window's native window shows. native_picture_of measures the
 * window and copies any layered picture under one hold of the window lock, then lets go before it
 * fetches the client image and has the menu bar painted. The window may change in between, so the
 * later copies are clamped to the sizes at hand.
 */
#include "display/native_picture.h"

#include <algorithm>
#include <cstring>

#include "gdi/gdi_objects.h"
#include "menu/menu_loop.h"
#include "user/non_client.h"
#include "user/window_object.h"

namespace winapi::display {

RECT native_rect(const user::window& w) {
  if (w.ex_style & WS_EX_LAYERED) return user::window_screen_rect(w);
  RECT at = user::client_screen_rect(w), bar = user::menu_bar_rect(w);
  // Only the top moves up to the bar; left and right stay the client's, so a wider bar is cropped
  // when copied.
  if (bar.bottom > bar.top) at.top = bar.top;
  return at;
}

native_picture native_picture_of(HWND hwnd) {
  native_picture out;
  int bar_height = 0;
  bool presented = false;
  {
    user::window_guard guard(user::window_lock());
    user::window* w = user::find_window(hwnd);
    if (!w) return out;
    out.at = native_rect(*w);
    out.pixels.width = std::max<int>(0, out.at.right - out.at.left);
    out.pixels.height = std::max<int>(0, out.at.bottom - out.at.top);
    out.pixels.pixels.assign(size_t(out.pixels.width) * size_t(out.pixels.height), 0);
    out.shaped = w->ex_style & WS_EX_LAYERED;
    if (out.shaped) {
      if (const auto& picture = w->layered) {
        // The layered picture may differ in size from the window: the overlap is copied, and the
        // remainder keeps its zeros, which are transparent.
        int rows = std::min(out.pixels.height, picture->height), columns = std::min(out.pixels.width, picture->width);
        for (int y = 0; y < rows; ++y)
          std::memcpy(&out.pixels.pixels[size_t(y) * size_t(out.pixels.width)], picture->row(y), size_t(columns) * 4);
      }
      return out;
    }
    // Zero without a bar. With the bar's top at 30 and the client's at 50 it is 20, and client row
    // 0 lands in picture row 20.
    bar_height = int(user::client_screen_rect(*w).top - out.at.top);
    presented = w->presented;
  }
  // A client area that has presented nothing shows nothing (its render target may be drawing
  // its first frame into its image).
  image client = presented ? window_image(hwnd, true) : image{};
  if (bar_height > 0) {
    image bar = menu_bar_picture(hwnd);
    int bar_rows = std::min({bar.height, bar_height, out.pixels.height}), columns = std::min(bar.width, out.pixels.width);
    for (int y = 0; y < bar_rows; ++y)
      std::memcpy(&out.pixels.pixels[size_t(y) * size_t(out.pixels.width)], &bar.pixels[size_t(y) * size_t(bar.width)],
                  size_t(columns) * 4);
  }
  // A bar taller than the picture makes rows negative, and the loop then copies nothing.
  int rows = std::min(client.height, out.pixels.height - bar_height), columns = std::min(client.width, out.pixels.width);
  for (int y = 0; y < rows; ++y)
    std::memcpy(&out.pixels.pixels[size_t(y + bar_height) * size_t(out.pixels.width)],
                &client.pixels[size_t(y) * size_t(client.width)], size_t(columns) * 4);
  return out;
}

image menu_bar_picture(HWND hwnd) {
  image bar;
  {
    user::window_guard guard(user::window_lock());
    user::window* w = user::find_window(hwnd);
    if (!w) return bar;
    RECT r = user::menu_bar_rect(*w);
    bar.width = std::max<int>(0, r.right - r.left);
    bar.height = std::max<int>(0, r.bottom - r.top);
  }
  if (bar.width == 0 || bar.height == 0) return {};
  bar.pixels.assign(size_t(bar.width) * size_t(bar.height), 0);
  menu::paint_menu_bar(hwnd, {reinterpret_cast<uint8_t*>(bar.pixels.data()), bar.width, bar.height, bar.width * 4});
  return bar;
}

}  // namespace winapi::display
