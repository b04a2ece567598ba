// AddFontMemResourceEx: the fonts of a file's bytes, private to the process and kept until it
// ends. The handle only tells success: the fonts are never removed.
#include "base/last_error.h"
#include "gdi/font_objects.h"
#include "winerror.h"

HANDLE AddFontMemResourceEx(PVOID data, DWORD size, PVOID, DWORD* count) {
  if (!data || !size || !count) return winapi::fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
  unsigned faces = winapi::gdi::add_memory_fonts(data, size);
  *count = faces;
  if (!faces) return winapi::fail(ERROR_INVALID_DATA, HANDLE(nullptr));
  static char token;
  return HANDLE(&token);
}
