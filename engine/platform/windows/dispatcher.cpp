// The central dispatcher's entry and its table of window messages. Registered messages are
// compared after the fixed ones.
#include "platform/windows/dispatcher.h"

#include "html/dom/document.h"
#include "html/view/current_view.h"
#include "platform/windows/application.h"
#include "platform/windows/tray.h"
#include "platform/windows/window.h"
#include "platform/windows/window_classes.h"

namespace mswin {

namespace {

// Receives a window's messages and turns them into calls on its window object.
// dispatch_window_message sends creation messages off first, then finds the window by handle,
// records the message time, feeds the pointer filter and enters dispatch_to_view. There the fixed
// table comes first, then the mouse and key dispatchers, and last the registered messages. An
// answer has two parts: the return value is the message's result, and handled, cleared at entry,
// says whether the message was taken.
constexpr UINT frame_tick_message = WM_APP + 0xAF;
constexpr UINT dispatcher_session_logon = 5;
constexpr UINT dispatcher_session_unlock = 8;

// Settings, display, composition or session changes: the window measures and paints anew.
void dispatch_environment_change(window& w) {
  // The resets come before on_size, so whatever the resize measures is measured after them.
  w.reset_resolution();
  reset_accent_color();
  w.update_rect({});
  w.on_size(w.get_client_size());
  w.post_media_update();
}

void dispatch_size(window& w, WPARAM kind, LPARAM lparam) {
  if (kind == SIZE_MINIMIZED) {
    w.on_size({0, 0});
    return;
  }
  // The remaining kinds tell of another window being maximized or restored, not of a new size
  // here.
  if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return;
  gool::size size{LOWORD(lparam), HIWORD(lparam)};
  // A zero in either half asks the window for its client size instead. If that is empty too
  // nothing is sent, so from here only minimizing reports {0, 0}.
  if (size.width == 0 || size.height == 0) size = w.get_client_size();
  if (size.width > 0 && size.height > 0) w.on_size(size);
}

int dispatch_sizing_edge(WPARAM edge) {
  // Indexed by the WMSZ_ value, each entry is the numeric keypad digit lying on that side:
  // WMSZ_TOPLEFT is 4 and gives 7, WMSZ_BOTTOM is 6 and gives 2. Values above 8 give 0.
  static constexpr int keypad_edges[] = {0, 4, 6, 8, 7, 9, 2, 1, 3};
  return edge < std::size(keypad_edges) ? keypad_edges[edge] : 0;
}

bool dispatch_whois(window& w, LPARAM lparam, LRESULT& result) {
  // These flags mean the message was sent from another thread or process. lparam is a pointer to
  // write through, and an address from another process means nothing here.
  if (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) return false;
  tool::auto_lock guard(w.lock);
  if (lparam) *reinterpret_cast<html::element**>(lparam) = w.get_document();
  result = whois_answer;
  return true;
}

bool dispatch_tray_callback(window& w, LPARAM lparam) {
  // lparam holds the mouse message rather than a position, so the system is asked where the cursor
  // is.
  POINT p{};
  GetCursorPos(&p);
  switch (lparam) {
    case WM_LBUTTONUP: return w.on_tray_icon_click({p.x, p.y}, 1, 255);
    case WM_LBUTTONDBLCLK: return w.on_tray_icon_click({p.x, p.y}, 1, 5);
    case WM_RBUTTONUP: return w.on_tray_icon_click({p.x, p.y}, 2, 255);
    case WM_RBUTTONDBLCLK: return w.on_tray_icon_click({p.x, p.y}, 2, 5);
    default: return false;
  }
}

LRESULT dispatch_registered(window& w, UINT message, LPARAM lparam, int* handled) {
  const registered_messages& m = messages();
  LRESULT result = 0;
  // RegisterWindowMessage gives 0 on failure, so an id of 0 must not match a message that was
  // never registered.
  if (message == 0) return 0;
  if (message == m.whois) {
    *handled = dispatch_whois(w, lparam, result);
  } else if (message == m.idle) {
    w.do_idle();
    *handled = 1;
  } else if (message == m.tray_callback) {
    *handled = dispatch_tray_callback(w, lparam);
  } else if (message == taskbar_created_message()) {
    // handled stays 0 here, although the window's answer is returned.
    result = w.on_taskbar_created();
  }
  return result;
}

void dispatch_destroy(window& w) {
  w.remove_tray_icon();
  w.on_destroy();
  // OleUninitialize must balance an initialisation made for this window and no other; clearing the
  // flag keeps a second pass from undoing one too many.
  if (window::tri_state_true(w.ole_initialised_here)) {
    OleUninitialize();
    w.ole_initialised_here = 0;
  }
  // The handle is dropped only now, so the tray icon's removal and on_destroy still run with it
  // set.
  w.set_hwnd(nullptr);
  remove_unused_popup_hook();
}

LRESULT dispatch_to_view(window& w, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int* handled) {
  switch (message) {
    case WM_DESTROY: dispatch_destroy(w); return 0;
    case WM_MOVE: w.on_move(); return 0;
    case WM_SIZE: dispatch_size(w, wparam, lparam); return 0;
    case WM_ACTIVATE:
      // The whole wparam is compared. Its high word is non-zero for a minimized window, whose
      // activation is therefore passed on as 0.
      w.on_activate(wparam == WA_ACTIVE ? 1 : wparam == WA_CLICKACTIVE ? 2 : 0);
      w.update_rect({});
      return 0;
    case WM_SETFOCUS: w.on_set_focus(HWND(wparam)); *handled = 1; return 0;
    case WM_KILLFOCUS: w.on_kill_focus(HWND(wparam)); *handled = 1; return 0;
    case WM_ENABLE: w.enable(wparam != 0); return 0;
    case WM_PAINT: w.on_paint(); *handled = 1; return 0;
    // handled is the reverse of the window's answer: a refusal to close marks the message as
    // taken.
    case WM_CLOSE:
      *handled = !w.on_close_request(w.get_document(), HWND(wparam) == hwnd ? 1 : 0);
      return 0;
    // Answering 1 tells Windows the background is already erased, so no fill shows before WM_PAINT
    // draws.
    case WM_ERASEBKGND: *handled = 1; return 1;
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_DWMCOMPOSITIONCHANGED:
    case WM_DWMCOLORIZATIONCOLORCHANGED: dispatch_environment_change(w); return 0;
    case WM_WTSSESSION_CHANGE:
      if (wparam == dispatcher_session_logon || wparam == dispatcher_session_unlock) dispatch_environment_change(w);
      return 0;
    case WM_THEMECHANGED: w.post_media_update(); return 0;
    case WM_SETCURSOR:
      // Borders and child windows are left alone: only the client area of this very window uses
      // its cursor.
      if (LOWORD(lparam) != HTCLIENT || HWND(wparam) != hwnd) return 0;
      if (w.window_cursor) {
        w.set_os_cursor(w.window_cursor.ptr());
        *handled = 1;
      }
      return 1;
    case WM_GETMINMAXINFO: dispatch_min_max_info(w, reinterpret_cast<MINMAXINFO*>(lparam), handled); return 0;
    case WM_GETOBJECT: return w.on_get_object(wparam, lparam, handled);
    case WM_WINDOWPOSCHANGED:
      w.track_show_state();
      w.on_window_pos_changed(reinterpret_cast<const WINDOWPOS*>(lparam));
      w.forward_to_surface(message, wparam, lparam);
      return 0;
    case WM_INPUTLANGCHANGE: dispatch_input_language(w, lparam); return 0;
    case WM_CONTEXTMENU: {
      // A keyboard request (lParam -1) stays (-1, -1): mapped, it could turn positive for a
      // window at negative screen coordinates and read as a click.
      POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (p.x != -1 || p.y != -1) MapWindowPoints(nullptr, hwnd, &p, 1);
      gool::point at{p.x, p.y};
      *handled = w.on_context_menu(at);
      return 0;
    }
    case WM_STYLECHANGED: {
      auto* change = reinterpret_cast<const STYLESTRUCT*>(lparam);
      // The exclusive or keeps the bits that differ, so the graphics are reset when the layered
      // style is gained or lost, not when it merely stays set.
      if (LONG(wparam) == GWL_EXSTYLE && change && ((change->styleOld ^ change->styleNew) & WS_EX_LAYERED))
        w.reset_graphics();
      return 0;
    }
    case WM_NCCALCSIZE: return w.is_child_window() ? 0 : w.on_nc_calc_size(wparam, lparam, handled);
    case WM_NCHITTEST: return w.on_nc_hit_test(wparam, lparam, handled);
    // Asks a dialog manager to leave Tab and the other keys to this window.
    case WM_GETDLGCODE: *handled = 1; return DLGC_WANTTAB | DLGC_WANTALLKEYS;
    case WM_COMMAND: *handled = w.on_menu_command(wparam, HWND(lparam)); return 0;
    case WM_TIMER: *handled = w.on_timer(wparam); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: *handled = w.on_scroll_message(message == WM_VSCROLL, wparam); return 0;
    case WM_SIZING: {
      auto* place = reinterpret_cast<RECT*>(lparam);
      // The handler works on a copy, and the system's rectangle changes only when on_sizing
      // accepts.
      RECT copy = place ? *place : RECT{};
      if (!w.on_sizing(dispatch_sizing_edge(wparam), copy)) return 0;
      if (place) *place = copy;
      *handled = 1;
      return 1;
    }
    case WM_CAPTURECHANGED:
      // When the window itself is the new owner, its capture state must stay.
      if (HWND(lparam) != hwnd) w.set_capture(nullptr);
      *handled = 1;
      return 0;
    case WM_MOVING: {
      auto* place = reinterpret_cast<RECT*>(lparam);
      RECT copy = place ? *place : RECT{};
      if (w.on_moving(copy) && place) *place = copy;
      return 0;
    }
    case WM_ENTERSIZEMOVE: w.on_replacement_start(255); return 0;
    case WM_EXITSIZEMOVE: w.on_replacement_end(255); return 0;
    case WM_DPICHANGED: {
      RECT suggested = lparam ? *reinterpret_cast<const RECT*>(lparam) : RECT{};
      // The window learns its new DPI before MoveWindow, whose size message arrives while this
      // call is still running. The move is skipped while the first rectangle is being placed.
      w.on_dpi_change(LOWORD(wparam), HIWORD(wparam), suggested);
      if (lparam && !w.placing_first_rect)
        MoveWindow(hwnd, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, FALSE);
      return 1;
    }
    case WM_GETDPISCALEDSIZE: return 1;
    case WM_HOTKEY: *handled = w.deliver_hotkey(uint32_t(wparam)); return 0;
    case WM_PRINTCLIENT:
      if (!w.no_paint) {
        RECT client{};
        GetClientRect(hwnd, &client);
        // Draws into the sender's device context, not on the window's own surface.
        w.create_dc_graphics(HDC(wparam), {client.left, client.top, client.right, client.bottom});
      }
      return 0;
    case frame_tick_message:
      if (w.has_animations()) w.check_visibility();
      html::view::tick_thread_views();
      w.do_idle();
      *handled = 1;
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT: return dispatch_ime_message(w, message, wparam, lparam, handled);
    default: break;
  }
  if (dispatch_mouse_message(w, message, wparam, lparam, handled)) return 0;
  if (dispatch_key_message(w, message, wparam, lparam, handled)) return 0;
  // This is the range RegisterWindowMessage hands out, so the ids are known only at run time and
  // cannot be case labels.
  if (message >= 0xC000 && message <= 0xFFFF) return dispatch_registered(w, message, lparam, handled);
  return 0;
}

}  // namespace

LRESULT dispatch_window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int* handled) {
  *handled = 0;
  // Creation is handled before the lookup by handle, which the later messages depend on.
  if (message == WM_CREATE || message == WM_INITDIALOG) return dispatch_creation(hwnd, wparam, lparam);
  // This handle keeps the view alive to the end of the call, even when the message destroys the
  // window.
  tool::handle<html::view> v = html::view::from_hwnd(hwnd);
  auto* w = dynamic_cast<window*>(v.ptr());
  if (!w) return 0;
  html::current_view_scope current(w);
  // Must come before the filter, which copies the time into the MSG it gives the manager.
  w->message_time = GetMessageTime();
  gool::point pointer_at;
  filter_pointer_message(w->dm, *w, message, wparam, lparam, pointer_at);
  return dispatch_to_view(*w, hwnd, message, wparam, lparam, handled);
}

}  // namespace mswin
