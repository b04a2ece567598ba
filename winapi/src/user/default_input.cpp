// The default processing of activation, mouse and key messages.
#include "user/default_input.h"

namespace winapi::user {
namespace {

// Turns input messages into requests: right-button and key releases become WM_CONTEXTMENU, Alt+F4
// becomes a close command, and activation moves the focus. What it sends is handled before
// default_input_answer returns its 0.
constexpr LPARAM alt_held = LPARAM(1) << 29;

void context_menu(HWND hwnd, LPARAM point) {
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), point);
}

LRESULT right_button_up(HWND hwnd, LPARAM lparam, bool client) {
  POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  // Non-client messages already carry screen coordinates; client ones are converted so that both
  // give WM_CONTEXTMENU a screen point.
  if (client) ClientToScreen(hwnd, &p);
  context_menu(hwnd, MAKELPARAM(p.x, p.y));
  return 0;
}

LRESULT key_up(HWND hwnd, WPARAM vk) {
  // A negative key state means Shift is down; the point -1 marks a menu asked for by keyboard.
  if (vk == VK_APPS || (vk == VK_F10 && GetKeyState(VK_SHIFT) < 0)) context_menu(hwnd, -1);
  return 0;
}

LRESULT system_key_down(HWND hwnd, WPARAM vk, LPARAM lparam) {
  if (vk == VK_F4 && (lparam & alt_held)) SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

}  // namespace

LRESULT default_input_answer(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      // The high word is nonzero for a minimised window, which takes no focus.
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) SetFocus(hwnd);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_RBUTTONUP: return right_button_up(hwnd, lparam, true);
    case WM_NCRBUTTONUP: return right_button_up(hwnd, lparam, false);
    case WM_KEYUP: case WM_SYSKEYUP: return key_up(hwnd, wparam);
    case WM_SYSKEYDOWN: return system_key_down(hwnd, wparam, lparam);
    default: return 0;
  }
}

}  // namespace winapi::user
