// The state of window and memory device contexts: SaveDC and RestoreDC, the viewport origin,
// the layout (LAYOUT_RTL mirrors the device) and the clip box, and what a context draws on.
#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "paint/region.h"
#include "winerror.h"
#include "wingdi.h"

namespace winapi::gdi {

// Resolves a device context handle to the pixels it draws on, and keeps the small state that moves
// and mirrors its coordinates. A window context yields its backing image with the clip cut to the
// image's size; a memory context yields its selected 32-bit bitmap, whole. The setters change the
// live state, SaveDC stacks copies of it, and GetClipBox puts both halves together to answer in
// logical coordinates.
bool surface_of(HDC hdc, dc_surface& out) {
  auto dc = find_dc(hdc);
  if (!dc) return false;
  out.state = dc->state;
  if (dc->window) {
    if (!dc->surface) return false;
    out.bitmap = dc->surface;
    out.clip = paint::rect_intersection(dc->clip, {0, 0, dc->surface->width, dc->surface->height});
    return true;
  }
  auto b = find_bitmap(dc->selected);
  if (!b || b->bits_per_pixel != 32 || dc->selected == stock_bitmap()) return false;
  out.bitmap = std::move(b);
  out.clip = {0, 0, out.bitmap->width, out.bitmap->height};
  return true;
}

}  // namespace winapi::gdi

using namespace winapi::gdi;

int SaveDC(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return winapi::fail(ERROR_INVALID_HANDLE, 0);
  dc->saved.push_back(dc->state);
  // The new depth doubles as the 1-based level that RestoreDC takes.
  return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  auto dc = find_dc(hdc);
  if (!dc) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  // A negative number counts back from the newest save: with three saved, -1 gives 3 + 1 - 1 = 3
  // and -3 gives 1.
  int level = saved < 0 ? int(dc->saved.size()) + 1 + saved : saved;
  if (level <= 0 || level > int(dc->saved.size())) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  dc->state = dc->saved[size_t(level) - 1];
  // The restored level goes too, along with those above it, so restoring level 2 of 3 leaves one.
  dc->saved.resize(size_t(level) - 1);
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  auto dc = find_dc(hdc);
  if (!dc) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  if (previous) *previous = dc->state.viewport;
  dc->state.viewport = {x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  auto dc = find_dc(hdc);
  if (!dc || !origin) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  *origin = dc->state.viewport;
  return TRUE;
}

DWORD SetLayout(HDC hdc, DWORD layout) {
  auto dc = find_dc(hdc);
  if (!dc) return winapi::fail(ERROR_INVALID_HANDLE, DWORD(GDI_ERROR));
  DWORD previous = dc->state.layout;
  dc->state.layout = layout;
  return previous;
}

DWORD GetLayout(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.layout : winapi::fail(ERROR_INVALID_HANDLE, DWORD(GDI_ERROR));
}

int GetClipBox(HDC hdc, LPRECT rect) {
  dc_surface s;
  if (!rect) return ERROR;
  if (!surface_of(hdc, s)) {
    // A known context without pixels, such as one holding the stock bitmap, is no error: its box
    // is empty.
    if (!find_dc(hdc)) return winapi::fail(ERROR_INVALID_HANDLE, ERROR);
    *rect = {0, 0, 0, 0};
    return NULLREGION;
  }
  // Undoes FillRect's mapping in reverse order, mirror first and origin second. On a mirrored
  // surface 100 wide, 10..30 becomes 70..90, and a viewport x of 5 makes that 65..85.
  RECT c = s.clip;
  if (s.state.layout & LAYOUT_RTL) c = {s.bitmap->width - c.right, c.top, s.bitmap->width - c.left, c.bottom};
  *rect = {c.left - s.state.viewport.x, c.top - s.state.viewport.y, c.right - s.state.viewport.x,
           c.bottom - s.state.viewport.y};
  return winapi::paint::rect_empty(c) ? NULLREGION : SIMPLEREGION;
}
