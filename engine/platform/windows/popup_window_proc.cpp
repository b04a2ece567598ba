// The popup window classes and the popup window procedure. The procedure holds the popup for
// the length of each message; a window whose popup is gone, or has no element, gets the
// default answers. Mouse activation is refused, the wheel goes to the owner view's window,
// another window in front closes a popup, and the document answers the non-client hit test.
#include <climits>

#include "html/dom/element.h"
#include "platform/windows/popup.h"
#include "platform/windows/window.h"
#include "platform/windows/window_classes.h"
#include "tool/format/saturate.h"
#include "tool/os/os_version.h"

namespace mswin {

namespace {

// Non-zero while the classes are registered; it guards both registration and removal.
ATOM popup_class_atom = 0;
HBRUSH popup_class_brush = nullptr;

ATOM register_popup_class(const WCHAR* name, UINT style, HBRUSH background) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = popup_window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassW(&wc);
}

// INT_MAX as the first operand means "no limit" and stays so even when b is negative. Other sums
// are formed in 64 bits and clamped: 100 + 16 gives 116, while 2147483640 + 20 gives 2147483647.
int popup_saturated_add(int a, int b) {
  if (a == INT_MAX) return INT_MAX;
  return tool::clamp_int32(int64_t(a) + b);
}

// The element's size limits plus its effects around the content box.
LRESULT popup_min_max_info(popup& p, window& owner, MINMAXINFO* info) {
  // Not null here, because popup_window_proc passes on messages only for a popup that has a root
  // element.
  html::element* e = p.get_root_element();
  html::element::extents effects = e->effects_extents(&owner);
  int across = tool::clamp_int32(int64_t(effects.left) + effects.right);
  int down = tool::clamp_int32(int64_t(effects.top) + effects.bottom);
  // The limits apply to the whole window, so the effects count on both sides: a minimum width of
  // 100 with effects of 8 left and 8 right makes 116.
  info->ptMinTrackSize = {popup_saturated_add(e->get_min_width(&owner), across),
                          popup_saturated_add(e->get_min_height(&owner), down)};
  info->ptMaxTrackSize = {popup_saturated_add(e->get_max_width(&owner), across),
                          popup_saturated_add(e->get_max_height(&owner), down)};
  return 0;
}

LRESULT popup_message(popup& p, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // May be null once the owner view is gone, so each case that dereferences it tests it first.
  // Cases that leave the switch by break still get the system's default handling.
  tool::handle<window> owner(p.owner());
  switch (message) {
    case WM_DESTROY: p.on_destroy(); return 0;
    // The default handling would give the popup the keyboard focus.
    case WM_ACTIVATE: return 0;
    case WM_PAINT: p.paint(); return 0;
    // Non-zero tells the system that the background is done, so the class brush is not painted
    // under the popup's own drawing.
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATEAPP:
      // A zero wparam means the application is being deactivated; activation closes nothing.
      if (wparam == 0) p.close_on_focus_loss();
      break;
    case WM_SETCURSOR:
      // Only the client area is handled here; over the frame the default handling picks the
      // cursor. TRUE stops further cursor processing.
      if (LOWORD(lparam) == HTCLIENT && owner) {
        owner->recheck_hover(true);
        return TRUE;
      }
      break;
    // Refuses the activation but lets the click itself through to the popup.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_GETMINMAXINFO:
      if (owner) return popup_min_max_info(p, *owner, reinterpret_cast<MINMAXINFO*>(lparam));
      break;
    case WM_TIMER:
      if (wparam == popup_focus_timer_id) {
        HWND front = GetForegroundWindow();
        // Neither the window that was in front when the popup was made nor the owner's window
        // counts as a loss of focus.
        if (front != p.foreground_at_creation && (!owner || front != owner->get_hwnd())) p.close_on_focus_loss();
      }
      break;
    case WM_MOUSEWHEEL:
      // The wheel message carries screen coordinates, so lparam can be forwarded unchanged.
      if (owner && owner->get_hwnd()) return SendMessageW(owner->get_hwnd(), message, wparam, lparam);
      break;
    case WM_NCHITTEST:
      if (owner) {
        // The signed macros matter: on a monitor to the left of or above the primary one, screen
        // coordinates are negative.
        POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ScreenToClient(hwnd, &at);
        // An answer of 0 means the document has no opinion, and the default hit test decides.
        if (int answer = p.on_nc_hit_test(owner.ptr(), {at.x, at.y})) return answer;
      }
      break;
    case WM_ENTERSIZEMOVE: p.on_replacement_start(owner.ptr()); break;
    case WM_EXITSIZEMOVE: p.on_replacement_end(owner.ptr()); break;
    case WM_MOVE: p.on_moved(owner.ptr()); break;
    case WM_SIZE: p.on_resized(owner.ptr()); break;
    case WM_ENTERMENULOOP: enter_menu_loop(hwnd); return 0;
    case WM_EXITMENULOOP: exit_menu_loop(hwnd); return 0;
    case WM_PRINTCLIENT: {
      gool::size size = p.get_client_size();
      p.print_client(reinterpret_cast<HDC>(wparam), {0, 0, size.width, size.height});
      return 0;
    }
    default:
      // The message number is known only at run time, so it cannot be a case label. The test
      // against 0 keeps WM_NULL from matching an unset number.
      if (message == messages().whois && message != 0) {
        // The sender passes the address of a pointer in lparam; the element is written there as a
        // plain pointer, with no reference taken for the sender.
        if (lparam) *reinterpret_cast<html::element**>(lparam) = p.get_root_element();
        return whois_answer;
      }
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

bool register_popup_classes() {
  if (popup_class_atom) return true;
  UINT shadow = tool::get_os_version() >= 0x113 ? CS_DROPSHADOW : 0;
  popup_class_brush = CreateSolidBrush(RGB(255, 255, 255));
  popup_class_atom = register_popup_class(popup_class_name, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | shadow, popup_class_brush);
  // No background brush: the window's own paint covers it all.
  register_popup_class(transparent_popup_class_name, CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr);
  return popup_class_atom != 0;
}

void unregister_popup_classes() {
  if (!popup_class_atom) return;
  HINSTANCE module = GetModuleHandleW(nullptr);
  UnregisterClassW(popup_class_name, module);
  UnregisterClassW(transparent_popup_class_name, module);
  // With the atom back at 0, register_popup_classes can register the classes anew.
  popup_class_atom = 0;
  DeleteObject(popup_class_brush);
  popup_class_brush = nullptr;
}

LRESULT CALLBACK popup_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The slot is empty before the popup is stored and after on_destroy clears it. This handle also
  // lets on_destroy release the window's reference without the popup vanishing under
  // popup_message.
  tool::handle<popup> p(reinterpret_cast<popup*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
  if (!p || !p->get_root_element()) return DefWindowProcW(hwnd, message, wparam, lparam);
  return popup_message(*p, hwnd, message, wparam, lparam);
}

}  // namespace mswin
