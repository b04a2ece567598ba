// CreateFontIndirectW: a logical font resolved once, at creation, to the face it draws with.
#include "base/last_error.h"
#include "gdi/font_objects.h"
#include "winerror.h"

HFONT CreateFontIndirectW(const LOGFONTW* logfont) {
  if (!logfont) return winapi::fail(ERROR_INVALID_PARAMETER, HFONT(nullptr));
  return winapi::gdi::add_font(winapi::gdi::resolve_font(*logfont));
}
