// The popup object of a native popup window: closing, repainting and moving its window, its
// geometry, its paint, and the end of its window, after which its owner view forgets it.
#include "platform/windows/popup.h"

#include "html/dom/element.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

constexpr WPARAM popup_move_by_caption = 0xF012;

}  // namespace

popup::popup() { set_window_kind(2); }

// Null both when the view is gone and when it is not a window, so callers check before use.
window* popup::owner() const { return dynamic_cast<window*>(owner_.ptr()); }

void popup::set_owner(window* w) { owner_ = w; }

// DestroyWindow sends WM_DESTROY before it returns, so on_destroy may already have dropped the
// last reference; nothing here touches the popup after the call.
void popup::close() {
  if (hwnd) DestroyWindow(hwnd);
}

void popup::update_rect(const gool::rect& area) {
  if (!hwnd) return;
  // An empty area stands for the whole client area, not for nothing to repaint.
  if (area.is_empty()) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  RECT r{area.left, area.top, area.right, area.bottom};
  InvalidateRect(hwnd, &r, FALSE);
}

void popup::update_now() {
  if (hwnd) UpdateWindow(hwnd);
}

void popup::start_moving() {
  if (!hwnd) return;
  move_state = 2;
  // Mouse capture is given up first so that the system's move loop can take the mouse.
  // SendMessageW returns only when that loop ends, which keeps move_state at 2 for exactly the
  // length of the move.
  ReleaseCapture();
  SendMessageW(hwnd, WM_SYSCOMMAND, popup_move_by_caption, 0);
  move_state = 0;
}

void popup::invalidate_all() {
  gool::size size = get_client_size();
  update_rect({0, 0, size.width, size.height});
}

gool::size popup::get_client_size() {
  // Zeroed first, so a popup without a window reports a size of 0 by 0.
  RECT r{};
  if (hwnd) GetClientRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

gool::point popup::get_client_origin() {
  POINT p{0, 0};
  if (hwnd) ClientToScreen(hwnd, &p);
  return {p.x, p.y};
}

gool::point popup::get_window_position() {
  RECT r{};
  if (hwnd) GetWindowRect(hwnd, &r);
  return {r.left, r.top};
}

gool::size popup::get_window_size() {
  RECT r{};
  if (hwnd) GetWindowRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void popup::on_destroy() {
  // Both the owner's handling of the closing and the release at the end can drop references; this
  // one keeps the members usable until the method returns.
  tool::handle<popup> hold(this);
  if (root) {
    if (tool::handle<html::view> v = owner_.lock()) {
      tool::auto_lock guard(v->pending_lock);
      v->on_popup_closed(this);
    }
  }
  if (hwnd) {
    // Messages that still arrive after WM_DESTROY, such as WM_NCDESTROY, then find no popup in
    // popup_window_proc and get the default handling.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    exit_menu_loop(hwnd);
  }
  set_root_element(nullptr);
  // From here on the methods that test hwnd do nothing or answer zeros.
  hwnd = nullptr;
  // The window's own reference, taken when the popup was stored in GWLP_USERDATA.
  release();
}

void popup::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  // A right-to-left window has a mirrored device context; layout 0 makes x run from left to right
  // before the document is drawn.
  if (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) SetLayout(dc, 0);
  render_rect(dc, {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom});
  EndPaint(hwnd, &ps);
}

void popup::set_layered_style(bool on) { apply_layered_style(*this, on); }

bool popup::set_blur_behind(int value) {
  if (value == blur_behind) return false;
  blur_behind = value;
  return true;
}

void popup::close_on_focus_loss() {
  if (is_tool_window() || !root) return;
  tool::handle<window> w(owner());
  // Keeps the element alive through close_popup, since on_destroy clears root when the window
  // goes.
  html::element_handle e(root.ptr());
  if (w) w->close_popup(e.ptr(), false);
}

}  // namespace mswin
