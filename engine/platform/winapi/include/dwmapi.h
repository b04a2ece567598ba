// The desktop window manager's colour: the colorization colour (0xAARRGGBB) from the same
// registry values the accent colour is read from. The window manager's other functions are
// not exported here, so their callers take their fallbacks.
#pragma once

#include "windef.h"

HRESULT DwmGetColorizationColor(DWORD* colorization, BOOL* opaque_blend);
