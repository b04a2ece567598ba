// DefWindowProcW: the default answers of a window. Creation keeps the window text, the
// non-client size and hit test follow the frame of the style, menu bar and scroll bars, WM_SETCURSOR shows the class
// cursor (child windows let their parent answer first), WM_CLOSE destroys, system commands
// close, minimise, maximise, restore and move, a press on the menu bar runs the menu loop, a press on a scroll bar tracks it, WM_ERASEBKGND fills with the class brush, WM_PAINT
// validates, WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE, WM_IME_SETCONTEXT tells the input
// method which of its windows to show; activation, mouse and key
// messages are answered by default_input.cpp, touch's pointer messages by touch_mouse.cpp.
// Anything else answers 0.
#include <algorithm>

#include "base/saturated.h"
#include "base/text.h"
#include "display/display.h"
#include "gdi/screen.h"
#include "imm/input_contexts.h"
#include "menu/menu_loop.h"
#include "user/default_input.h"
#include "user/min_max.h"
#include "user/move_loop.h"
#include "user/non_client.h"
#include "user/scroll_tracking.h"
#include "user/touch_mouse.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "wingdi.h"

using namespace winapi;
using namespace winapi::user;

namespace {

LRESULT set_text(HWND hwnd, LPCWSTR text) {
  bool top_level;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w) return FALSE;
    w->text = text && !IS_INTRESOURCE(text) ? std::u16string(text, winapi::wide_length(text)) : std::u16string();
    top_level = !w->is_child();
  }
  if (top_level) winapi::display::current_display().window_changed(hwnd);
  return TRUE;
}

LRESULT get_text(HWND hwnd, WPARAM size, LPWSTR out) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w || !out || !size) return 0;
  size_t n = std::min<size_t>(w->text.size(), size_t(size) - 1);
  std::copy_n(w->text.begin(), n, out);
  out[n] = 0;
  return LRESULT(n);
}

// The client rectangle of a window rectangle: the frame of the style taken off; nothing for a
// minimised window. A top-level window's frame is measured at its monitor's resolution, as the
// application measures it (AdjustWindowRectExForDpi with the window's resolution).
RECT client_of(HWND hwnd, RECT r) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return r;
  if (w->style & WS_MINIMIZE) return {r.left, r.top, r.left, r.top};
  RECT in = client_insets(*w, w->is_child() ? UINT(winapi::current_screen_dpi().x) : w->dpi);
  return ordered({add_saturated(r.left, in.left), add_saturated(r.top, in.top), subtract_saturated(r.right, in.right),
                  subtract_saturated(r.bottom, in.bottom)});
}

LRESULT hit_test(HWND hwnd, LPARAM lparam) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return HTNOWHERE;
  POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  if (contains(menu_bar_rect(*w), p)) return HTMENU;
  if (contains(scroll_bar_rect(*w, SB_VERT), p)) return HTVSCROLL;
  if (contains(scroll_bar_rect(*w, SB_HORZ), p)) return HTHSCROLL;
  return default_hit_test(p, window_screen_rect(*w), client_screen_rect(*w), w->style, w->ex_style);
}

HCURSOR cursor_for(HWND hwnd, int hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return LoadCursorW(nullptr, IDC_SIZEWE);
    case HTTOP: case HTBOTTOM: return LoadCursorW(nullptr, IDC_SIZENS);
    case HTTOPLEFT: case HTBOTTOMRIGHT: return LoadCursorW(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return LoadCursorW(nullptr, IDC_SIZENESW);
    case HTCLIENT: {
      window_guard guard(window_lock());
      window* w = find_window(hwnd);
      return w ? w->cls->cursor : nullptr;
    }
    default: return LoadCursorW(nullptr, IDC_ARROW);
  }
}

// The parent of a child window, which answers some messages in its place.
HWND parent_of_child(HWND hwnd) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  return w && w->is_child() ? w->parent : nullptr;
}

LRESULT set_cursor(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  if (HWND parent = parent_of_child(hwnd))
    if (SendMessageW(parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
  int hit = short(LOWORD(lparam));
  if (hit == HTERROR || hit == HTNOWHERE) return FALSE;
  if (HCURSOR c = cursor_for(hwnd, hit)) SetCursor(c);
  return TRUE;
}

LRESULT erase_background(HWND hwnd, HDC hdc) {
  HBRUSH brush;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    brush = w ? w->cls->background : nullptr;
  }
  RECT box;
  if (!brush || GetClipBox(hdc, &box) == ERROR) return 0;
  FillRect(hdc, &box, brush);
  return 1;
}

void position_changed(HWND hwnd, const WINDOWPOS* wp) {
  RECT client;
  DWORD style;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w || !wp) return;
    client = w->client;
    style = w->style;
  }
  if (!(wp->flags & SWP_NOCLIENTMOVE)) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  if (!(wp->flags & SWP_NOCLIENTSIZE)) {
    WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
}

LRESULT system_command(HWND hwnd, WPARAM command, LPARAM at) {
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOVE: return run_move_loop(hwnd, command, at);
    case SC_MOUSEMENU: return winapi::menu::run_menu_loop(hwnd, {GET_X_LPARAM(at), GET_Y_LPARAM(at)});
    default: break;
  }
  return 0;
}

LRESULT icon(HWND hwnd, UINT message, WPARAM which, HICON given) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return 0;
  HICON& slot = which == ICON_BIG ? w->icon_big : w->icon_small;
  HICON old = slot;
  if (message == WM_SETICON) slot = given;
  return reinterpret_cast<LRESULT>(old);
}

// A size change of a sizable or top-level window keeps between its track sizes; minimised and
// maximised windows take the sizes of their state.
void hold_to_track_size(HWND hwnd, WINDOWPOS* wp) {
  if (!wp || (wp->flags & SWP_NOSIZE)) return;
  DWORD style = DWORD(GetWindowLongPtrW(hwnd, GWL_STYLE));
  if ((style & (WS_MINIMIZE | WS_MAXIMIZE)) || !asks_min_max(style)) return;
  SIZE size = clamp_to_track_size(hwnd, SIZE{wp->cx, wp->cy});
  wp->cx = size.cx;
  wp->cy = size.cy;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      if (cs) set_text(hwnd, cs->lpszName);
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      if (!lparam) return 0;
      RECT* r = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0] : reinterpret_cast<RECT*>(lparam);
      *r = client_of(hwnd, *r);
      return 0;
    }
    case WM_NCHITTEST: return hit_test(hwnd, lparam);
    // The input method's windows show what the window leaves to them.
    case WM_IME_SETCONTEXT:
      imm::with_window_context(hwnd, [lparam](imm::input_context& c) { c.shown_ui = lparam; });
      return 0;
    case WM_SETCURSOR: return set_cursor(hwnd, wparam, lparam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return system_command(hwnd, wparam, lparam);
    case WM_NCLBUTTONDOWN:
      if (wparam == HTVSCROLL || wparam == HTHSCROLL)
        return track_scroll_bar(hwnd, wparam == HTVSCROLL ? SB_VERT : SB_HORZ, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      if (wparam == HTMENU) return SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lparam);
      return 0;
    case WM_ERASEBKGND: return erase_background(hwnd, reinterpret_cast<HDC>(wparam));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: return set_text(hwnd, reinterpret_cast<LPCWSTR>(lparam));
    case WM_GETTEXT: return get_text(hwnd, wparam, reinterpret_cast<LPWSTR>(lparam));
    case WM_GETTEXTLENGTH: {
      window_guard guard(window_lock());
      window* w = find_window(hwnd);
      return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_WINDOWPOSCHANGING: hold_to_track_size(hwnd, reinterpret_cast<WINDOWPOS*>(lparam)); return 0;
    case WM_WINDOWPOSCHANGED: position_changed(hwnd, reinterpret_cast<const WINDOWPOS*>(lparam)); return 0;
    case WM_GETICON: case WM_SETICON: return icon(hwnd, message, wparam, reinterpret_cast<HICON>(lparam));
    case WM_MOUSEACTIVATE: {
      if (HWND parent = parent_of_child(hwnd))
        if (LRESULT r = SendMessageW(parent, WM_MOUSEACTIVATE, wparam, lparam)) return r;
      return MA_ACTIVATE;
    }
    case WM_CONTEXTMENU: case WM_MOUSEWHEEL: case WM_MOUSEHWHEEL:
      if (HWND parent = parent_of_child(hwnd)) return SendMessageW(parent, message, wparam, lparam);
      return 0;
    case WM_QUERYOPEN: case WM_QUERYENDSESSION: case WM_NCACTIVATE: return TRUE;
    case WM_ACTIVATE: case WM_CANCELMODE: case WM_RBUTTONUP: case WM_NCRBUTTONUP: case WM_KEYUP:
    case WM_SYSKEYUP: case WM_SYSKEYDOWN:
      return default_input_answer(hwnd, message, wparam, lparam);
    case WM_POINTERDOWN: case WM_POINTERUPDATE: case WM_POINTERUP:
      default_pointer_message(message, wparam, lparam);
      return 0;
    default: return 0;
  }
}
