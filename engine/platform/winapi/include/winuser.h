// USER device contexts: the screen's, borrowed and given back.
#pragma once

#include "windef.h"

// hwnd NULL: the screen's device context. Windows are not known yet: any other handle fails
// with ERROR_INVALID_WINDOW_HANDLE.
HDC GetDC(HWND hwnd);
// 1 when the device context was one GetDC gave for hwnd, else 0.
int ReleaseDC(HWND hwnd, HDC hdc);
