// CreateSolidBrush and FillRect: solid fills of window and memory device contexts, through the
// viewport origin and the layout, clipped to the visible part. System-colour brushes
// ((HBRUSH)(COLOR_* + 1)) fill with the system colour.
#include <algorithm>

#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "paint/region.h"
#include "syscolor.h"
#include "winerror.h"
#include "wingdi.h"
#include "winuser.h"

using namespace winapi::gdi;

namespace {

bool brush_color(HBRUSH brush, COLORREF& color) {
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= 31) {
    color = GetSysColor(int(value - 1));
    return true;
  }
  auto b = find_brush(brush);
  if (!b) return false;
  color = b->color;
  return true;
}

// Opaque premultiplied BGRA of a COLORREF (0x00BBGGRR).
uint32_t pixel_of(COLORREF c) { return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<brush_object>();
  b->color = color & 0x00FFFFFF;
  return add_brush(std::move(b));
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  COLORREF color;
  dc_surface s;
  if (!rect || !brush_color(brush, color)) return winapi::fail(ERROR_INVALID_HANDLE, 0);
  if (!surface_of(hdc, s)) return winapi::fail(ERROR_INVALID_HANDLE, 0);
  RECT r{rect->left + s.state.viewport.x, rect->top + s.state.viewport.y, rect->right + s.state.viewport.x,
         rect->bottom + s.state.viewport.y};
  if (s.state.layout & LAYOUT_RTL) r = {s.bitmap->width - r.right, r.top, s.bitmap->width - r.left, r.bottom};
  r = winapi::paint::rect_intersection(r, s.clip);
  uint32_t pixel = pixel_of(color);
  for (LONG y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(s.bitmap->row(int(y)));
    std::fill(row + r.left, row + r.right, pixel);
  }
  return 1;
}
