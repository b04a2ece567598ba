// GdiplusStartup: GDI+ is not built yet, so start-up reports it as not implemented and the
// engine takes its path for a system where GDI+ cannot start.
#include "gdiplus.h"

namespace Gdiplus {

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  if (token) *token = 0;
  if (!token || !input) return InvalidParameter;
  return NotImplemented;
}

void WINAPI GdiplusShutdown(ULONG_PTR) {}

}  // namespace Gdiplus
