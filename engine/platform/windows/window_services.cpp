// Window services the view asks of its window: frame recomputation, animation, activation,
// closing, caption, work areas, the topmost style, the aspect ratio kept while
// sizing, the tracking of the show state and the release of the window's surface.
#include <cmath>

#include "html/dom/document.h"
#include "platform/windows/window.h"
#include "tool/os/os_version.h"

namespace mswin {

namespace {

// Carries out the view's requests on the live window handle and keeps the recorded show state in
// step with the system's. track_show_state compares the system's show command with
// last_show_command, undoes the full-screen styles when the window has left that state, and then
// reports the change. get_work_area picks a monitor and leaves the lookup to work_area_of, while
// on_sizing only edits the rectangle it is given.
constexpr int windows_11_code = 0x152;
constexpr int caption_capacity = 1024;

RECT work_area_of(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return {work.left, work.top, work.right - 1, work.bottom - 1};
}

}  // namespace

void window::refresh() {
  RECT r{};
  if (!hwnd || !GetWindowRect(hwnd, &r)) return;
  // GetWindowRect answers in screen coordinates, but SetWindowPos places a child in its parent's
  // client coordinates; without the mapping the child would move.
  if (is_child) MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  // Place and size stay as they are; SWP_FRAMECHANGED makes the system compute the frame again,
  // which set_resizable needs after switching the sizing border.
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
}

bool window::animate_window(uint32_t duration, uint32_t flags) {
  return hwnd && AnimateWindow(hwnd, DWORD(duration), DWORD(flags));
}

bool window::activate(bool bring_to_front) {
  if (bring_to_front) SetForegroundWindow(hwnd);
  else SetActiveWindow(hwnd);
  return true;
}

bool window::request_close(bool forced) {
  if (!get_root_element() || !hwnd) return false;
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) return true;
  // The message is only queued, so true means asked, not closed. wParam is 0 for a forced close
  // and the window's own handle otherwise.
  PostMessageW(hwnd, WM_CLOSE, forced ? 0 : reinterpret_cast<WPARAM>(hwnd), 0);
  return true;
}

tool::ustring window::get_caption() {
  if (!hwnd) return {};
  WCHAR text[caption_capacity] = {};
  // The capacity includes the terminating null, so a caption longer than 1023 characters is cut.
  int n = GetWindowTextW(hwnd, text, caption_capacity);
  return tool::ustring(tool::wchars(text, size_t(n > 0 ? n : 0)));
}

bool window::show_normal() {
  if (IsWindow(hwnd)) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
  }
  return true;
}

bool window::supports_os_feature() const { return tool::get_os_version() > windows_11_code; }

bool window::on_sizing(int edge, RECT& place) {
  // A NaN ratio would slip past the second test alone. On false, place is left untouched.
  if (!std::isfinite(aspect_ratio) || aspect_ratio <= 0.1f) return false;
  int64_t width = int64_t(place.right) - place.left, height = int64_t(place.bottom) - place.top;
  // The edge as a keypad digit. Dragging the left or right edge keeps the width; any other
  // edge or corner the height.
  if (edge == 4 || edge == 6) {
    // At a ratio of 1.5 a width of 600 gives a height of 400; the top stays and the bottom moves.
    height = std::llround(double(width) / aspect_ratio);
    place.bottom = LONG(std::clamp<int64_t>(place.top + height, INT32_MIN, INT32_MAX));
  } else {
    width = std::llround(double(height) * aspect_ratio);
    int64_t w = std::clamp<int64_t>(width, 0, INT32_MAX);
    // The left corners keep the right side fixed: at a ratio of 1.5, a height of 400 and a right
    // of 1000 give a left of 400.
    if (edge == 7 || edge == 1)
      place.left = LONG(std::clamp<int64_t>(place.right - w, INT32_MIN, INT32_MAX));
    else
      place.right = LONG(std::clamp<int64_t>(place.left + w, INT32_MIN, INT32_MAX));
  }
  return true;
}

gool::size window::get_screen_work_size() {
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return {};
  return {work.right - work.left, work.bottom - work.top};
}

gool::rect window::get_work_area(const gool::rect& interest) {
  HMONITOR monitor = nullptr;
  if (interest.is_empty()) {
    monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  } else {
    gool::point centre = interest.anchor_point(5);
    monitor = MonitorFromPoint({centre.x, centre.y}, MONITOR_DEFAULTTONEAREST);
  }
  RECT r = work_area_of(monitor);
  return {r.left, r.top, r.right, r.bottom};
}

gool::rect window::get_work_area() { return get_work_area(gool::rect{}); }

bool window::set_topmost(bool on) {
  if (!hwnd) return false;
  LONG ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  SetWindowLongW(hwnd, GWL_EXSTYLE, on ? ex_style | WS_EX_TOPMOST : ex_style & ~LONG(WS_EX_TOPMOST));
  SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  return true;
}

bool window::is_topmost() const { return hwnd && (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST); }

void window::set_layered_style(bool on) { apply_layered_style(*this, on); }

void window::track_show_state() {
  if (!hwnd) return;
  int command = SW_HIDE;
  // A hidden window counts as SW_HIDE unless it is being destroyed, and so does one whose
  // placement cannot be read.
  if (IsWindowVisible(hwnd) || is_destroying_window()) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(hwnd, &placement)) command = int(placement.showCmd);
  }
  // A switch between maximised and full screen keeps the same command and ends here;
  // set_window_state reports that change itself.
  if (command == last_show_command) return;
  last_show_command = command;
  if (command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED || command == SW_RESTORE) {
    // Minimising does not reach this test, so full_screen is left set here and a return to
    // maximised still counts as full screen.
    if (tri_state_true(full_screen) && command != SW_SHOWMAXIMIZED) {
      full_screen = 0;
      int mode = get_window_controls_mode();
      if (mode == 0 || mode == 4) restore_overlapped_style();
      SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) & ~LONG(WS_EX_TOPMOST));
    }
    minimised = 0;
    check_visibility();
  }
  on_state_change();
}

void window::reset_graphics() {
  // The root is notified before release_graphics runs; without a root the release still goes
  // ahead.
  if (html::element* root = get_root_element()) root->notify_resolution_change(this);
  release_graphics();
  update_rect({});
}

}  // namespace mswin
