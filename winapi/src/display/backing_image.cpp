// Backing images: made lazily at the client size, kept across resizes, written by device
// contexts and render targets, composed with child windows for presentation.
#include "display/backing_image.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/populated_memory.h"
#include "display/display.h"
#include "gdi/gdi_objects.h"
#include "user/window_object.h"

namespace winapi::display {
namespace {

void copy_rows(const uint8_t* from, int from_stride, uint8_t* to, int to_stride, int bytes, int rows) {
  if (from_stride == to_stride && from_stride == bytes) {
    std::memcpy(to, from, size_t(bytes) * size_t(rows));
    return;
  }
  for (int y = 0; y < rows; ++y) std::memcpy(to + size_t(y) * to_stride, from + size_t(y) * from_stride, size_t(bytes));
}

// Each pixel made opaque (the high byte of its 32-bit value) as it is copied, or in place, eight
// at a time as one vector of 4-byte aligned words (rows of 32-bit pixels are 4-byte aligned),
// which even an unoptimised build keeps as a few vector operations.
void copy_rows_opaque(const uint8_t* from, int from_stride, uint8_t* to, int to_stride, int pixels, int rows) {
  typedef uint32_t eight_pixels __attribute__((vector_size(32), aligned(4)));
  for (int y = 0; y < rows; ++y) {
    auto* source = reinterpret_cast<const uint32_t*>(from + size_t(y) * from_stride);
    auto* target = reinterpret_cast<uint32_t*>(to + size_t(y) * to_stride);
    int x = 0;
    for (; x + 8 <= pixels; x += 8)
      *reinterpret_cast<eight_pixels*>(target + x) = *reinterpret_cast<const eight_pixels*>(source + x) | 0xFF000000u;
    for (; x < pixels; ++x) target[x] = source[x] | 0xFF000000u;
  }
}

// Notes that the window presented its pixels; its top-level window.
HWND presented_top_level(HWND hwnd) {
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window(hwnd);
  if (w) w->presented = true;
  while (w && w->is_child() && w->parent) {
    user::window* p = user::find_window(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->handle : nullptr;
}

// Copies the composed image of w (and its visible children) into out at (x, y), clipped to
// `clip` in out's coordinates.
void compose_into(user::window& w, image& out, int x, int y, RECT clip) {
  RECT self{x, y, x + w.client_width(), y + w.client_height()};
  clip = paint::rect_intersection(clip, self);
  if (paint::rect_empty(clip)) return;
  if (auto b = backing_image(w)) {
    int bytes = int(clip.right - clip.left) * 4;
    for (LONG row = clip.top; row < clip.bottom; ++row)
      std::memcpy(&out.pixels[size_t(row) * out.width + clip.left], b->row(row - y) + (clip.left - x) * 4, size_t(bytes));
  }
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    user::window* c = user::find_window(*it);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT at = user::client_screen_rect(*c);
    RECT base = user::client_screen_rect(w);
    compose_into(*c, out, x + (at.left - base.left), y + (at.top - base.top), clip);
  }
}

}  // namespace

std::shared_ptr<gdi::bitmap_object> backing_image(user::window& w) {
  int width = w.client_width(), height = w.client_height();
  if (width <= 0 || height <= 0) return nullptr;
  if (w.backing && w.backing->width == width && w.backing->height == height) return w.backing;
  auto fresh = gdi::make_bitmap(width, height, 32, 4);
  if (!fresh) return w.backing;
  if (w.backing) {
    int rows = std::min(height, w.backing->height);
    int bytes = std::min(width, w.backing->width) * 4;
    for (int y = 0; y < rows; ++y) std::memcpy(fresh->row(y), w.backing->row(y), size_t(bytes));
  } else if (w.frames_ahead_bytes) {
    // The first frames are taken by now: what was mapped ahead for them and not taken (its
    // first paint came before the worker had them) would only hold its pages.
    forget_mapped_ahead(std::exchange(w.frames_ahead_bytes, 0), user::first_frames_mapped_ahead);
  }
  w.backing = std::move(fresh);
  return w.backing;
}

bool present_to_window(HWND hwnd, const void* pixels, int stride, int width, int height, const RECT* area,
                       bool opaque) {
  {
    user::window_guard guard(user::window_lock());
    user::window* w = user::find_window_or_fail(hwnd);
    if (!w) return false;
    auto b = backing_image(*w);
    if (!b || !pixels || width <= 0 || height <= 0) return true;
    RECT r{0, 0, std::min(width, b->width), std::min(height, b->height)};
    if (area) r = paint::rect_intersection(r, *area);
    if (paint::rect_empty(r)) return true;
    auto* source = static_cast<const uint8_t*>(pixels) + size_t(r.top) * stride + size_t(r.left) * 4;
    uint8_t* target = b->row(r.top) + r.left * 4;
    int columns = int(r.right - r.left), rows = int(r.bottom - r.top);
    if (opaque) copy_rows_opaque(source, stride, target, b->stride, columns, rows);
    else copy_rows(source, stride, target, b->stride, columns * 4, rows);
  }
  window_drawn(hwnd);
  return true;
}

void window_drawn(HWND hwnd) {
  if (HWND top = presented_top_level(hwnd)) current_display().window_presented(top);
}

std::shared_ptr<gdi::bitmap_object> unpresented_image(HWND hwnd, int width, int height) {
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window(hwnd);
  if (!w || w->presented || w->client_width() != width || w->client_height() != height) return nullptr;
  return backing_image(*w);
}

bool is_unpresented_image(HWND hwnd, const gdi::bitmap_object& image) {
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window(hwnd);
  return w && !w->presented && w->backing.get() == &image;
}

bool present_drawn_image(HWND hwnd, gdi::bitmap_object& image, bool opaque) {
  // Nothing shows the image before it is presented, so it is made opaque outside the lock.
  if (opaque) copy_rows_opaque(image.row(0), image.stride, image.row(0), image.stride, image.width, image.height);
  {
    user::window_guard guard(user::window_lock());
    user::window* w = user::find_window(hwnd);
    if (!w || w->backing.get() != &image) return false;
  }
  window_drawn(hwnd);
  return true;
}

image window_image(HWND hwnd, bool with_children) {
  image out;
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window(hwnd);
  if (!w || w->client_width() <= 0 || w->client_height() <= 0) return out;
  out.width = w->client_width();
  out.height = w->client_height();
  out.pixels.assign(size_t(out.width) * out.height, 0);
  if (!with_children) {
    if (auto b = backing_image(*w))
      for (int y = 0; y < out.height; ++y) std::memcpy(&out.pixels[size_t(y) * out.width], b->row(y), size_t(out.width) * 4);
    return out;
  }
  compose_into(*w, out, 0, 0, {0, 0, out.width, out.height});
  return out;
}

}  // namespace winapi::display
