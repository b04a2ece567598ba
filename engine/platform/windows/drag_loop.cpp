// The loops a window runs for scripts and for mouse dragging: one message, the queued
// messages, the thread's pending work, or the mouse followed with the capture held until the
// primary button goes up. Every WM_QUIT met is posted again so that the enclosing loop ends
// too. The window is held while a loop runs, and a drag whose window or capture went away ends
// as cancelled instead of waiting for input that can no longer come.
#include "html/dom/element.h"
#include "platform/windows/message_pump.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

enum class drag_turn { go_on, finish, cancel };

// Mode 1 and 2: one queued message, if any; false at a WM_QUIT (posted again).
bool dispatch_one(bool& had_one) {
  MSG msg;
  had_one = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
  if (!had_one) return true;
  if (msg.message == WM_QUIT) {
    PostQuitMessage(int(msg.wParam));
    return false;
  }
  dispatch_filtered(msg);
  return true;
}

bool wait_and_dispatch() {
  MSG msg;
  if (!GetMessageW(&msg, nullptr, 0, 0)) {
    PostQuitMessage(int(msg.wParam));
    return false;
  }
  dispatch_filtered(msg);
  return true;
}

bool primary_swapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

// After a dispatched message: whether the drag goes on.
drag_turn judge_drag(window& w, HWND hwnd, const MSG& msg, html::element* held) {
  if (msg.message == (primary_swapped() ? WM_RBUTTONUP : WM_LBUTTONUP)) return drag_turn::finish;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return drag_turn::cancel;
  if (!IsWindow(hwnd) || GetCapture() != hwnd) return drag_turn::cancel;
  if (GetAsyncKeyState(primary_swapped() ? VK_RBUTTON : VK_LBUTTON) >= 0) return drag_turn::finish;
  if (!held) return drag_turn::go_on;
  html::element* now = w.get_capture();
  if (now != held || held->window_of(&w) != static_cast<html::iwindow*>(&w)) return drag_turn::cancel;
  return drag_turn::go_on;
}

// Mode 3; false at a WM_QUIT.
bool follow_mouse(window& w, bool& completed) {
  HWND hwnd = w.get_hwnd();
  html::element_handle held(w.get_capture());
  SetCapture(hwnd);
  MSG msg;
  drag_turn turn = drag_turn::go_on;
  bool quit = false;
  while (turn == drag_turn::go_on) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      quit = true;
      break;
    }
    if (dispatch_filtered(msg)) turn = judge_drag(w, hwnd, msg, held.ptr());
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (quit) {
    PostQuitMessage(int(msg.wParam));
    return false;
  }
  completed = turn == drag_turn::finish;
  return true;
}

}  // namespace

bool window::do_event(int mode, bool& completed) {
  completed = true;
  if (is_closing()) return false;
  return run_drag_loop(mode, completed);
}

bool window::run_drag_loop(int mode, bool& completed) {
  if (!IsWindow(hwnd) || !get_root_element() || is_destroying_window()) return false;
  tool::handle<window> keep(this);
  completed = true;
  bool had_one = false;
  switch (mode) {
    case 0: return wait_and_dispatch();
    case 1:
      if (!dispatch_one(had_one)) return false;
      if (!had_one) Sleep(1);
      return true;
    case 2:
      do {
        if (!dispatch_one(had_one)) return false;
      } while (had_one);
      Sleep(1);
      return true;
    case 3: return follow_mouse(*this, completed);
    case 4: return run_pending_async_work();
    default: return false;
  }
}

}  // namespace mswin
