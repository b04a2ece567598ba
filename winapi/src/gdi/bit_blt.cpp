// BitBlt: copies of pixels between window and memory device contexts through their viewport
// origins, clipped to both; the screen's context reads the composed desktop. The source part is
// taken whole before it is written, so a copy within one bitmap may overlap itself.
#include <algorithm>
#include <cstring>

#include "base/last_error.h"
#include "base/saturated.h"
#include "display/screen_composition.h"
#include "gdi/gdi_objects.h"
#include "gdi/screen.h"
#include "paint/region.h"
#include "winerror.h"
#include "wingdi.h"

using namespace winapi;
using namespace winapi::gdi;

namespace {

// The source rectangle's pixels (device coordinates of the source), transparent outside it.
bool read_source(HDC source, const RECT& r, winapi::display::image& out) {
  if (source == winapi::screen_dc()) {
    out = winapi::display::compose_screen(r);
    return true;
  }
  dc_surface s;
  if (!surface_of(source, s)) return false;
  out.width = int(r.right - r.left);
  out.height = int(r.bottom - r.top);
  int64_t left = int64_t(r.left) + s.state.viewport.x, top = int64_t(r.top) + s.state.viewport.y;
  RECT shifted{saturated(left), saturated(top), saturated(left + out.width), saturated(top + out.height)};
  out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
  RECT c = winapi::paint::rect_intersection(shifted, s.clip);
  for (LONG y = c.top; y < c.bottom; ++y)
    std::memcpy(&out.pixels[size_t(y - top) * size_t(out.width) + size_t(c.left - left)],
                s.bitmap->row(int(y)) + size_t(c.left) * 4, size_t(c.right - c.left) * 4);
  return true;
}

}  // namespace

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop) {
  if (rop != SRCCOPY || width < 0 || height < 0) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  if (int64_t(width) * height > max_bitmap_pixels) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
  dc_surface t;
  if (!surface_of(target, t)) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  winapi::display::image pixels;
  // 64-bit corners: positions near the limits must not wrap.
  int64_t right = int64_t(source_x) + width, bottom = int64_t(source_y) + height;
  if (right > INT32_MAX || bottom > INT32_MAX) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!read_source(source, {source_x, source_y, LONG(right), LONG(bottom)}, pixels))
    return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  int64_t left = int64_t(x) + t.state.viewport.x, top = int64_t(y) + t.state.viewport.y;
  RECT to{saturated(left), saturated(top), saturated(left + pixels.width), saturated(top + pixels.height)};
  RECT c = winapi::paint::rect_intersection(to, t.clip);
  for (LONG row = c.top; row < c.bottom; ++row)
    std::memcpy(t.bitmap->row(int(row)) + size_t(c.left) * 4,
                &pixels.pixels[size_t(row - top) * size_t(pixels.width) + size_t(c.left - left)],
                size_t(c.right - c.left) * 4);
  return TRUE;
}
