// Every window keeps one persistent client-size image, 32-bit premultiplied BGRA, top-down.
// Device contexts of the window draw into it; window render targets present into it through
// present_to_window, except for a window's first frame, which its target draws straight into
// it; the display shows the top-level image with its children composed in.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "windef.h"

namespace winapi::gdi {
struct bitmap_object;
}
namespace winapi::user {
struct window;
}

namespace winapi::display {

// Under the window lock: the image, made or resized to the client size (what both sizes share
// is kept, new pixels are transparent black); null while the client area is empty.
std::shared_ptr<gdi::bitmap_object> backing_image(user::window& w);

// The entry point of window render targets: copies the part `area` (client coordinates; null:
// everything) of a client-sized source image (32-bit premultiplied BGRA, top-down, rows
// `stride` bytes apart) into the window's backing image, clipped to both, and presents the
// window. `opaque`: the source's fourth byte is unused and the copies are made opaque. False
// for a handle that is no window.
bool present_to_window(HWND hwnd, const void* pixels, int stride, int width, int height, const RECT* area,
                       bool opaque);

// Tells the display that the window's pixels changed: from then on they may be on the screen.
void window_drawn(HWND hwnd);

// The window's image, made if need be, for a render target of the size to draw the window's
// first frame into: null once the window has presented anything, or when its client area is
// of another size.
std::shared_ptr<gdi::bitmap_object> unpresented_image(HWND hwnd, int width, int height);
// Whether the image is still that of the window, which has presented nothing yet.
bool is_unpresented_image(HWND hwnd, const gdi::bitmap_object& image);
// Presents the window's image that a render target drew straight into (made opaque first when
// `opaque`); false, presenting nothing, when it is no longer the window's image.
bool present_drawn_image(HWND hwnd, gdi::bitmap_object& image, bool opaque);

struct image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows top-down
};

// The window's own backing image, or with its visible children composed in, in z-order.
image window_image(HWND hwnd, bool with_children);

}  // namespace winapi::display
