// The window's side of focus, capture and the cursor: the native focus and capture kept in step
// with the view's, the initial focus on activation and the pointer polls of the leave timer.
#include "platform/windows/window.h"

#include "html/dom/element.h"
#include "platform/windows/window_classes.h"

namespace mswin {

namespace {

bool focus_is_self_or_child(HWND self, HWND other) { return other && (other == self || IsChild(self, other)); }

bool focus_window_shown(HWND hwnd) { return IsWindowVisible(hwnd) && !IsIconic(hwnd); }

}  // namespace

// Focus coming back from a child window is no new activation, so the element focused so far stays.
// The guard covers the SetFocus call in set_focus_guarded, which delivers this message before it
// returns: without it the initial focus would be chosen ahead of the element asked for.
bool window::on_set_focus(HWND previous) {
  if (!hwnd || focus_is_self_or_child(hwnd, previous) || focus_change_guard) return false;
  return set_initial_focus(true);
}

bool window::on_kill_focus(HWND next) {
  if (!hwnd) return false;
  // A native child shown by an element of this view passes the view's focus to that element, by
  // force. Focus going anywhere else ends in set_initial_focus(false).
  if (next && IsChild(hwnd, next)) {
    html::element* shown = element_from_hwnd(next);
    if (shown && shown->get_document_view() == this) return html::view::set_focus_guarded(shown, 0, true);
  }
  return set_initial_focus(false);
}

bool window::set_focus_guarded(html::element* e, int reason, bool force) {
  if (e && hwnd && GetFocus() != hwnd && focus_window_shown(hwnd)) {
    // The old guard is put back rather than cleared, so a nested call does not end the outer one's
    // protection.
    int32_t guard = focus_change_guard;
    focus_change_guard = 1;
    SetFocus(hwnd);
    focus_change_guard = guard;
  }
  return html::view::set_focus_guarded(e, reason, force);
}

bool window::set_focus(html::element* e, int reason, bool force) {
  if (e && !force && hwnd && is_enabled() && focus_window_shown(hwnd) && GetForegroundWindow() != hwnd)
    SetForegroundWindow(hwnd);
  return html::view::set_focus(e, reason, force);
}

bool window::is_active_window() const {
  HWND active = GetActiveWindow();
  return hwnd && focus_is_self_or_child(hwnd, active);
}

bool window::is_point_in_window(gool::point screen) {
  if (!hwnd) return false;
  HWND under = WindowFromPoint(POINT{screen.x, screen.y});
  return focus_is_self_or_child(hwnd, under);
}

gool::point window::get_cursor_position() {
  POINT p{};
  if (!hwnd || !GetCursorPos(&p)) return last_mouse_pos;
  ScreenToClient(hwnd, &p);
  return {p.x, p.y};
}

void window::set_capture(html::element* e) {
  // The view's record changes first. The native capture is released only while this window holds
  // it, so another window's capture is left alone.
  html::view::set_capture(e);
  if (!hwnd) return;
  if (e && GetCapture() != hwnd)
    SetCapture(hwnd);
  else if (!e && GetCapture() == hwnd)
    ReleaseCapture();
}

void window::set_os_cursor(gool::cursor* c) {
  if (c && c->handle) SetCursor(reinterpret_cast<HCURSOR>(c->handle));
}

}  // namespace mswin
