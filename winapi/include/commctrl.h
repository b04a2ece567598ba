// Common controls: drawing from image lists and their icon size.
#pragma once

#include "windef.h"

struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010

// Draws image i into the 32-bit bitmap selected into hdc, at its own size when dx or dy is 0.
// ILD_MASK draws the mask: black where the icon is opaque, the rest left as it was. The
// background and foreground colours are not used.
BOOL ImageList_DrawEx(HIMAGELIST list, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
