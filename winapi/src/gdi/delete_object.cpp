// DeleteObject for bitmaps and brushes. A bitmap still selected into a device context stays
// alive and the call fails; the stock bitmap is never deleted.
#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "winerror.h"
#include "wingdi.h"

BOOL DeleteObject(HGDIOBJ object) {
  if (winapi::gdi::find_brush(object)) return winapi::gdi::remove(object) ? TRUE : FALSE;
  auto b = winapi::gdi::find_bitmap(object);
  if (!b) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  if (object == winapi::gdi::stock_bitmap()) return TRUE;
  if (b->selected_in) return winapi::fail(ERROR_BUSY, FALSE);
  winapi::gdi::remove(object);
  return TRUE;
}
