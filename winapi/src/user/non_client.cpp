// Frame thickness (AdjustWindowRectEx and AdjustWindowRectExForDpi) and the hit test. A
// sizable frame is the sizing border plus the padded border (8 pixels at 96 DPI), a fixed
// frame 3, a thin border 1; captions are 23 pixels tall and menus 20.
#include "base/last_error.h"
#include "base/saturated.h"
#include "gdi/screen.h"
#include "user/non_client.h"
#include "user/window_object.h"
#include "winerror.h"
#include "winuser.h"

namespace winapi::user {

// Gives the thickness of each side, not a rectangle. The sizing frame, the fixed frame and the
// thin border exclude one another in that order, while the edge styles add to whichever was
// chosen. A sizable window with a caption at 96 DPI gets {8, 31, 8, 8}, the top being 8 + 23; a
// menu makes it 51.
RECT frame_insets(DWORD style, DWORD ex_style, bool menu, UINT dpi) {
  auto at = [dpi](int index) { return GetSystemMetricsForDpi(index, dpi); };
  int border = 0;
  if (style & WS_THICKFRAME) border = at(SM_CXFRAME) + at(SM_CXPADDEDBORDER);
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) border = at(SM_CXDLGFRAME);
  else if (style & WS_BORDER) border = at(SM_CXBORDER);
  if (ex_style & WS_EX_CLIENTEDGE) border += at(SM_CXEDGE);
  if (ex_style & WS_EX_STATICEDGE) border += at(SM_CXBORDER);
  int top = border;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so both must be set; a plain bit
  // test would give bordered windows a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) top += at((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (menu) top += at(SM_CYMENU);
  return {border, top, border, border};
}

RECT client_insets(const window& w, UINT dpi) {
  // In a window that is not a child, a nonzero id means it has a menu; a child's id never counts
  // as one.
  bool menu = !w.is_child() && w.id != 0;
  RECT in = frame_insets(w.style, w.ex_style, menu, dpi);
  if (w.style & WS_VSCROLL) in.right += GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
  if (w.style & WS_HSCROLL) in.bottom += GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
  return in;
}

RECT menu_bar_rect(const window& w) {
  if (w.is_child() || w.id == 0) return {};
  RECT c = client_screen_rect(w), r = window_screen_rect(w);
  int height = GetSystemMetricsForDpi(SM_CYMENU, UINT(current_screen_dpi().x));
  // The right end mirrors the left inset instead of using c.right, so the bar also spans a
  // vertical scroll bar: a window from 0 to 800 with its client at 8 has a bar from 8 to 792.
  return {c.left, subtract_saturated(c.top, height), subtract_saturated(r.right, int64_t(c.left) - r.left), c.top};
}

// The bars lie just outside the client area, along its right and bottom edges. Where both are
// present, neither covers the corner between them. A bar the style lacks gives an empty rectangle.
RECT scroll_bar_rect(const window& w, int bar) {
  RECT c = client_screen_rect(w);
  UINT dpi = UINT(current_screen_dpi().x);
  if (bar == SB_VERT && (w.style & WS_VSCROLL))
    return {c.right, c.top, add_saturated(c.right, GetSystemMetricsForDpi(SM_CXVSCROLL, dpi)), c.bottom};
  if (bar == SB_HORZ && (w.style & WS_HSCROLL))
    return {c.left, c.bottom, c.right, add_saturated(c.bottom, GetSystemMetricsForDpi(SM_CYHSCROLL, dpi))};
  return {};
}

LRESULT default_hit_test(POINT p, const RECT& w, const RECT& c, DWORD style, DWORD ex_style) {
  if (!contains(w, p)) return HTNOWHERE;
  if (contains(c, p)) return HTCLIENT;
  if (style & WS_THICKFRAME) {
    // The left inset serves as the thickness on all four sides, since the top inset also holds the
    // caption. With an edge of 8 on a window at (0, 0), (3, 3) is the top left corner and (400, 3)
    // the top; the caption starts below that.
    int edge = c.left - w.left;
    bool left = p.x < w.left + edge, right = p.x >= w.right - edge;
    bool top = p.y < w.top + edge, bottom = p.y >= w.bottom - edge;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }
  if ((style & WS_CAPTION) == WS_CAPTION && p.y < c.top) {
    int button = GetSystemMetrics(SM_CXSIZE);
    // Buttons are counted leftwards from the client's right edge: close, maximise, minimise.
    // Without a maximise box the second place falls through to the minimise test.
    int from_right = c.right - p.x;
    if (style & WS_SYSMENU) {
      if (from_right >= 0 && from_right < button) return HTCLOSE;
      if ((style & WS_MAXIMIZEBOX) && from_right < 2 * button) return HTMAXBUTTON;
      if ((style & WS_MINIMIZEBOX) && from_right < 3 * button) return HTMINBUTTON;
      if (!(ex_style & WS_EX_TOOLWINDOW) && p.x < int64_t(c.left) + GetSystemMetrics(SM_CYCAPTION)) return HTSYSMENU;
    }
    return HTCAPTION;
  }
  return HTBORDER;
}

}  // namespace winapi::user

// Grows a client rectangle to its window's: for a sizable window with a caption and no menu at 96
// DPI, {0, 0, 784, 561} becomes {-8, -31, 792, 569}. Scroll bars are not counted, unlike in
// client_insets.
BOOL AdjustWindowRectExForDpi(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style, UINT dpi) {
  if (!rect) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  RECT in = winapi::user::frame_insets(style, ex_style, menu != FALSE, dpi);
  using winapi::add_saturated, winapi::subtract_saturated;
  *rect = {subtract_saturated(rect->left, in.left), subtract_saturated(rect->top, in.top),
           add_saturated(rect->right, in.right), add_saturated(rect->bottom, in.bottom)};
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  return AdjustWindowRectExForDpi(rect, style, menu, ex_style, UINT(winapi::current_screen_dpi().x));
}
