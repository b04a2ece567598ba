// DeleteObject for bitmaps, brushes and fonts. A bitmap still selected into a device context
// stays alive and the call fails; a selected font goes with its handle, but the context keeps
// drawing with it until another is selected. Stock objects are never deleted.
#include "base/last_error.h"
#include "gdi/font_objects.h"
#include "winerror.h"
#include "wingdi.h"

BOOL DeleteObject(HGDIOBJ object) {
  if (winapi::gdi::find_brush(object)) return winapi::gdi::remove(object) ? TRUE : FALSE;
  if (winapi::gdi::find_font(object)) return object == winapi::gdi::stock_font() || winapi::gdi::remove(object);
  auto b = winapi::gdi::find_bitmap(object);
  if (!b) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  if (object == winapi::gdi::stock_bitmap()) return TRUE;
  if (b->selected_in) return winapi::fail(ERROR_BUSY, FALSE);
  winapi::gdi::remove(object);
  return TRUE;
}
