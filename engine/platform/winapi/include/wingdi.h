// GDI device capabilities: what a device context reports about its device.
#pragma once

#include "windef.h"

// Pixels per logical inch along the width and the height of the device.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// The capability at index; 0 for an index or a device context it does not know.
int GetDeviceCaps(HDC hdc, int index);
