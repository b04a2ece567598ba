// Mouse and keyboard messages of the dispatcher: points in the window's coordinates, button
// codes, wheel deltas and key codes as the view's input operations take them.
#include "html/view/event_mouse.h"
#include "platform/windows/ansi_chars.h"
#include "platform/windows/coordinates.h"
#include "platform/windows/dispatcher.h"
#include "platform/windows/key_state.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

// Translates Windows mouse and keyboard messages into the view's input calls. Each dispatch
// function first decides whether the message is in its group, which is its return value, and puts
// the view's answer in handled. Mouse input ends in input_send_mouse, which records the position
// and adds the key state; key input ends in on_window_key. A message can belong to the group and
// still stay unhandled, and then the default procedure gets it.
constexpr int input_device_mouse = 4;
enum input_key_kind { input_key_down = 0, input_key_up = 1, input_key_char = 2 };
constexpr uint32_t input_alt_flag = 0x04;
constexpr uint32_t input_touch_flag = 0x40;

// The decoder lives across messages, since a double-byte character reaches an ANSI window as two
// WM_CHAR messages. Being per thread, it does not mix the bytes of windows on different threads.
thread_local ansi_char_decoder input_ansi_chars;

// 1, 2, 4 for the left, right and middle buttons; the extra buttons 8 and 16.
uint32_t input_button_of(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return 4;
    // The high word numbers the extra button: 1 gives 8 and 2 gives 16.
    default: return uint32_t(HIWORD(wparam)) * 8;
  }
}

int input_kind_of(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN: return html::event_mouse::mouse_down;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: case WM_XBUTTONUP: return html::event_mouse::mouse_up;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: case WM_XBUTTONDBLCLK: return html::event_mouse::mouse_double;
    default: return 0;
  }
}

// A client point in the coordinates of the view: window coordinates when it draws its frame.
POINT input_adjusted_point(window& w, POINT p) {
  if (w.get_window_controls_mode() == 0) return p;
  ClientToScreen(w.get_hwnd(), &p);
  screen_to_window(w.get_hwnd(), p, false);
  return p;
}

bool input_send_mouse(window& w, int kind, uint32_t buttons, POINT p) {
  w.last_mouse = {p.x, p.y};
  uint32_t state = get_key_state();
  if (w.is_touch_emulating()) state |= input_touch_flag;
  return w.on_window_mouse(kind, buttons, state, {p.x, p.y}, input_device_mouse);
}

bool input_mouse_move(window& w, WPARAM wparam, POINT p) {
  uint32_t buttons = ((wparam & MK_LBUTTON) ? 1 : 0) | ((wparam & MK_RBUTTON) ? 2 : 0);
  return input_send_mouse(w, html::event_mouse::mouse_move, buttons, p);
}

bool input_mouse_button(window& w, UINT message, WPARAM wparam, POINT p) {
  int kind = input_kind_of(message);
  // A press elsewhere completes what the input method composes.
  if (kind == html::event_mouse::mouse_down) w.ime.complete_composition(w);
  if (kind == html::event_mouse::mouse_down && GetFocus() != w.get_hwnd()) {
    // SetFocus sends the focus messages before it returns, so they run with the guard at 1. The
    // earlier value is put back, not 0, so that an enclosing guard survives.
    int32_t guard = w.focus_change_guard;
    w.focus_change_guard = 1;
    SetFocus(w.get_hwnd());
    w.focus_change_guard = guard;
  }
  return input_send_mouse(w, kind, input_button_of(message, wparam), input_adjusted_point(w, p));
}

bool input_mouse_wheel(window& w, UINT message, WPARAM wparam, POINT screen) {
  if (w.is_touch_emulating()) return false;
  screen_to_window(w.get_hwnd(), screen, w.get_window_controls_mode() == 0);
  int16_t delta = int16_t(HIWORD(wparam));
  // The vertical delta goes in the low 16 bits, the horizontal one, negated, in the high 16. A
  // vertical -120 gives 0x0000FF88 and a horizontal 120 gives 0xFF880000. The uint16_t cast keeps
  // the sign of a negative delta out of the other half.
  uint32_t buttons = message == WM_MOUSEWHEEL ? uint16_t(delta) : uint32_t(uint16_t(int16_t(-delta))) << 16;
  return input_send_mouse(w, html::event_mouse::mouse_wheel, buttons, screen);
}

// Non-client mouse messages of a window that draws its own frame, outside the sizing borders.
bool input_non_client(window& w, UINT message, WPARAM wparam, POINT screen) {
  // wparam is the hit-test code here. The sizing borders, HTLEFT to HTBOTTOMRIGHT, stay unhandled
  // so that the default procedure can resize the window.
  if (w.get_window_controls_mode() == 0 || (wparam >= HTLEFT && wparam <= HTBOTTOMRIGHT)) return false;
  if (message == WM_NCMOUSEMOVE)
    screen_to_window(w.get_hwnd(), screen, w.get_window_controls_mode() == 0);
  else
    ScreenToClient(w.get_hwnd(), &screen);
  // The flag tells code running inside the call that the input is non-client. Restoring the saved
  // value keeps nested calls correct.
  uint8_t previous = w.non_client_mouse;
  w.non_client_mouse = 1;
  // A move passes 0 because wparam holds no button flags here. For the buttons, the non-client and
  // client messages follow the same order, so the offset maps WM_NCLBUTTONUP to WM_LBUTTONUP, for
  // example.
  bool result = message == WM_NCMOUSEMOVE ? input_mouse_move(w, 0, screen)
                                          : input_send_mouse(w, input_kind_of(message - WM_NCLBUTTONDOWN + WM_LBUTTONDOWN),
                                                             1, screen);
  w.non_client_mouse = previous;
  return result;
}

bool input_key(window& w, int kind, WPARAM wparam, LPARAM lparam, uint32_t extra_state, int* handled) {
  int16_t code = map_key_code(UINT(wparam), lparam);
  // A key without a code counts as a key message but leaves handled untouched, so the default
  // procedure gets it.
  if (code == 0) return true;
  *handled = w.on_window_key(kind, uint32_t(code), get_key_state_async(lparam) | extra_state, int(wparam));
  return true;
}

}  // namespace

bool dispatch_mouse_message(window& w, UINT message, WPARAM wparam, LPARAM lparam, int* handled) {
  // The macros keep the sign: on a monitor left of the primary one, x can be -10, which LOWORD
  // would turn into 65526. Wheel and non-client messages carry screen coordinates here, the others
  // client coordinates.
  POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_MOUSEMOVE: *handled = input_mouse_move(w, wparam, p); return true;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: *handled = input_mouse_wheel(w, message, wparam, p); return true;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK: *handled = input_non_client(w, message, wparam, p); return true;
    default: break;
  }
  // The client button messages form one range that ends with WM_XBUTTONDBLCLK; anything outside it
  // is left to the other groups.
  if (message < WM_LBUTTONDOWN || message > WM_XBUTTONDBLCLK || message == WM_MOUSEWHEEL) return false;
  *handled = input_mouse_button(w, message, wparam, p);
  return true;
}

bool dispatch_key_message(window& w, UINT message, WPARAM wparam, LPARAM lparam, int* handled) {
  switch (message) {
    case WM_KEYDOWN: return input_key(w, input_key_down, wparam, lparam, 0, handled);
    case WM_KEYUP: return input_key(w, input_key_up, wparam, lparam, 0, handled);
    // Windows sends F10 as a system key even when Alt is up, so F10 does not get the Alt flag from
    // here.
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return input_key(w, message == WM_SYSKEYDOWN ? input_key_down : input_key_up, wparam, lparam,
                       wparam == VK_F10 ? 0 : input_alt_flag, handled);
    case WM_CHAR: {
      char16_t ch = char16_t(wparam);
      // An ANSI window gets bytes in the input language's code page, not UTF-16. When feed has no
      // character to give yet, the message ends here and the next byte continues it.
      if (!IsWindowUnicode(w.get_hwnd()) && !input_ansi_chars.feed(input_code_page(), BYTE(wparam), ch)) return true;
      *handled = w.on_window_key(input_key_char, ch, get_key_state_async(lparam), -1);
      return true;
    }
    case WM_UNICHAR:
      *handled = w.on_window_key(input_key_char, uint32_t(wparam), get_key_state_async(lparam), -1);
      return true;
    case WM_SYSCHAR:
      *handled = w.on_window_key(input_key_char, uint32_t(wparam), get_key_state_async(lparam) | input_alt_flag, -1);
      return true;
    default: return false;
  }
}

}  // namespace mswin
