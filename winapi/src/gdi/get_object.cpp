// GetObjectW for bitmaps: the BITMAP record, with the bits pointer of DIB sections.
#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "winerror.h"
#include "wingdi.h"

// Copies a bitmap's stored size, stride and depth into the caller's record, or returns the size
// needed when no record is given.
int GetObjectW(HANDLE object, int size, LPVOID out) {
  auto b = winapi::gdi::find_bitmap(object);
  if (!b) return winapi::fail(ERROR_INVALID_HANDLE, 0);
  if (!out) return int(sizeof(BITMAP));
  if (size < int(sizeof(BITMAP))) return winapi::fail(ERROR_INSUFFICIENT_BUFFER, 0);
  BITMAP* r = static_cast<BITMAP*>(out);
  *r = BITMAP{};
  r->bmWidth = b->width;
  r->bmHeight = b->height;
  r->bmWidthBytes = b->stride;
  r->bmPlanes = 1;
  r->bmBitsPixel = WORD(b->bits_per_pixel);
  // The pointer leads into the object's own storage, so it is good only while the bitmap lives.
  r->bmBits = b->section ? b->bits.data() : nullptr;
  return int(sizeof(BITMAP));
}
