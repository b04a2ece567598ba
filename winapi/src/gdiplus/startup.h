// GDI+ start-up's testing switch: while on, GdiplusStartup answers GenericError, as on a
// system where GDI+ cannot start.
#pragma once

namespace winapi::gdiplus {

void fail_startup(bool on);

}  // namespace winapi::gdiplus
