// The desktop window manager: the colorization colour (0xAARRGGBB) from the same registry
// values the accent colour is read from, the window attributes the engine sets and reads, as the
// reported build knows them, and the frame extended into the client area.
#pragma once

#include "windef.h"

HRESULT DwmGetColorizationColor(DWORD* colorization, BOOL* opaque_blend);

// Attributes (4-byte values): the non-client rendering policy (set only), immersive dark mode
// (build 18985 on), the corner preference (22000 on) and the system backdrop (22621 on). An
// attribute the build does not know, a wrong size or a value out of range: E_INVALIDARG.
#define DWMWA_NCRENDERING_POLICY 2
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#define DWMWA_WINDOW_CORNER_PREFERENCE 33
#define DWMWA_SYSTEMBACKDROP_TYPE 38
#define DWMNCRP_USEWINDOWSTYLE 0
#define DWMNCRP_DISABLED 1
#define DWMNCRP_ENABLED 2
#define DWMWCP_DEFAULT 0
#define DWMWCP_DONOTROUND 1
#define DWMWCP_ROUND 2
#define DWMWCP_ROUNDSMALL 3
HRESULT DwmSetWindowAttribute(HWND hwnd, DWORD attribute, const void* value, DWORD size);
HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size);

typedef struct _MARGINS {
  int cxLeftWidth;
  int cxRightWidth;
  int cyTopHeight;
  int cyBottomHeight;
} MARGINS, *PMARGINS;
// Negative margins extend the frame over the whole client area.
HRESULT DwmExtendFrameIntoClientArea(HWND hwnd, const MARGINS* margins);
