// USER device contexts: the screen's, borrowed and given back.
#pragma once

#include "windef.h"

// hwnd NULL: the screen's device context. Windows are not known yet: any other handle fails
// with ERROR_INVALID_WINDOW_HANDLE.
HDC GetDC(HWND hwnd);
// 1 when the device context was one GetDC gave for hwnd, else 0.
int ReleaseDC(HWND hwnd, HDC hdc);

// Cursors and icons: the system cursors, cursor files, icons made from bitmaps and drawn into
// device contexts. A cursor is an icon with a hot spot; both kinds share one handle space.
DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
DECLARE_HANDLE(HBRUSH);

#define MAKEINTRESOURCEW(i) ((LPCWSTR)(ULONG_PTR)(WORD)(i))
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

// module null: the system cursors (IDC_*), shared and never destroyed. Another module: its
// cursor resources by name; the program's module carries "DRAG-COPY" and "DRAG-MOVE".
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
// A .cur, .ico or .ani file; null with the last error set when it cannot be read.
HCURSOR LoadCursorFromFileA(LPCSTR path);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
// Copies the colour bitmap (32 bits per pixel, straight alpha) and the mask bitmap.
HICON CreateIconIndirect(PICONINFO info);
// The caller deletes the two bitmaps it receives.
BOOL GetIconInfo(HICON icon, PICONINFO info);
// Draws into the 32-bit bitmap selected into hdc; width or height 0 means the icon's own.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background, UINT flags);

#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CXSMICON 49
#define SM_CYSMICON 50
// Sizes scale with the screen's resolution; 0 for a code the layer does not know.
int GetSystemMetrics(int index);

// The desktop window: the owner of system dialogs shown without a window of the caller's.
HWND GetDesktopWindow();
