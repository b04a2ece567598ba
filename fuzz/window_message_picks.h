// The window messages the window fuzz targets send, and valid structures for the messages
// that carry a pointer (the other parameters stay random).
#pragma once

#include <cstddef>

#include "windows.h"

inline const UINT known_messages[] = {
    WM_CREATE, WM_DESTROY, WM_MOVE, WM_SIZE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE, WM_SETTEXT,
    WM_GETTEXT, WM_GETTEXTLENGTH, WM_PAINT, WM_CLOSE, WM_QUIT, WM_ERASEBKGND, WM_SHOWWINDOW, WM_SETTINGCHANGE,
    WM_SETCURSOR, WM_MOUSEACTIVATE, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_GETOBJECT,
    WM_INPUTLANGCHANGE, WM_CONTEXTMENU, WM_STYLECHANGING, WM_STYLECHANGED, WM_DISPLAYCHANGE, WM_GETICON, WM_SETICON,
    WM_NCCREATE, WM_NCDESTROY, WM_NCCALCSIZE, WM_NCHITTEST, WM_NCACTIVATE, WM_GETDLGCODE, WM_NCMOUSEMOVE,
    WM_NCLBUTTONDOWN, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR, WM_UNICHAR, WM_COMMAND,
    WM_SYSCOMMAND, WM_TIMER, WM_HSCROLL, WM_VSCROLL, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
    WM_MOUSEWHEEL, WM_XBUTTONDOWN, WM_MOUSEHWHEEL, WM_PARENTNOTIFY, WM_SIZING, WM_CAPTURECHANGED, WM_MOVING,
    WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_DPICHANGED, WM_GETDPISCALEDSIZE, WM_HOTKEY, WM_PRINTCLIENT,
    WM_THEMECHANGED, WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP, DM_POINTERHITTEST, WM_APP + 0xAF, WM_USER,
};

// Storage for the structures that messages point to. Posted messages are dispatched later,
// so the structures live as long as the process; the second thread has its own set.
struct pointed {
  CREATESTRUCTW create{};
  RECT rect{};
  NCCALCSIZE_PARAMS calc{};
  WINDOWPOS pos{};
  MINMAXINFO minmax{};
  STYLESTRUCT style{};
  WCHAR text[64]{};
  void* element = nullptr;
};

// Gives the message's pointer parameter a valid structure; other parameters stay random.
inline void point_at_structures(UINT message, WPARAM& wparam, LPARAM& lparam, pointed& p, HDC dc, UINT whois) {
  auto at = [&](auto* object) { lparam = reinterpret_cast<LPARAM>(object); };
  if (message == WM_CREATE || message == WM_NCCREATE) {
    p.create = {};
    p.create.lpszName = u"fuzz";
    p.create.lpszClass = u"fuzz-window";
    at(&p.create);
  } else if (message == WM_NCCALCSIZE) {
    p.calc = {};
    p.calc.lppos = &p.pos;
    if (wparam) at(&p.calc);
    else at(&p.rect);
  } else if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED) {
    at(&p.pos);
  } else if (message == WM_GETMINMAXINFO) {
    at(&p.minmax);
  } else if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
    at(&p.style);
  } else if (message == WM_SETTEXT || message == WM_SETTINGCHANGE) {
    p.text[63] = 0;
    at(p.text);
  } else if (message == WM_GETTEXT) {
    wparam %= 64;
    at(p.text);
  } else if (message == WM_SIZING || message == WM_MOVING || message == WM_DPICHANGED) {
    at(&p.rect);
  } else if (message == WM_ERASEBKGND || message == WM_PRINTCLIENT) {
    if (wparam & 1) wparam = reinterpret_cast<WPARAM>(dc);
  } else if (message == whois) {
    at(&p.element);
  }
}

inline constexpr size_t known_message_count = sizeof known_messages / sizeof *known_messages;

// A 16 x 16 memory device context for the messages that take one (WM_ERASEBKGND,
// WM_PRINTCLIENT), freed at the end of the input.
struct fuzz_dc {
  fuzz_dc() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, dib);
  }
  ~fuzz_dc() {
    DeleteDC(dc);
    DeleteObject(dib);
  }
  fuzz_dc(const fuzz_dc&) = delete;
  fuzz_dc& operator=(const fuzz_dc&) = delete;
  HBITMAP dib = nullptr;
  HDC dc = nullptr;
};
