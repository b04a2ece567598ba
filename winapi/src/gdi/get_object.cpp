// GetObjectW for bitmaps (the BITMAP record, with the bits pointer of DIB sections) and fonts
// (the LOGFONTW they were made from).
#include "base/last_error.h"
#include "gdi/font_objects.h"
#include "winerror.h"
#include "wingdi.h"

namespace {

int font_record(const winapi::gdi::gdi_font& font, int size, LPVOID out) {
  if (!out) return int(sizeof(LOGFONTW));
  if (size < int(sizeof(LOGFONTW))) return winapi::fail(ERROR_INSUFFICIENT_BUFFER, 0);
  *static_cast<LOGFONTW*>(out) = font.logfont;
  return int(sizeof(LOGFONTW));
}

}  // namespace

int GetObjectW(HANDLE object, int size, LPVOID out) {
  if (auto font = winapi::gdi::find_font(object)) return font_record(*font, size, out);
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
  r->bmBits = b->section ? b->bits.data() : nullptr;
  return int(sizeof(BITMAP));
}
